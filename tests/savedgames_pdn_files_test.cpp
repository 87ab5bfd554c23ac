// The game in the standard notation on disk: the history followed through a
// scripted game, F8 writing NAME.pdn beside NAME.orv, F7 and F3 loading PDN
// games, the games file written at the end of each game.
#include <sys/resource.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/texts.h"
#include "game/commands.h"
#include "game/dialogs.h"
#include "game/saved_games.h"
#include "savedgames/history.h"
#include "savedgames/notation.h"
#include "savedgames/pdn_files.h"
#include "savedgames/savedgames.h"
#include "tests/human_support.h"
#include "tests/savedgames_snapshot.h"
#include "tests/published_games.h"

namespace {

using namespace savedgames;
namespace fs = std::filesystem;
namespace headless = platform::headless;
using humantest::keys::Enter;
using humantest::keys::Escape;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PdnFiles : public humantest::HumanTest {
  protected:
    void SetUp() override {
        HumanTest::SetUp();
        char name[] = "/tmp/orvande-pdn-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        old = fs::current_path();
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        HumanTest::TearDown();
    }
    static void Write(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    static bool Shown(std::string_view text) { return CountText(text) > 0; }
    static std::vector<PdnGame> ReadGames(const std::string& name) {
        std::vector<PdnGame> games;
        std::string error;
        EXPECT_TRUE(ReadPdn(ReadBytes(name), games, &error)) << name << ": " << error;
        return games;
    }
    // The name typed in F8's box, and a key for the message that may follow.
    // F8 under a name, "O" to the question when a file of that name is
    // there, and a key for the message after it.
    void SaveNamed(std::string_view name) {
        platform::ClearTextLog();
        headless::PushText(name);
        headless::PushKey(Enter);
        const std::string base(name);
        if (fs::exists(fs::symlink_status(base + ".orv")) ||
            fs::exists(fs::symlink_status(base + ".pdn")))
            headless::PushKey('O');
        headless::PushKey(' ');
        game::SaveGame(*session);
    }
    // F8 and the name, typed in the person's turn.
    static void PushSave(std::string_view name) {
        headless::PushExtendedKey(humantest::keys::F8);
        headless::PushText(name);
        headless::PushKey(Enter);
    }

    fs::path dir, old;
};

// The keys of the person's first legal move on `board`, as the match shows
// its squares.
std::vector<std::string> FirstMoveKeysOn(const game::Match& match, const rules::Board& board) {
    const auto moves = rules::LegalMoves({board, game::Person});
    std::vector<std::string> typed;
    for (rules::Square s : humantest::SquaresToType(moves, moves.at(0)))
        typed.push_back(std::to_string(match.ShownNumber(s)));
    return typed;
}

bool IsWhiteTheComputer(const PdnGame& game) {
    const std::string* white = game.Tag("White");
    return white && *white == "ORVAND";
}

// A game at level 0 against the first legal move, one full move taken back
// on the way, saved with F8 in the person's turn: the .pdn holds every move
// but the two taken back, and they lead to the .orv's board; read back
// through F7 it gives the .orv's board, side and take-back stack.
TEST_F(PdnFiles, ASavedGameReadBackGivesTheSavedGameFilesPosition) {
    humantest::NewGame(*session, "0");
    constexpr int Cycles = 26, TakeBackCycle = 8;
    int halfMoves = 0;
    for (int cycle = 1; cycle <= Cycles; ++cycle) {
        const bool last = cycle == Cycles;
        const bool played = humantest::RunCycle(*session, [&] {
            if (last) {
                PushSave("jeu");
            } else if (cycle == TakeBackCycle) {
                // F6 restores the position at the start of the previous turn.
                const auto typed = FirstMoveKeysOn(match, match.TakeBackBoards[0]);
                headless::PushExtendedKey(humantest::keys::F6);
                for (const auto& square : typed) {
                    headless::PushText(square);
                    headless::PushKey(Enter);
                }
            } else {
                ASSERT_TRUE(humantest::PushFirstLegalMove(match));
            }
        });
        ASSERT_FALSE(match.GameOver) << "cycle " << cycle;
        ASSERT_EQ(played, !last) << "cycle " << cycle;
        halfMoves += last ? 1 : cycle == TakeBackCycle ? 0 : 2;
    }

    GameFile orv;
    ASSERT_EQ(ParseGameFile(ReadBytes("jeu.orv"), orv), ReadStatus::Loaded);
    const auto games = ReadGames("jeu.pdn");
    ASSERT_EQ(games.size(), 1u);
    const PdnGame& g = games[0];
    EXPECT_EQ(static_cast<int>(g.moves.size()), halfMoves);
    EXPECT_EQ(*g.Tag("Event"), "Orvande, niveau 0");
    EXPECT_TRUE(IsWhiteTheComputer(g));  // the computer started
    EXPECT_EQ(*g.Tag("Black"), "VOUS");
    EXPECT_EQ(g.Tag("FEN"), nullptr);  // from the opening
    EXPECT_EQ(g.result, "*");
    rules::Board board;
    std::uint8_t side = 9;
    std::string error;
    ASSERT_TRUE(ReplayGame(g, true, board, side, &error)) << error;
    EXPECT_EQ(board, orv.board);
    EXPECT_EQ(side, rules::HumanSide);

    // F7 sees one entry for the two files; without the .orv the .pdn is
    // listed and read.
    fs::remove("jeu.orv");
    SetDistinctiveGame(*session);
    match.History = savedgames::GameHistory{};
    headless::Reset();
    headless::PushKey(Enter);
    session->KeyCode = humantest::keys::F7;
    ASSERT_TRUE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserPage(), (std::vector<std::string>{"jeu", "", "", "", ""}));
    EXPECT_EQ(match.Board, orv.board);
    ASSERT_EQ(orv.takeBack.size(), 20u);  // more turns than the stack keeps
    EXPECT_EQ(match.TakeBackCount, orv.numbers[6]);
    for (std::size_t i = 0; i < orv.takeBack.size(); ++i)
        EXPECT_EQ(match.TakeBackBoards[i], orv.takeBack[i]) << i;
    EXPECT_TRUE(IsEmptyEntry(match.TakeBackBoards[20]));
    EXPECT_EQ(match.Settings.ComputerStarts, 1);
    EXPECT_EQ(match.Settings.ComputerAtBottom, 0);
    EXPECT_EQ(static_cast<int>(match.History.moves.size()), halfMoves);
    // The squares shown are the notation's.
    EXPECT_EQ(match.ShownNumber(32), 19);
}

// The published game through the F7 chooser, beside another game of the
// same file: its games are listed, the one chosen is played through and
// the person plays on as Black, the side to move.
TEST_F(PdnFiles, APublishedGameLoadsThroughTheChooserAndThePersonPlaysOn) {
    Write("wk.pdn", std::string(JansenValneris) + "\n[Event \"Court\"]\n1. 32-28 *\n");
    headless::PushKey(Enter);  // the file
    headless::PushKey(Enter);  // its first game
    session->KeyCode = humantest::keys::F7;
    ASSERT_TRUE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserPage(12 * W), (std::vector<std::string>{"wk", "", "", "", ""}));
    EXPECT_TRUE(Shown("1. Jansen,G. - Valneris,G., WK 2003, 2003.05.23"));
    EXPECT_TRUE(Shown("2. ? - ?, Court, ?"));

