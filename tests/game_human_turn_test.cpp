// The person's turn: entering and playing moves, refusals, the record, the
// take-back and the function keys.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "display/texts.h"
#include "game/commands.h"
#include "game/human_turn.h"
#include "game/panels.h"
#include "platform/headless.h"
#include "tests/human_support.h"

using namespace game;
using namespace humantest;
using rules::ComputerKing;
using rules::ComputerMan;
using rules::EmptySquare;
using rules::HumanKing;
using rules::HumanMan;

class HumanTurnTest : public HumanTest {};

TEST_F(HumanTurnTest, UniqueCaptureOfThreeIsEnteredByItsOriginAlone) {
    SetPosition({{32, HumanMan},
                 {27, ComputerMan},
                 {17, ComputerMan},
                 {8, ComputerMan},
                 {50, ComputerMan}});
    const auto moves = PersonMoves(match);
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_EQ(moves[0].length, 5);
    TypeSquare(32);
    ASSERT_TRUE(RunHumanTurn());
    const rules::Board& b = match.Board;
    for (int s : {32, 27, 17, 8}) EXPECT_EQ(b[s], EmptySquare) << s;
    EXPECT_EQ(b[3], HumanKing);  // crowned on its landing row
    // The rest of the path was filled in and echoed, shown numbers 30, 39, 48.
    for (const char* echo : {"- 19", "- 30", "- 39", "- 48"})
        EXPECT_EQ(CountTextAt(echo, (45 * H) / 4), 1) << echo;
    EXPECT_EQ(match.GameRecord[1][1][1], 19);
    EXPECT_EQ(match.GameRecord[1][1][2], 48);
    EXPECT_EQ(match.HumanTimeBefore, match.HumanClock);
}

TEST_F(HumanTurnTest, CaptureIsEnteredByTheOriginAndWherePathsPart) {
    SetPosition({{46, HumanKing}, {37, ComputerMan}, {24, ComputerMan}});
    ASSERT_EQ(PersonMoves(match).size(), 2u);
    TypeSquare(46);
    TypeSquare(35);  // the landing on 19 is common to both and filled in
    ASSERT_TRUE(RunHumanTurn());
    const rules::Board& b = match.Board;
    EXPECT_EQ(b[35], HumanKing);
    for (int s : {46, 37, 24, 19, 30}) EXPECT_EQ(b[s], EmptySquare) << s;
    EXPECT_EQ(CountText("COUP INTERDIT"), 0);
    EXPECT_EQ(CountText("- " + std::to_string(match.ShownNumber(19))), 1);
}

TEST_F(HumanTurnTest, WrongSquareAndWrongPathAreRefusedAndTheEntryStartsAgain) {
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    TypeSquare(40);  // no piece there
    TypeSquare(31);
    TypeSquare(22);  // no move of 31 goes there
    TypeSquare(31);
    TypeSquare(27);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(CountText("COUP INTERDIT"), 2);
    EXPECT_EQ(CountText("A VOUS DE JOUER"), 3);
    EXPECT_EQ(match.Board[27], HumanMan);
    EXPECT_EQ(match.Board[31], EmptySquare);
}

// When a capture must be played, a refusal says why: a piece that takes
// nothing, "PRISE OBLIGATOIRE"; one that takes fewer than the longest
// capture, the pieces that must be taken. A square with no piece of the
// person's is a move that does not exist.
TEST_F(HumanTurnTest, ARefusedMoveSaysWhichCaptureMustBePlayed) {
    // The man on 32 takes 27 and 17; the king on 46 only 41; 45 nothing.
    const struct Case {
        Square typed;
        const char* refusal;
    } cases[] = {{45, "PRISE OBLIGATOIRE"},
                 {46, "PRISE MAXIMALE : 2 PIECES"},
                 {27, "COUP INTERDIT"},
                 {30, "COUP INTERDIT"}};
    for (const Case& c : cases) {
        SetPosition({{32, HumanMan},
                     {45, HumanMan},
                     {27, ComputerMan},
                     {17, ComputerMan},
                     {46, HumanKing},
                     {41, ComputerMan},
                     {5, ComputerMan}});
        platform::ClearTextLog();
        TypeSquare(c.typed);
        TypeSquare(32);
        ASSERT_TRUE(RunHumanTurn()) << c.refusal;
        EXPECT_EQ(TextsAt(0, MessageLine()), std::vector<std::string>{c.refusal}) << c.typed;
        EXPECT_EQ(match.Board[12], HumanMan) << c.typed;
    }
}

