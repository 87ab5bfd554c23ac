// A game loaded with F7 in the person's turn: its last moves in the side
// panel with the file's numbering and its last move framed, a game that had
// ended shown ended, its players kept; the numbering and the colours of the
// history after F5 and F2; a PDN exercise's statement.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/last_move.h"
#include "game/commands.h"
#include "game/saved_games.h"
#include "platform/headless.h"
#include "savedgames/notation.h"
#include "savedgames/pdn_files.h"
#include "tests/human_support.h"

using namespace game;
using namespace humantest;
using rules::ComputerKing;
using rules::ComputerMan;
using rules::HumanKing;
using rules::HumanMan;

namespace {

std::string ReadBytes(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<savedgames::PdnGame> ReadGames(const std::string& name) {
    std::vector<savedgames::PdnGame> games;
    std::string error;
    EXPECT_TRUE(savedgames::ReadPdn(ReadBytes(name), games, &error)) << name << ": " << error;
    return games;
}

class LoadedGame : public HumanTest {
  protected:
    void SetUp() override {
        HumanTest::SetUp();
        previous = std::filesystem::current_path();
        char name[] = "/tmp/orvande-loaded-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        folder = name;
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        HumanTest::TearDown();
    }
    static void Write(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    // F7 and Enter on the only file, in a person's turn on some position;
    // false when the script ran out in the turn.
    bool LoadInTheTurn() {
        SetPosition({{31, HumanMan}, {5, ComputerMan}});
        platform::headless::PushExtendedKey(keys::F7);
        platform::headless::PushKey(keys::Enter);
        platform::ClearTextLog();
        return RunHumanTurn();
    }
    // The lines of the move list drawn last: "n:" and its half-moves.
    std::vector<std::string> ListLine(int number) const {
        const auto& log = platform::TextLog();
        std::vector<std::string> line;
        const std::string label = std::to_string(number) + ":";
        for (std::size_t i = log.size(); i-- > 0;) {
            if (log[i].text != label || log[i].x != 10 * W + 5) continue;
            for (std::size_t j = i + 1; j < log.size() && log[j].y == log[i].y; ++j)
                line.push_back(log[j].text);
            break;
        }
        return line;
    }

    std::filesystem::path previous, folder;
};

}  // namespace

// A PDN game: its moves stand in the list under the file's numbers, and the
// computer's last move (White's 37-32, the person being Black) is framed.
TEST_F(LoadedGame, APdnGameShowsItsLastMovesAndItsLastMoveFramed) {
    Write("partie.pdn", "[Event \"x\"]\n1. 32-28 19-23 2. 28x19 14x23 3. 37-32 *\n");
    EXPECT_FALSE(LoadInTheTurn());
    EXPECT_EQ(match.MoveNumber, 3);
    EXPECT_EQ(ListLine(1), (std::vector<std::string>{"32", "- 28", "19", "- 23"}));
    EXPECT_EQ(ListLine(2), (std::vector<std::string>{"28", "- 19", "14", "- 23"}));
    EXPECT_EQ(ListLine(3), (std::vector<std::string>{"37", "- 32"}));
    // The numbers shown are the notation's.
    const rules::Square from = match.ShownNumber(37), to = match.ShownNumber(32);
    EXPECT_TRUE(display::IsLastMoveSquare(from, session->View()));
    EXPECT_TRUE(display::IsLastMoveSquare(to, session->View()));
}

// A saved game gives its last moves back from its take-back positions: the
// list holds the moves since the oldest of them in their order (the
// computer's opening move came before it), under the file's move number,
// and the computer's last move is framed again.
TEST_F(LoadedGame, ASavedGameShowsTheMovesOfItsTakeBackPositions) {
    NewGame(*session, "0");
    for (int cycle = 0; cycle < 3; ++cycle)
        ASSERT_TRUE(RunCycle(*session, [&] { ASSERT_TRUE(PushFirstLegalMove(match)); }));
    // The computer's fourth move, then F8 in the person's turn.
    ++match.MoveNumber;
    PlayComputerTurn(*session);
    const std::vector<savedgames::HistoryMove> played = match.History.moves;
    const display::LastMoveMark framed = session->LastMove;
    platform::headless::PushExtendedKey(keys::F8);
    platform::headless::PushText("suite");
    platform::headless::PushKey(keys::Enter);
    EXPECT_FALSE(RunHumanTurn());
    ASSERT_TRUE(std::filesystem::exists("suite.orv"));
    std::filesystem::remove("suite.pdn");

    NewGame(*session, "0");
    // F6 after the load, in the turn it starts again.
    platform::headless::PushExtendedKey(keys::F7);
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushExtendedKey(keys::F6);
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    platform::ClearTextLog();
    EXPECT_FALSE(RunHumanTurn());
    ASSERT_EQ(match.History.moves.size(), played.size() - 3) << "after F6";
    const rules::Board before = played[5].before;
    EXPECT_EQ(match.Board, before);
    EXPECT_EQ(match.GameRecord[3][1][1], 0);
    EXPECT_NE(match.GameRecord[2][2][1], 0);

    NewGame(*session, "0");
    EXPECT_FALSE(LoadInTheTurn());
    ASSERT_EQ(match.History.moves.size(), played.size() - 1);
    for (std::size_t i = 0; i + 1 < played.size(); ++i)
        EXPECT_TRUE(match.History.moves[i].move.SameMove(played[i + 1].move)) << i;
    EXPECT_EQ(match.History.firstMoveNumber, 1);
    // Loaded with the position not prepared, the person counts as the
    // starter: the first line holds the person's first move and its reply.
    ASSERT_EQ(match.Settings.ComputerStarts, 0);
    EXPECT_EQ(match.GameRecord[1][1][1], match.ShownNumber(played[1].move.Origin()));
    EXPECT_EQ(match.GameRecord[1][2][1], match.ShownNumber(played[2].move.Origin()));
    EXPECT_EQ(match.GameRecord[3][2][2], match.ShownNumber(played[6].move.Final()));
    EXPECT_EQ(ListLine(3).size(), 4u);
    EXPECT_EQ(session->LastMove.Origin, framed.Origin);
    EXPECT_EQ(session->LastMove.Final, framed.Final);
}

// A game that had ended in its file shows its result by colour and waits
// for a key; it ends the game, and goes to no file: no move was played.
TEST_F(LoadedGame, AGameThatHadEndedShowsItsResultAndIsNotRecorded) {
    session->options.AppendFinishedGames = true;
    const int y = (display::Layout.ScreenMaxY - H) / 2;
    const struct Case {
        const char* what;
        const char* file;
        std::string content;
        const char* result;
        const char* reason;
    } cases[] = {
        {"its result tag", "fin.pdn", "[Result \"2-0\"]\n1. 32-28 19-23 2-0\n",
         " LES BLANCS ONT GAGNE", nullptr},
        {"a draw agreed", "fin.pdn", "1. 32-28 17-21 2. 37-32 1-1\n", " PARTIE NULLE !", nullptr},
        {"no move left", "fin.pdn", "[FEN \"W:W32:B27\"]\n1. 32x21 *\n", " LES BLANCS ONT GAGNE",
         nullptr},
        {"draw counts that end it", "fin.orv", "", " PARTIE NULLE !", "(5 coups)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove(e);
        std::string content = c.content;
        if (std::string(c.file).ends_with(".orv")) {
            // A king each, ten half-moves of the five-move ending counted.
            rules::Board b;
            rules::ClearBoard(b);
            b[36] = HumanKing;
            b[5] = ComputerKing;
            const std::string board(b.Text());
            content = board + "\r\n3\r\n18\r\n12\r\n3\r\n0\r\n30\r\n1\r\n00010100100\r\n*\r\n" +
                      board + "\r\n\r\n=\r\n10 10 1\r\n" + board + " 0\r\n";
        }
        Write(c.file, content);
        match = Match{};
        match.MoveNumber = 1;
        platform::headless::Reset();
        platform::headless::PushExtendedKey(keys::F7);
        platform::headless::PushKey(keys::Enter);
        platform::headless::PushKey('x');  // after the result
        SetPosition({{31, HumanMan}, {5, ComputerMan}});
        platform::ClearTextLog();
        ASSERT_TRUE(RunHumanTurn());
        EXPECT_EQ(match.GameOver, 1);
        EXPECT_EQ(session->KeyCode, 'x');
        EXPECT_EQ(TextsAt(10 * W, y), std::vector<std::string>{c.result});
        const std::vector<std::string> reason =
            c.reason ? std::vector<std::string>{c.reason} : std::vector<std::string>{};
        EXPECT_EQ(TextsAt(10 * W + 8, y + 10), reason);
        EXPECT_EQ(CountText(" VOUS AVEZ PERDU ! "), 0);
        EXPECT_FALSE(std::filesystem::exists(std::string(savedgames::GamesFileName)));
    }
}

// Played on, the game goes to the games file under its players' names.
TEST_F(LoadedGame, APdnGamePlayedOnKeepsItsPlayers) {
    session->options.AppendFinishedGames = true;
    Write("duel.pdn", "[White \"alice\"]\n[Black \"bob\"]\n1. 32-28 *\n");
    platform::headless::PushExtendedKey(keys::F7);
    platform::headless::PushKey(keys::Enter);
    // Its review opens first: Esc plays on from its last position.
    platform::headless::PushKey(keys::Escape);
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    ASSERT_FALSE(RunHumanTurn());
    // Black's move, then F10 and Esc.
    ASSERT_TRUE(PushFirstLegalMove(match));
    ASSERT_TRUE(RunHumanTurn());
    platform::headless::PushKey(keys::Escape);
    QuitPrompt(*session);
    const auto games = ReadGames(std::string(savedgames::GamesFileName));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(*games[0].Tag("White"), "alice");
    EXPECT_EQ(*games[0].Tag("Black"), "bob");
    EXPECT_EQ(games[0].moves.size(), 2u);
}

// After F5 the history begins again under the game's move number, not 1;
// after F2 in the colours F2 gave (White the side that now starts).
TEST_F(LoadedGame, F5AndF2KeepTheGamesNumberingAndColours) {
    NewGame(*session, "0");
    for (int cycle = 0; cycle < 2; ++cycle)
        ASSERT_TRUE(RunCycle(*session, [&] { ASSERT_TRUE(PushFirstLegalMove(match)); }));
    // Move 3: the computer moves, then the person presses F5 and plays on.
    ++match.MoveNumber;
    PlayComputerTurn(*session);
    platform::headless::PushExtendedKey(keys::F5);
    ASSERT_FALSE(RunHumanTurn());
    ASSERT_TRUE(PushFirstLegalMove(match));
    ASSERT_TRUE(RunHumanTurn());
    savedgames::PdnGame game = CurrentPdnGame(*session, "*");
    EXPECT_EQ(game.firstMoveNumber, 3);
    EXPECT_EQ(game.moves.size(), 1u);
    const std::string text = savedgames::WritePdnGame(game);
    EXPECT_NE(text.find("3... "), std::string::npos) << text;

    // F2: the person now starts, and is White from here.
    platform::headless::PushExtendedKey(keys::F2);
    EXPECT_FALSE(RunHumanTurn());
    game = CurrentPdnGame(*session, "*");
    EXPECT_EQ(*game.Tag("White"), "VOUS");
    EXPECT_EQ(game.firstMoveNumber, match.MoveNumber);
    const std::string* fen = game.Tag("FEN");
    ASSERT_NE(fen, nullptr);
    EXPECT_TRUE(fen->starts_with("W:")) << *fen;
}

// A PDN exercise (F3) shows its first comment as its statement, or else its
// Event.
TEST_F(LoadedGame, APdnExerciseShowsItsCommentOrItsEvent) {
    const struct Case {
        std::string content;
        const char* statement;
    } cases[] = {
        {"[Event \"Finale\"]\n[FEN \"W:W32:B17\"]\n{Les blancs jouent et gagnent.} *\n",
         "Les blancs jouent et gagnent."},
        {"[Event \"Coup royal\"]\n[FEN \"W:W32:B17\"]\n*\n", "Coup royal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        Write("probleme.pdn", c.content);
        platform::headless::PushKey(keys::Enter);  // the only exercise
        platform::headless::PushKey(' ');          // after the statement
        match = Match{};
        match.Settings.ExerciseChosen = true;
        platform::ClearTextLog();
        ASSERT_TRUE(ChooseAndLoadFile(*session));
        EXPECT_EQ(match.ExerciseText[1], c.statement);
        EXPECT_EQ(CountText(c.statement), 1);
        EXPECT_EQ(session->KeyCode, ' ');
    }
}