    EXPECT_EQ(WriteFen(FenFromBoard(match.Board, true, rules::HumanSide)),
              "B:W14,K36,37,42:B16,26,K44");
    EXPECT_EQ(match.Settings.ComputerStarts, 1);  // White, the side that started
    EXPECT_EQ(match.Settings.ComputerAtBottom, 0);
    EXPECT_EQ(match.Settings.GameLoaded, 1);
    EXPECT_EQ(match.MoveNumber, 51);
    EXPECT_EQ(match.TakeBackCount, 20);
    EXPECT_EQ(match.TakeBackBoards[0], match.Board);
    EXPECT_EQ(match.History.moves.size(), 101u);
    EXPECT_EQ(match.History.SideToMove(), rules::HumanSide);

    // Black's next move, then F8: the .pdn is the published game and it.
    ASSERT_TRUE(humantest::PushFirstLegalMove(match));
    ASSERT_TRUE(RunHumanTurn());
    PushSave("suite");
    EXPECT_FALSE(RunHumanTurn());
    const auto games = ReadGames("suite.pdn");
    ASSERT_EQ(games.size(), 1u);
    ASSERT_EQ(games[0].moves.size(), 102u);
    const auto published = ReadGames("wk.pdn");
    for (std::size_t i = 0; i < 101; ++i) EXPECT_EQ(games[0].moves[i], published[0].moves[i]) << i;
    // The players are the file's, not the game's own.
    EXPECT_EQ(*games[0].Tag("White"), "Jansen,G.");
    EXPECT_EQ(*games[0].Tag("Black"), "Valneris,G.");
}