TEST_F(HumanTurnTest, EscapeAfterATypedSquareStartsTheEntryAgain) {
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    platform::headless::PushText(std::to_string(match.ShownNumber(31)));
    platform::headless::PushKey(keys::Escape);
    TypeSquare(31);
    TypeSquare(26);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(CountText("A VOUS DE JOUER"), 2);
    EXPECT_EQ(match.Board[26], HumanMan);
}

TEST_F(HumanTurnTest, APieceWithOneMoveMovesAsSoonAsItIsChosen) {
    SetPosition({{36, HumanMan}, {5, ComputerMan}});  // 36 can only go to 31
    Click(36);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.Board[31], HumanMan);
    EXPECT_EQ(match.GameRecord[1][1][1], match.ShownNumber(36));
    EXPECT_EQ(match.GameRecord[1][1][2], match.ShownNumber(31));
}

TEST_F(HumanTurnTest, NoMoveLosesAtOnce) {
    // The man on 46 is blocked, and the man on 41 cannot be taken.
    SetPosition({{46, HumanMan}, {41, ComputerMan}, {37, ComputerMan}});
    platform::headless::PushKey(' ');
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.GameOver, 1);
    EXPECT_EQ(CountText(" VOUS AVEZ PERDU ! "), 1);
    EXPECT_EQ(CountText("A VOUS DE JOUER"), 0);
}

TEST_F(HumanTurnTest, HelpLinesAndAPassedTurn) {
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    match.HumanPasses = true;
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.HumanPasses, 0);
    EXPECT_EQ(match.TakeBackCount, 1);
    EXPECT_EQ(match.TakeBackBoards[0], match.Board);
    EXPECT_EQ(CountText("A VOUS DE JOUER"), 0);
    for (const char* line : {"F6 : reprendre coups", "F7 : charger partie", "F8 : sauver partie",
                             "F10 : quitter", "F9 : afficher reflexion"})
        EXPECT_EQ(CountText(line), 1) << line;
}

TEST_F(HumanTurnTest, RecordStopsAtMove200AndTheGameGoesOn) {
    for (int number : {200, 201, 255}) {
        SetPosition({{31, HumanMan}, {5, ComputerMan}});
        ResetRecord(match);
        match.GameRecord[200][1] = {0, 5, 10};
        match.MoveNumber = static_cast<std::uint8_t>(number);
        TypeSquare(31);
        TypeSquare(26);
        ASSERT_TRUE(RunHumanTurn()) << number;
        EXPECT_EQ(match.Board[26], HumanMan) << number;
        EXPECT_EQ(match.GameRecord[200][1][1], 5) << number;
        EXPECT_EQ(match.GameRecord[200][2][1], number == 200 ? match.ShownNumber(31) : 0) << number;
    }
}

TEST_F(HumanTurnTest, QuitPromptEnterEndsTheProgramWithCodeZero) {
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey(keys::Enter);
    try {
        PlayHumanTurn(*session);
        FAIL() << "the turn returned";
    } catch (const platform::ProgramExit& exit) {
        EXPECT_EQ(exit.code, 0);
    }
    EXPECT_EQ(CountText("Entrée : quitter, Echap : recommencer, Autre : continuer"), 1);
}

// A tap answers the quit prompt where it falls: on "Entrée : quitter" it
// ends the program, on "Echap : recommencer" the game; anywhere else, the
// board included, the turn goes on and the tap enters no square.
TEST_F(HumanTurnTest, QuitPromptTapsAnswerWhereTheyFall) {
    const int line = game::MessageLine() + 4;  // the middle of the prompt's line
    const int quit = platform::TextWidth("Entrée") / 2;
    const int restart = platform::TextWidth("Entrée : quitter, Echap") - 4;
    const int other = platform::TextWidth("Entrée : quitter, Echap : recommencer, Autre") - 4;
    const auto prompt = [this](int x, int y) {
        SetPosition({{31, HumanMan}, {5, ComputerMan}});
        match.GameOver = false;
        match.CursorSquare = 31;
        platform::headless::PushExtendedKey(keys::F10);
        platform::headless::PushClick(x, y);
    };

    prompt(quit, line);
    EXPECT_THROW(PlayHumanTurn(*session), platform::ProgramExit);
    prompt(quit, line + 8);  // the line under the prompt
    EXPECT_THROW(PlayHumanTurn(*session), platform::ProgramExit);

    prompt(restart, line);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.GameOver, 1);
    EXPECT_EQ(match.Board[31], HumanMan);

    for (const auto& [x, y] : {std::pair{other, line}, PointOf(31), std::pair{quit, line + 40}}) {
        prompt(x, y);
        TypeSquare(31);
        TypeSquare(27);
        ASSERT_TRUE(RunHumanTurn()) << x << "," << y;
        EXPECT_EQ(match.GameOver, 0) << x << "," << y;
        EXPECT_EQ(match.Board[27], HumanMan) << x << "," << y;
        EXPECT_EQ(CountText("COUP INTERDIT"), 0) << x << "," << y;
    }
}