// A file of more games than the list holds lists its latest ones, under
// their own numbers.
TEST_F(PdnFiles, TheLatestGamesOfALongFileAreListed) {
    std::string text;
    for (int i = 1; i <= game::FileListSize + 5; ++i)
        text +=
            "[Event \"g" + std::to_string(i) + "\"]\n1. " + (i % 2 ? "32-28" : "31-26") + " *\n";
    Write("parties.pdn", text);
    headless::PushKey(Enter);
    headless::PushKey(Enter);
    ASSERT_TRUE(game::ChooseAndLoadFile(*session));
    EXPECT_TRUE(Shown("6. ? - ?, g6, ?"));
    EXPECT_FALSE(Shown("5. ? - ?, g5, ?"));
    // Game 6 was loaded: 31-26, Black (the person) to move.
    EXPECT_EQ(match.Board[51 - 26], rules::ComputerMan);
    EXPECT_EQ(match.Board[51 - 31], rules::EmptySquare);
}

// Each fault gets one message and changes nothing of the game.
TEST_F(PdnFiles, BadPdnFilesAreRefusedWithOneMessageAndChangeNothing) {
    struct Case {
        std::string text;
        std::string_view message;
    };
    const std::vector<Case> cases = {
        {"1. 32-28 17-22 2. 33-29 *",
         display::Say(display::TextId::BadFile)},  // the capture was compulsory
        {"[Event x]\n1. 32-28 *", display::Say(display::TextId::BadFile)},  // a tag without a value
        {"[Event \"x\"\n1. 32-28 *", display::Say(display::TextId::BadFile)},  // unbalanced bracket
        {"[FEN \"W:W31-50:B1-20:\"]\n1. 32-28 *", display::Say(display::TextId::BadFile)},
        {"[FEN \"W:W1,31:B20\"]\n*",
         display::Say(display::TextId::BadFile)},  // a man where it crowned
        {"[FEN \"B:W35:B1-20,K24\"]\n*",
         display::Say(display::TextId::BadFile)},  // 21 black pieces
        {"[FEN \"W:W31-50:B1-20\"]\n1. 32-28 * 2. 33-29",
         display::Say(display::TextId::BadFile)},  // after the result
        {"1. 32-28 19-23 3. 28x19 *",
         display::Say(display::TextId::BadFile)},                       // numbers out of order
        {"1. 32-28 (17-22 *", display::Say(display::TextId::BadFile)},  // a variation not closed
        {"[Event \"\xff\"]\n1. 32-28 *", display::Say(display::TextId::BadFile)},  // not UTF-8
        {"", display::Say(display::TextId::BadFile)},
        {std::string(MaxPdnSize + 1, ' ') + "1. 32-28 *", display::Say(display::TextId::TooLong)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        SetDistinctiveGame(*session);
        match.History = savedgames::GameHistory{};
        match.BeginHistory(rules::HumanSide);
        const GameSnapshot before = GameSnapshot::Take(*session);
        const auto history = match.History.moves.size();
        Write("faute.pdn", c.text);
        platform::ClearTextLog();
        headless::Reset();
        headless::PushKey(Enter);
        headless::PushKey(' ');  // dismisses the message
        session->KeyCode = humantest::keys::F7;
        EXPECT_FALSE(game::ChooseAndLoadFile(*session));
        EXPECT_TRUE(Shown(c.message));
        EXPECT_EQ(GameSnapshot::Take(*session), before);
        EXPECT_EQ(match.History.moves.size(), history);
        EXPECT_EQ(match.History.current, match.Board);
    }
}

// A variation and comments are skipped, not refused; Escape in the list of
// games loads nothing.
TEST_F(PdnFiles, CommentsAndVariationsAreSkippedAndEscapeInTheListLoadsNothing) {
    Write("notes.pdn",
          "{avant} 1. 32-28 (1. 33-28 {x}) 17-22 ; fin\n2. 28x17 *\n"
          "[Event \"b\"]\n1. 31-26 *\n");
    headless::PushKey(Enter);
    headless::PushKey(Escape);
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(match.Settings.GameLoaded, 0);

    headless::PushKey(Enter);
    headless::PushKey(Enter);
    session->KeyCode = humantest::keys::F7;
    ASSERT_TRUE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(match.History.moves.size(), 3u);
    // 32-28 17-22 28x17: Black, the person, to move, at the bottom; the
    // notation's square k is internal 51 - k.
    EXPECT_EQ(match.Settings.ComputerStarts, 1);
    EXPECT_EQ(match.Board[51 - 22], rules::EmptySquare);
    EXPECT_EQ(match.Board[51 - 17], rules::ComputerMan);
    EXPECT_EQ(match.Board[51 - 11], rules::HumanMan);
}

// F8 writes both files or neither: a file that cannot be replaced (a folder
// in its place is not a regular file) keeps the other one as it was; the
// games file's name is refused.
TEST_F(PdnFiles, ASaveThatFailsForEitherFileLeavesBothAsTheyWere) {
    rules::SetOpeningPosition(match.Board);
    match.BeginHistory(rules::ComputerSide);
    for (const bool pdnFails : {true, false}) {
        SCOPED_TRACE(pdnFails ? "pdn" : "orv");
        fs::remove_all("jeu.orv");
        fs::remove_all("jeu.pdn");
        fs::create_directory(pdnFails ? "jeu.pdn" : "jeu.orv");
        Write(pdnFails ? "jeu.orv" : "jeu.pdn", "ancien");
        SaveNamed("jeu");
        EXPECT_TRUE(Shown(display::Say(display::TextId::NotRegularFile)));
        EXPECT_EQ(ReadBytes(pdnFails ? "jeu.orv" : "jeu.pdn"), "ancien");
        EXPECT_TRUE(fs::is_directory(pdnFails ? "jeu.pdn" : "jeu.orv"));
    }
    // A link in place of NAME.orv is neither written through nor replaced.
    fs::remove_all("jeu.orv");
    fs::remove_all("jeu.pdn");
    Write("cible.orv", "cible");
    fs::create_symlink("cible.orv", "jeu.orv");
    SaveNamed("jeu");
    EXPECT_TRUE(Shown(display::Say(display::TextId::NotRegularFile)));
    EXPECT_TRUE(fs::is_symlink("jeu.orv"));
    EXPECT_EQ(ReadBytes("cible.orv"), "cible");
    EXPECT_FALSE(fs::exists("jeu.pdn"));
    fs::remove("cible.orv");
    // A full disk while the second file is written: both stay.
    fs::remove_all("jeu.orv");
    fs::remove_all("jeu.pdn");
    Write("jeu.orv", "ancien orv");
    Write("jeu.pdn", "ancien pdn");
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    auto* handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    small.rlim_cur = SavedGameText(*session).size() + 10;  // the .orv fits, the .pdn does not
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveNamed("jeu");
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, handler);
    EXPECT_TRUE(Shown(display::Say(display::TextId::WriteFailed)));
    EXPECT_EQ(ReadBytes("jeu.orv"), "ancien orv");
    EXPECT_EQ(ReadBytes("jeu.pdn"), "ancien pdn");

    SaveNamed("Parties");
    EXPECT_TRUE(Shown(display::Say(display::TextId::ReservedName)));
    EXPECT_FALSE(fs::exists("Parties.pdn"));
    // Nothing but the two files and the folder is left.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 2);
}

// F8 killed at any step of its writing, or not at all: the next start finds
// NAME.orv and NAME.pdn both as they were or both new, and no temporary.
TEST_F(PdnFiles, AKillAtAnyStepOfASaveLeavesBothFilesOldOrBothNew) {
    rules::SetOpeningPosition(match.Board);
    match.BeginHistory(rules::ComputerSide);
    const std::string orv = SavedGameText(*session),
                      pdn = WritePdnGame(game::CurrentPdnGame(*session, "*"));
    for (const bool older : {true, false}) {
        SCOPED_TRACE(older ? "over older files" : "new files");
        bool finished = false;
        int stop = 1;
        for (; !finished && stop < 100; ++stop) {
            SCOPED_TRACE("killed before step " + std::to_string(stop));
            for (const auto& e : fs::directory_iterator(".")) fs::remove(e.path());
            if (older) {
                Write("jeu.orv", "ancien orv");
                Write("jeu.pdn", "ancien pdn");
            }
            const pid_t child = ::fork();
            if (child == 0) {
                int steps = 0;
                SetFileStepHook([&](std::string_view) {
                    if (++steps == stop) ::raise(SIGKILL);
                });
                ::_exit(WriteSavedGame("jeu", orv, pdn) ? 0 : 1);
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            finished = WIFEXITED(status);
            if (finished) {
                EXPECT_EQ(WEXITSTATUS(status), 0);
            }
            // The next start of the game.
            FinishInterruptedWrites(".");
            const bool exist = fs::exists("jeu.orv"), pdnExists = fs::exists("jeu.pdn");
            EXPECT_EQ(exist, pdnExists);
            const std::string nowOrv = exist ? ReadBytes("jeu.orv") : "",
                              nowPdn = pdnExists ? ReadBytes("jeu.pdn") : "";
            const bool asBefore =
                older ? nowOrv == "ancien orv" && nowPdn == "ancien pdn" : !exist && !pdnExists;
            const bool bothNew = nowOrv == orv && nowPdn == pdn;
            EXPECT_TRUE(asBefore || bothNew)
                << "orv: " << nowOrv.substr(0, 20) << "; pdn: " << nowPdn.substr(0, 20);
            EXPECT_TRUE(!finished || bothNew);
            std::vector<std::string> left;
            for (const auto& e : fs::directory_iterator("."))
                if (e.path().filename() != "jeu.orv" && e.path().filename() != "jeu.pdn")
                    left.push_back(e.path().filename());
            EXPECT_TRUE(left.empty()) << left.front();
        }
        EXPECT_TRUE(finished);
        EXPECT_GT(stop, 4);  // the save has steps to stop at
    }
}

// F5 gives every piece to the other side: the history begins again there,
// and the .pdn holds that position as its FEN, the person to move.
TEST_F(PdnFiles, AfterTheExchangeOfThePlayersTheGameStartsFromItsPosition) {
    humantest::NewGame(*session, "0");
    ASSERT_TRUE(
        humantest::RunCycle(*session, [&] { ASSERT_TRUE(humantest::PushFirstLegalMove(match)); }));
    EXPECT_FALSE(humantest::RunCycle(*session, [&] {
        headless::PushExtendedKey(humantest::keys::F5);
        PushSave("echange");
    }));
    const auto games = ReadGames("echange.pdn");
    ASSERT_EQ(games.size(), 1u);
    EXPECT_TRUE(games[0].moves.empty());
    ASSERT_NE(games[0].Tag("FEN"), nullptr);
    FenPosition fen;
    ASSERT_TRUE(ReadFen(*games[0].Tag("FEN"), fen));
    EXPECT_EQ(fen, FenFromBoard(match.Board, true, rules::HumanSide));
    EXPECT_FALSE(fen.whiteToMove);
}

// The games file: a game left after a move, a game left before any, a game
// won by the person (the computer had no move) and one lost.
TEST_F(PdnFiles, EveryFinishedGameIsAppendedToTheGamesFile) {
    session->options.AppendFinishedGames = true;
    humantest::NewGame(*session, "0");
    ASSERT_TRUE(
        humantest::RunCycle(*session, [&] { ASSERT_TRUE(humantest::PushFirstLegalMove(match)); }));
    headless::PushKey(Escape);
    game::QuitPrompt(*session);
    ASSERT_TRUE(match.GameOver);

    humantest::NewGame(*session, "0");
    headless::PushKey(Escape);
    game::QuitPrompt(*session);  // no move: nothing written

    // The person started (White) and the computer has no move.
    humantest::NewGame(*session, "t");
    SetPosition({{28, rules::HumanMan}, {23, rules::ComputerMan}});
    match.KeepOrBeginHistory(rules::HumanSide);
    // 28x19: the man lands on 19 and the computer's man on 23 is gone.
    ASSERT_TRUE(humantest::PushFirstLegalMove(match));
    ASSERT_TRUE(RunHumanTurn());
    match.ComputerMovesThisCycle = 1;
    EXPECT_FALSE(humantest::RunCycle(*session, [] {}));  // the computer cannot move
    ASSERT_TRUE(match.GameOver);

    // The computer started (White); the person has no piece left.
    humantest::NewGame(*session, "0");
    SetPosition({{30, rules::ComputerMan}});
    match.KeepOrBeginHistory(rules::HumanSide);
    headless::PushKey(' ');  // dismisses " VOUS AVEZ PERDU ! "
    ASSERT_TRUE(RunHumanTurn());
    ASSERT_TRUE(match.GameOver);

    const auto games = ReadGames(std::string(GamesFileName));
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].result, "*");
    EXPECT_EQ(games[0].moves.size(), 2u);
    EXPECT_EQ(games[1].result, "2-0");  // the person, White, won
    EXPECT_EQ(*games[1].Tag("White"), "VOUS");
    ASSERT_EQ(games[1].moves.size(), 1u);
    EXPECT_EQ(PdnMoveText(games[1].moves[0]), "28x19");
    EXPECT_EQ(games[2].result, "2-0");  // the computer, White, won
    EXPECT_TRUE(IsWhiteTheComputer(games[2]));
    for (const PdnGame& g : games) {
        std::string error;
        rules::Board board;
        std::uint8_t side = 0;
        EXPECT_TRUE(ReplayGame(g, IsWhiteTheComputer(g), board, side, &error)) << error;
    }
}