TEST_F(HumanTurnTest, QuitPromptEscapeEndsTheGameAndOtherKeysGoOn) {
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey(keys::Escape);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.GameOver, 1);
    EXPECT_EQ(match.Board[31], HumanMan);

    // Any other key goes on and acts on the square prompt: here the first
    // digit of the origin.
    match.GameOver = false;
    platform::headless::PushExtendedKey(keys::F10);
    const std::string origin = std::to_string(match.ShownNumber(31));
    platform::headless::PushKey(static_cast<std::uint8_t>(origin[0]));
    platform::headless::PushText(origin.substr(1));
    platform::headless::PushKey(keys::Enter);
    TypeSquare(27);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.GameOver, 0);
    EXPECT_EQ(match.Board[27], HumanMan);

    // An extended key in the prompt does not enter the cursor square.
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    match.CursorSquare = 31;
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushExtendedKey(keys::Up);
    TypeSquare(31);
    TypeSquare(26);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.Board[26], HumanMan);
    EXPECT_EQ(CountText("COUP INTERDIT"), 0);
}

TEST_F(HumanTurnTest, F5SwapsThePlayersAndTheTurnStartsAgain) {
    SetPosition({{32, HumanMan}, {10, ComputerMan}});
    const rules::Board before = match.Board;
    platform::headless::PushExtendedKey(keys::F5);
    // Turned and still inverted, the shown numbers are the internal ones.
    platform::headless::PushText("41");
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushText("36");
    platform::headless::PushKey(keys::Enter);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.Settings.ComputerAtBottom, 1);
    const rules::Board& b = match.Board;
    EXPECT_EQ(b[19], ComputerMan);
    EXPECT_EQ(b[36], HumanMan);
    EXPECT_EQ(b[41], EmptySquare);
    EXPECT_EQ(match.TakeBackCount, 1);  // the restarted turn saved nothing more
    EXPECT_EQ(match.TakeBackBoards[0], before);
    EXPECT_EQ(match.GameRecord[1][1][1], 41);
    EXPECT_EQ(match.GameRecord[1][1][2], 36);
}

// F2, F4 and F5 keep the turn's own panel: the help lines, the clocks, the
// list and the level, never the editor's help (whose level keys do nothing
// here); the message line says what changed.
TEST_F(HumanTurnTest, F2F4AndF5KeepTheTurnsPanelAndSayWhatChanged) {
    const struct Case {
        std::uint8_t key;
        const char* notice;
    } cases[] = {{keys::F2, "VOUS (jaune) COMMENCEZ"},
                 {keys::F4, "Ordinateur en bas"},
                 {keys::F5, "Joueurs inversés"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        SetPosition({{31, HumanMan}, {5, ComputerMan}});
        match.Settings = GameSettings{};
        match.ComputerClock = 75;
        match.HumanClock = match.HumanTimeBefore = 0;
        platform::headless::Reset();
        platform::headless::PushExtendedKey(c.key);
        platform::ClearTextLog();
        EXPECT_FALSE(RunHumanTurn());
        const auto after = LogFromLast("NIVEAU 2");
        ASSERT_FALSE(after.empty()) << "no level on the turn's screen";
        const auto shown = [&after](std::string_view text) {
            return std::any_of(after.begin(), after.end(),
                               [text](const auto& e) { return e.text == text; });
        };
        for (const char* text :
             {"F6 : reprendre coups", "F1 : conseil", "0 h 1 mn 15 s", "0 h 0 mn 0 s", c.notice})
            EXPECT_TRUE(shown(text)) << text;
        EXPECT_EQ(CountText("Taper le N° du niveau"), 0);
        EXPECT_EQ(CountText("Changer : F2"), 0);
        EXPECT_EQ(TextsAt(0, MessageLine()), std::vector<std::string>{c.notice});
    }
}

TEST_F(HumanTurnTest, SwapPlayersMirrorsAndExchangesEveryPiece) {
    SetPosition({{1, HumanMan}, {2, ComputerKing}, {20, HumanKing}, {50, ComputerMan}});
    SwapPlayers(*session);
    const rules::Board& b = match.Board;
    EXPECT_EQ(b[50], ComputerMan);
    EXPECT_EQ(b[49], HumanKing);
    EXPECT_EQ(b[31], ComputerKing);
    EXPECT_EQ(b[1], HumanMan);
    EXPECT_EQ(b[51], rules::BoardGuard);
    int pieces = 0;
    for (int s = 1; s <= 50; ++s) pieces += b[s] != EmptySquare;
    EXPECT_EQ(pieces, 4);
    EXPECT_EQ(match.Settings.ComputerAtBottom, 1);
}

TEST_F(HumanTurnTest, F9TogglesTheThinkingDisplayAndTheEntryStartsAgain) {
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    platform::headless::PushExtendedKey(keys::F9);
    TypeSquare(31);
    TypeSquare(26);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.Settings.ShowThinking, 1);
    EXPECT_EQ(CountText("A VOUS DE JOUER"), 2);
    EXPECT_EQ(CountText("1:"), 0);  // no move list under the thinking display

    platform::ClearTextLog();
    platform::headless::PushExtendedKey(keys::F9);
    TypeSquare(26);
    TypeSquare(21);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.Settings.ShowThinking, 0);
    EXPECT_EQ(CountText("F9 : afficher coups"), 1);
    EXPECT_GE(CountText("1:"), 1);
}