// An exercise may be a .pdn with a FEN: listed beside the .dat files, set up
// with the side to move as the person's, who then moves first.
TEST_F(PdnFiles, AnExerciseInPdnIsSetUpWithThePersonToMove) {
    Write("ex1.dat", std::string(50, '0') +
                         "7\r\n3\r\n18\r\n12\r\n3\r\n0\r\n0\r\n0\r\n"
                         "00010100001\r\n#\r\nUn\r\n");
    Write("probleme.pdn", "[FEN \"B:W28,K40:B19,23\"]\n*\n");
    headless::PushExtendedKey(humantest::keys::F3);  // the setup screen
    headless::PushExtendedKey(humantest::keys::Down);
    headless::PushKey(Enter);  // the second entry
    headless::PushKey(Enter);  // the editor: play
    game::BeginGame(*session);
    EXPECT_EQ(ChooserPage(), (std::vector<std::string>{"ex1", "probleme", "", "", ""}));
    FenPosition fen;
    ASSERT_TRUE(ReadFen("B:W28,K40:B19,23", fen));
    EXPECT_EQ(match.Board, BoardFromFen(fen, true));
    EXPECT_EQ(match.Settings.ComputerStarts, 1);
    EXPECT_EQ(match.ComputerMovesThisCycle, 0);  // the person moves first
    EXPECT_EQ(match.History.SideToMove(), rules::HumanSide);
}