// Files of the test in a folder of its own, the current folder meanwhile.
class HumanFilesTest : public HumanTurnTest {
  protected:
    void SetUp() override {
        HumanTurnTest::SetUp();
        previous = std::filesystem::current_path();
        folder =
            std::filesystem::temp_directory_path() /
            ("orvande-human-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
    }
    void TearDown() override {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(folder);
        HumanTurnTest::TearDown();
    }
    // A saved game: the board, level 2 numbers, the move number, the flags
    // and the take-back boards.
    static void WriteGame(const std::string& name, const rules::Board& board, int moveNumber,
                          const std::string& flags, const std::vector<rules::Board>& takeBack) {
        std::ofstream out(name, std::ios::binary);
        out << board.Text() << "\r\n3\r\n18\r\n12\r\n3\r\n0\r\n"
            << moveNumber << "\r\n"
            << takeBack.size() << "\r\n"
            << flags << "\r\n*\r\n";
        for (const auto& b : takeBack) out << b.Text() << "\r\n";
    }

    std::filesystem::path previous, folder;
};

// Each command that draws over the turn's screen gives it back whole: F7 left
// with Esc (the chooser's box over the panel and its top line), F9 twice,
// the quit prompt answered by a key that goes on.
TEST_F(HumanFilesTest, CommandsGiveTheTurnsScreenBackWhole) {
    std::ofstream("essai.orv", std::ios::binary) << "une partie";
    const struct Case {
        const char* what;
        const char* script;
        bool panel;  // drawn over the whole panel, not only its foot
    } cases[] = {{"F7, Esc", "key F7\nkey Esc\n", true},
                 {"F9 twice", "key F9\nkey F9\n", true},
                 {"F10, a key", "key F10\ntext x\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetPosition({{31, HumanMan}, {5, ComputerMan}});
        match.ComputerClock = 75;
        match.HumanClock = match.HumanTimeBefore = 0;
        session->PositionsShown = 4321;
        platform::headless::Reset();
        std::string error;
        ASSERT_TRUE(platform::headless::LoadScript(c.script, &error)) << error;
        platform::ClearTextLog();
        EXPECT_FALSE(RunHumanTurn());
        const auto& log = platform::TextLog();
        const auto last = std::find_if(log.rbegin(), log.rend(), [](const auto& e) {
            return e.text == "Choisissez" || e.text.starts_with("Entrée : quitter") ||
                   e.text == "F9 : afficher coups";
        });
        ASSERT_NE(last, log.rend()) << "the command drew nothing";
        const std::vector<platform::TextEvent> after(log.rbegin(), last);
        const auto shown = [&after](std::string_view text) {
            return std::any_of(after.begin(), after.end(),
                               [text](const auto& e) { return e.text.starts_with(text); });
        };
        for (const char* text : {"0 h 1 mn 15 s", "0 h 0 mn 0 s", "4321", "VOUS", "ORVAND"})
            EXPECT_TRUE(shown(text)) << text;
        for (const char* text :
             {"F6 : reprendre coups", "F9 : afficher reflexion", "F1 : conseil", "NIVEAU 2"})
            EXPECT_TRUE(!c.panel || shown(text)) << text;
    }
}

TEST_F(HumanFilesTest, F7LoadingAGameWithTheComputerToMoveEndsTheTurn) {
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    rules::Board loaded;
    rules::ClearBoard(loaded);
    loaded[33] = HumanMan;
    loaded[18] = ComputerKing;
    // Computer to start and to move, the person passes, a prepared position.
    WriteGame("suite.orv", loaded, 7, "00011101111", {});
    match.GameRecord[1][1] = {0, 20, 25};
    platform::headless::PushExtendedKey(keys::F7);
    platform::headless::PushKey(keys::Enter);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.Board, loaded);
    EXPECT_EQ(match.Settings.GameLoaded, 1);
    EXPECT_EQ(match.HumanPasses, 0);
    EXPECT_EQ(match.MoveNumber, 7);
    // The loaded position is saved for take-back; the old record is gone.
    EXPECT_EQ(match.TakeBackBoards[0], loaded);
    EXPECT_EQ(match.TakeBackCount, 1);
    EXPECT_EQ(match.GameRecord[1][1][1], 0);
    EXPECT_EQ(CountText("A VOUS DE JOUER"), 1);
}

TEST_F(HumanFilesTest, AfterALoadThatPassesTheNextTurnSavesItsPosition) {
    // Saved with the computer to move: entry 0 is the loaded board itself.
    rules::Board loaded;
    rules::ClearBoard(loaded);
    loaded[33] = HumanMan;
    loaded[18] = ComputerKing;
    WriteGame("attente.orv", loaded, 4, "00011101111", {loaded});
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    platform::headless::PushExtendedKey(keys::F7);
    platform::headless::PushKey(keys::Enter);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.TakeBackCount, 1);

    // The computer has moved; the person's next turn saves the new position.
    match.Board[18] = EmptySquare;
    match.Board[23] = ComputerKing;
    const rules::Board afterComputer = match.Board;
    EXPECT_FALSE(RunHumanTurn());  // the script ends in the entry
    EXPECT_EQ(match.TakeBackBoards[0], afterComputer);
    EXPECT_EQ(match.TakeBackBoards[1], loaded);
    EXPECT_EQ(match.TakeBackCount, 2);
}

TEST_F(HumanFilesTest, F7CancelledChangesNothingAndTheEntryStartsAgain) {
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    WriteGame("autre.orv", match.Board, 3, "00011101001", {});
    platform::headless::PushExtendedKey(keys::F7);
    platform::headless::PushKey(keys::Escape);
    TypeSquare(31);
    TypeSquare(26);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.TakeBackCount, 1);
    EXPECT_EQ(match.Board[26], HumanMan);
    EXPECT_EQ(match.Settings.GameLoaded, 0);
}

// After F7 the move list holds the moves since the load only, with no lines
// of zeros for the moves before the loaded position; cancelled, the list is
// drawn again whole where the chooser's box was.
TEST_F(HumanFilesTest, F7LeavesTheMoveListWhole) {
    const int X = 10 * W;
    rules::Board loaded;
    rules::ClearBoard(loaded);
    loaded[31] = HumanMan;
    loaded[12] = ComputerMan;
    WriteGame("suite.orv", loaded, 7, "00011101000", {loaded});
    // Texts of the list drawn since the chooser opened, at the column of
    // the line numbers and at that of the second half-moves.
    auto listedSinceTheChooser = [&](int x) {
        std::vector<std::string> texts;
        bool open = false;
        for (const auto& e : platform::TextLog()) {
            open |= e.text == "Choisissez";
            if (open && e.x == x && e.y >= 35 && e.y < 35 + 11 * 10) texts.push_back(e.text);
        }
        return texts;
    };
    for (const bool load : {true, false}) {
        SCOPED_TRACE(load ? "loaded" : "cancelled");
        SetPosition({{31, HumanMan}, {5, ComputerMan}});
        ResetRecord(match);
        for (int n = 1; n <= 3; ++n) match.GameRecord[n] = {{{0, 0, 0}, {0, 31, 27}, {0, 18, 22}}};
        match.MoveNumber = 3;
        ShowMoveList(*session);
        platform::ClearTextLog();
        platform::headless::PushExtendedKey(keys::F7);
        platform::headless::PushKey(load ? keys::Enter : keys::Escape);
        if (load) {
            TypeSquare(31);
            TypeSquare(26);
            ASSERT_TRUE(RunHumanTurn());
            ASSERT_EQ(match.MoveNumber, 7);
            EXPECT_EQ(listedSinceTheChooser(X + 5).back(), "7:");
            for (const auto& t : listedSinceTheChooser(X + 5))
                EXPECT_EQ(t, "7:") << "a line before the loaded position";
            // The old list's second half-moves are gone with it.
            int lit = 0;
            for (int y = 45; y < 35 + 11 * 10; ++y)
                for (int x = X + 5; x < display::Layout.ScreenMaxX - 2; ++x)
                    lit += platform::GetPixel(x, y) != 0;
            EXPECT_EQ(lit, 0);
        } else {
            EXPECT_FALSE(RunHumanTurn());  // the script ends in the entry
            EXPECT_EQ(listedSinceTheChooser(X + 5), (std::vector<std::string>{"1:", "2:", "3:"}));
            EXPECT_EQ(listedSinceTheChooser(X + 100).size(), 3u);
        }
        platform::headless::Reset();
    }
}