// The program's own option: --no-history keeps the games file unwritten.
TEST_F(PdnFiles, TheProgramWritesTheGamesFileUnlessToldNotTo) {
    // The title, the person starting, 32-28, then F10 and Enter.
    Write("jeu.script",
          "key Space\ntext t\nkey Enter\ntext 32\nkey Enter\ntext 28\nkey Enter\n"
          "key F10\nkey Enter\n");
    for (const bool history : {false, true}) {
        // Each run from the seed's choices: the first one's are not kept.
        fs::remove(std::string(GamesFileName));
        fs::remove("orvande.ini");
        const std::string command = std::string(ORVANDE_BINARY) +
                                    " --headless --script jeu.script" +
                                    (history ? "" : " --no-history") + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(fs::exists(std::string(GamesFileName)), history);
    }
    const auto games = ReadGames(std::string(GamesFileName));
    ASSERT_EQ(games.size(), 1u);
    ASSERT_EQ(games[0].moves.size(), 2u);
    EXPECT_EQ(PdnMoveText(games[0].moves[0]), "32-28");
    EXPECT_EQ(*games[0].Tag("White"), "VOUS");
    EXPECT_EQ(*games[0].Tag("Event"), "Orvande, niveau 2");
}

// The window closed in the middle of a game: the game is written as one left
// unfinished, with the moves played.
TEST_F(PdnFiles, AGameCutShortByClosingTheWindowIsWritten) {
    Write("ferme.script",
          "key Space\ntext t\nkey Enter\ntext 32\nkey Enter\ntext 28\nkey Enter\n"
          "wait 3000\nclose\n");
    fs::remove(std::string(GamesFileName));
    const std::string command =
        std::string(ORVANDE_BINARY) + " --headless --script ferme.script >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const auto games = ReadGames(std::string(GamesFileName));
    ASSERT_EQ(games.size(), 1u);
    ASSERT_EQ(games[0].moves.size(), 2u);
    EXPECT_EQ(PdnMoveText(games[0].moves[0]), "32-28");
    EXPECT_EQ(*games[0].Tag("Result"), "*");
}

}  // namespace