// The turn that F6, F5 or F7 starts again goes on with the person's clock
// where it stood: the ten seconds spent before the key stay on it.
TEST_F(HumanFilesTest, TheClockKeepsItsSecondsWhenTheTurnStartsAgain) {
    rules::Board loaded;
    rules::ClearBoard(loaded);
    loaded[31] = HumanMan;
    loaded[12] = ComputerMan;
    WriteGame("suite.orv", loaded, 7, "00011101000", {loaded});
    for (const std::uint8_t key : {keys::F6, keys::F5, keys::F7}) {
        SCOPED_TRACE(key == keys::F6 ? "F6" : key == keys::F5 ? "F5" : "F7");
        SetPosition({{31, HumanMan}, {5, ComputerMan}});
        match.HumanClock = match.HumanTimeBefore = 0;
        session->Turn.TakeBackDone = false;
        platform::headless::Reset();
        platform::headless::FreezeClock(false);
        platform::headless::PushWait(10000);
        platform::headless::PushExtendedKey(key);
        if (key == keys::F7) platform::headless::PushKey(keys::Enter);
        platform::headless::PushWait(1500);
        EXPECT_FALSE(RunHumanTurn());  // the script ends in the restarted turn
        // Ten seconds, then the last wait and the idle polls that end the script.
        EXPECT_GE(match.HumanClock, 11);
        EXPECT_LE(match.HumanClock, 14);
        platform::headless::FreezeClock(true);
    }
}

TEST_F(HumanFilesTest, AGameSavedInItsTurnLoadsWithoutADoubleTakeBack) {
    // Saved in the person's turn: entry 0 is the board itself.
    rules::Board now, before;
    rules::ClearBoard(now);
    now[27] = HumanMan;
    now[12] = ComputerMan;
    rules::ClearBoard(before);
    before[31] = HumanMan;
    before[7] = ComputerMan;
    WriteGame("milieu.orv", now, 2, "00011101000", {now, before});
    SetPosition({{40, HumanMan}, {5, ComputerMan}});
    match.MoveNumber = 9;
    platform::headless::PushExtendedKey(keys::F7);
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushExtendedKey(keys::F6);
    EXPECT_FALSE(RunHumanTurn());  // the script ends in the restarted turn
    EXPECT_EQ(match.Board, before);
    EXPECT_EQ(match.MoveNumber, 1);
    EXPECT_EQ(match.TakeBackCount, 1);
}

TEST_F(HumanFilesTest, F8SavesAndTheEntryStartsAgain) {
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    platform::headless::PushExtendedKey(keys::F8);
    platform::headless::PushText("essai");
    platform::headless::PushKey(keys::Enter);
    TypeSquare(31);
    TypeSquare(26);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_TRUE(std::filesystem::exists("essai.orv"));
    EXPECT_EQ(CountText("A VOUS DE JOUER"), 2);
    EXPECT_EQ(match.Board[26], HumanMan);
}

// What a command did, or why it did nothing, on the message line once it is
// over: a game saved, nothing to take back at the game's first position, a
// screenshot's name. The next input takes it away, and so does a moment
// without one.
TEST_F(HumanFilesTest, CommandsSayWhatTheyDidOnTheMessageLine) {
    const auto messageLineBlank = [this] {
        for (int y = MessageLine(); y < MessageLine() + 8; ++y)
            for (int x = 0; x < 10 * W; ++x)
                if (platform::GetPixel(x, y) != 0) return false;
        return true;
    };
    const struct Case {
        const char* what;
        const char* script;
        const char* notice;
        const char* written;
    } cases[] = {
        {"F8", "key F8\ntext essai\nkey Enter\n", " Partie sauvée", "essai.orv"},
        {"F6", "key F6\n", "RIEN A REPRENDRE", nullptr},
        {"F12", "key F12\n", " Copie d'écran : orvande-001.png", "orvande-001.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* after : {"", "text x\n", "wait 5000\n"}) {
            for (const char* file : {"orvande-001.png", "essai.orv", "essai.pdn"})
                std::filesystem::remove(file);
            SetPosition({{31, HumanMan}, {5, ComputerMan}});
            match.MoveNumber = 1;
            platform::headless::Reset();
            platform::headless::FreezeClock(false);
            std::string error;
            ASSERT_TRUE(platform::headless::LoadScript(std::string(c.script) + after, &error))
                << error;
            platform::ClearTextLog();
            EXPECT_FALSE(RunHumanTurn());
            platform::headless::FreezeClock(true);
            EXPECT_EQ(TextsAt(0, MessageLine()), std::vector<std::string>{c.notice});
            EXPECT_EQ(messageLineBlank(), *after != 0) << "after " << after;
            if (c.written) {
                EXPECT_TRUE(std::filesystem::exists(c.written));
            }
        }
    }
}

// A file refused as invalid: the box says so, and the message line where
// it goes wrong, the line of the file or the move of the game refused.
TEST_F(HumanFilesTest, AnInvalidFileSaysWhereItGoesWrong) {
    const struct Case {
        const char* name;
        std::string content;
        const char* where;
    } cases[] = {
        {"horizon.orv",
         std::string(50, '0') + "7\r\n3\r\n99\r\n12\r\n3\r\n0\r\n1\r\n0\r\n00011101000\r\n*\r\n",
         "ERREUR LIGNE 3"},
        {"syntaxe.pdn", "[Event \"x\"]\n[White \"a\"\n1. 32-28 *\n", "ERREUR LIGNE 2"},
        {"coup.pdn", "1. 32-28 19-23 2. 33-29 *\n", "COUP INTERDIT : 2. 33-29"},
        {"noirs.pdn", "[FEN \"B:W31-50:B1-20\"]\n1... 20-24 2. 31-26 24-19 *\n",
         "COUP INTERDIT : 2... 24-19"},
        {"depart.pdn", "[FEN \"W:W1,31:B20\"]\n*\n", "POSITION DE DEPART INVALIDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove(entry.path());
        std::ofstream(c.name, std::ios::binary) << c.content;
        SetPosition({{31, HumanMan}, {5, ComputerMan}});
        platform::headless::Reset();
        platform::headless::PushExtendedKey(keys::F7);
        platform::headless::PushKey(keys::Enter);
        platform::headless::PushKey(' ');  // the box's key
        platform::ClearTextLog();
        EXPECT_FALSE(RunHumanTurn());
        EXPECT_EQ(CountText(display::Say(display::TextId::BadFile)), 1);
        EXPECT_EQ(TextsAt(0, MessageLine()), std::vector<std::string>{c.where});
        EXPECT_EQ(match.Board[31], HumanMan);
    }
}

TEST_F(HumanTurnTest, F3AndF4ChangeTheNumbersTypedAndTheSquaresClicked) {
    // F3: the numbers printed are no longer inverted, so "31" is square 31.
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    platform::headless::PushExtendedKey(keys::F3);
    platform::headless::PushText("31");
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushText("26");
    platform::headless::PushKey(keys::Enter);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.Settings.NumbersInverted, 0);
    EXPECT_EQ(match.Board[26], HumanMan);
    EXPECT_EQ(match.GameRecord[1][1][1], 31);

    // F4: the board turns, and the clicks follow it.
    SetPosition({{31, HumanMan}, {5, ComputerMan}});
    platform::headless::PushExtendedKey(keys::F4);
    match.Settings.ComputerAtBottom = true;  // where the points are taken
    Click(31);
    Click(27);
    match.Settings.ComputerAtBottom = false;
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(match.Settings.ComputerAtBottom, 1);
    EXPECT_EQ(match.Board[27], HumanMan);
    EXPECT_EQ(match.Board[31], EmptySquare);
}