namespace {

// The draw counts come with the game's moves: its start position has been
// seen twice, so the person's move that brings it back a third time draws,
// and the drawn game goes to the games file as 1-1.
TEST_F(PdnFiles, ALoadedGameKeepsItsRepetitionsAndADrawIsWrittenAsOneOne) {
    session->options.AppendFinishedGames = true;
    session->options.DrawRules = true;
    Write("nulle.pdn",
          "[FEN \"W:WK50,35:BK1,16\"]\n"
          "1. 50-44 1-7 2. 44-50 7-1 3. 50-44 1-7 4. 44-50 *\n");
    headless::PushKey(Enter);
    session->KeyCode = humantest::keys::F7;
    ASSERT_TRUE(game::ChooseAndLoadFile(*session));
    ASSERT_EQ(match.History.moves.size(), 7u);

    session->Turn.TakeBackDone = true;  // the loaded stack starts on this position
    for (const char* square : {"7", "1"}) {
        headless::PushText(square);
        headless::PushKey(Enter);
    }
    headless::PushKey(' ');  // dismisses " PARTIE NULLE !"
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_TRUE(Shown(" PARTIE NULLE !"));
    EXPECT_TRUE(match.GameOver);
    const auto games = ReadGames(std::string(GamesFileName));
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0].result, "1-1");
    EXPECT_EQ(games[0].moves.size(), 8u);
    EXPECT_EQ(PdnMoveText(games[0].moves.back()), "7-1");
}

}  // namespace