// F2, F3 and F4 redraw the board and the turn goes on: the cursor's mark
// must be drawn again on the square it was on.
TEST_F(HumanTurnTest, TheCursorStaysMarkedAfterARedrawOfTheBoard) {
    for (std::uint8_t key : {keys::F2, keys::F3, keys::F4}) {
        SCOPED_TRACE(static_cast<int>(key));
        match.Settings = game::GameSettings{};
        SetPosition({{31, HumanMan}, {33, HumanMan}, {5, ComputerMan}});
        match.CursorSquare = 33;
        platform::headless::PushExtendedKey(key);
        ASSERT_FALSE(RunHumanTurn());  // the script ends in the turn
        const auto [x, y] = PointOf(33);
        const int left = x - W / 2, top = y - H / 2;
        platform::Image shown, marked, plain;
        platform::GetImage(left, top, left + W, top + H, shown);
        display::MarkBoardSquare(33, session->View());
        platform::GetImage(left, top, left + W, top + H, marked);
        display::ShowBoardSquare(33, session->View());
        platform::GetImage(left, top, left + W, top + H, plain);
        ASSERT_NE(marked, plain);
        EXPECT_EQ(shown, marked);
    }
}

// F6 takes the moves back from the list at once, not at the next move.
TEST_F(HumanTurnTest, TakenBackMovesLeaveTheMoveListAtOnce) {
    match.Settings.ComputerStarts = true;
    SetPosition({{31, HumanMan}, {33, HumanMan}, {5, ComputerMan}});
    match.MoveNumber = 3;
    match.GameRecord[1][1] = {0, 19, 23};
    match.GameRecord[1][2] = {0, 32, 28};
    match.GameRecord[2][1] = {0, 14, 19};
    match.GameRecord[2][2] = {0, 37, 32};
    match.GameRecord[3][1] = {0, 10, 14};
    match.TakeBackBoards[0] = match.Board;
    match.TakeBackBoards[1] = match.Board;
    match.TakeBackRecordMarks[1] = RecordSlot(2, 2);
    match.TakeBackCount = 2;
    session->Turn.TakeBackDone = true;
    ShowMoveList(*session);
    auto lineLit = [&](int line) {
        int n = 0;
        const int y = 35 + 10 * (line - 1);
        for (int yy = y; yy < y + 8; ++yy)
            for (int x = 10 * W + 35; x < 10 * W + 160; ++x) n += platform::GetPixel(x, yy) != 0;
        return n;
    };
    ASSERT_GT(lineLit(3), 0);
    platform::headless::PushExtendedKey(keys::F6);
    ASSERT_FALSE(RunHumanTurn());
    ASSERT_EQ(match.GameRecord[3][1][1], 0);
    EXPECT_EQ(lineLit(3), 0);
    EXPECT_GT(lineLit(1), 0);
}

// The clear of the message line after an arrow, a function key that lets
// the entry go on, or the quit prompt dismissed keeps the square prompt.
TEST_F(HumanTurnTest, ThePromptStaysAfterAnArrowAFunctionKeyAndTheQuitPrompt) {
    const int y = (87 * H) / 8;
    auto prompt = [&] {
        std::vector<std::uint8_t> pixels;
        for (int yy = y; yy < y + 8; ++yy)
            for (int x = 0; x < 15 * 8; ++x) pixels.push_back(platform::GetPixel(x, yy) != 0);
        return pixels;
    };
    platform::OutTextXY(0, y, "A VOUS DE JOUER");
    const std::vector<std::uint8_t> written = prompt();
    ASSERT_NE(std::count(written.begin(), written.end(), 0), static_cast<long>(written.size()));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> extended;
        int plain;
    };
    for (const Case& c : {Case{"arrow", {keys::Left}, 0}, Case{"F3", {keys::F3}, 0},
                          Case{"F10 then a key", {keys::F10}, 'x'}}) {
        SCOPED_TRACE(c.what);
        match.Settings = game::GameSettings{};
        SetPosition({{31, HumanMan}, {33, HumanMan}, {5, ComputerMan}});
        for (std::uint8_t k : c.extended) platform::headless::PushExtendedKey(k);
        if (c.plain != 0) platform::headless::PushKey(static_cast<std::uint8_t>(c.plain));
        ASSERT_FALSE(RunHumanTurn());
        EXPECT_EQ(prompt(), written);
    }
}
