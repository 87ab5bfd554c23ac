// The draw rules in play: a saved king ending played to " PARTIE NULLE !" and
// the next game, the same without the rules, the counts through F6, and
// through F8 and F7.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/search.h"
#include "engine/settings.h"
#include "game/draws.h"
#include "game/main_loop.h"
#include "platform/headless.h"
#include "rules/draws.h"
#include "savedgames/savedgames.h"
#include "tests/human_support.h"

using namespace game;
using namespace humantest;
using rules::ComputerKing;
using rules::HumanKing;

namespace {

// A king each: the person's on 36, the computer's in its corner on 5.
rules::Board KingEach() {
    rules::Board b;
    rules::ClearBoard(b);
    b[36] = HumanKing;
    b[5] = ComputerKing;
    return b;
}

// A folder of the test's own as the current folder.
class TestFolder {
  public:
    TestFolder() {
        previous_ = std::filesystem::current_path();
        // The process in the name too: two runs of the suite may overlap.
        folder_ = std::filesystem::temp_directory_path() /
                  ("orvande-draws-" + std::to_string(::getpid()) + "-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    ~TestFolder() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path previous_, folder_;
};

void RunUntilScriptEnds(game::Session& session) {
    try {
        RunGame(session);
        FAIL() << "the loop of games returned";
    } catch (const platform::ScriptEnded&) {
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// A whole program run: the title, a game, F7 of a saved king ending, two
// moves each.

class DrawnGameRun : public HumanTest {
  protected:
    void SetUp() override {
        HumanTest::SetUp();
        session->ComputerObserver = &clockHook;
    }
    ThreeSecondIterations clockHook{*session};
};

TEST_F(DrawnGameRun, ASavedKingEndingEndsDrawnOnlyWithItsCountsAndTheRules) {
    struct Case {
        const char* name;
        int counted;  // half-moves of the ending the file counted already; 0: no counts
        bool rules;
        int drawnAt;  // the half-move from the file's position that draws; 0: none
    };
    const Case cases[] = {
        {"six counted: the computer's second move draws", 6, true, 4},
        {"seven counted: the person's second move draws", 7, true, 3},
        {"six counted, --no-draw-rules", 6, false, 0},
        {"no counts in the file", 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        // Each case a run of its own, from the seed's choices.
        session->Choices = {};
        session->options.DrawRules = c.rules;
        match.GameDrawn = false;
        platform::ClearTextLog();
        {
            // Level 2, move 30, the person to move, numbers inverted.
            std::ofstream out("fin.orv", std::ios::binary);
            const std::string board(KingEach().Text());
            out << board << "\r\n3\r\n18\r\n12\r\n3\r\n0\r\n30\r\n1\r\n00010100100\r\n*\r\n"
                << board << "\r\n";
            if (c.counted)
                out << "\r\n=\r\n"
                    << c.counted << ' ' << c.counted << " 1\r\n"
                    << board << " 0\r\n";
        }
        platform::headless::PushKey(' ');          // the title
        platform::headless::PushKey(keys::Enter);  // the setup screen; the computer opens
        platform::headless::PushExtendedKey(keys::F7);
        platform::headless::PushKey(keys::Enter);  // the only file
        // 51 - k: the loaded game numbers the squares inverted.
        for (const char* move : {"15\r4\r", "4\r15\r"}) platform::headless::PushText(move);
        platform::headless::PushKey(' ');  // the key after " PARTIE NULLE !"
        RunUntilScriptEnds(*session);

        EXPECT_EQ(CountText("COUP INTERDIT"), 0);
        EXPECT_EQ(CountText(" VOUS AVEZ GAGNE !") + CountText(" VOUS AVEZ PERDU ! "), 0);
        // The opening move of the first game, then those of the king ending.
        EXPECT_EQ(CountText("JE JOUE : "), c.drawnAt == 3 ? 2 : 3);
        const int y = (display::Layout.ScreenMaxY - H) / 2;
        if (c.drawnAt) {
            EXPECT_EQ(CountTextAt(" PARTIE NULLE !", y), 1);
            EXPECT_EQ(TextsAt(10 * W, y), std::vector<std::string>{" PARTIE NULLE !"});
            // The next game begins at once: its setup screen waits for a key.
            const auto after = LogFromLast(" PARTIE NULLE !");
            EXPECT_TRUE(std::any_of(after.begin(), after.end(),
                                    [](const auto& e) { return e.text == "NIVEAU :"; }));
            EXPECT_FALSE(std::any_of(after.begin(), after.end(),
                                     [](const auto& e) { return e.text == "A VOUS DE JOUER"; }));
            EXPECT_EQ(CountText("NIVEAU :"), 2);
            EXPECT_EQ(CountText("A VOUS DE JOUER"), 3);
        } else {
            EXPECT_EQ(CountText(" PARTIE NULLE !"), 0);
            EXPECT_EQ(match.GameOver, 0);
            EXPECT_EQ(match.GameDrawn, 0);
            // The game goes on: the person's third turn took the last key.
            EXPECT_EQ(CountText("A VOUS DE JOUER"), 4);
            EXPECT_EQ(CountText("NIVEAU :"), 1);
            EXPECT_EQ(match.Board[36], HumanKing);
            // Four half-moves more, all counted in the ending.
            EXPECT_EQ(match.Draws.endingMoves, c.counted + 4);
        }
    }
}

// ---------------------------------------------------------------------------
// Cycles of the king ending with the person to start, against the search.

class DrawCountsInPlay : public HumanTest {
  protected:
    void SetUp() override {
        HumanTest::SetUp();
        session->ComputerObserver = &clockHook;
        match.Settings.ComputerStarts = false;
        match.Settings.RandomFirstMove = false;
        match.MoveNumber = 0;
        match.ComputerMovesThisCycle = 0;
        match.Board = KingEach();
        match.StartDrawCounts(rules::HumanSide);
    }
    // The person's king goes between 36 and 47, edge squares no king can take
    // on; the only piece that could stand on 41 between them is the computer's
    // king, and then the same two squares make the capture of it.
    void PushKingShuttle() const {
        const bool onLeftEdge = match.Board[36] == HumanKing;
        TypeSquare(onLeftEdge ? 36 : 47);
        TypeSquare(onLeftEdge ? 47 : 36);
    }
    // The person's move of the first cycle and the computer's reply with the
    // person's second of the next: three half-moves.
    void PlayThreeHalfMoves(rules::DrawState& atSecondTurn, rules::Board& secondTurnBoard) {
        ASSERT_TRUE(RunCycle(*session, [this] { PushKingShuttle(); }));
        ASSERT_TRUE(RunCycle(*session, [&] {
            atSecondTurn = match.Draws;
            secondTurnBoard = match.Board;
            PushKingShuttle();
        }));
        ASSERT_EQ(match.Draws.endingMoves, 3);
    }

    ThreeSecondIterations clockHook{*session};
};

TEST_F(DrawCountsInPlay, TakeBackGivesTheCountsOfThePositionBack) {
    rules::DrawState atSecondTurn;
    rules::Board secondTurnBoard;
    PlayThreeHalfMoves(atSecondTurn, secondTurnBoard);
    ASSERT_EQ(atSecondTurn.endingMoves, 2);
    ASSERT_EQ(atSecondTurn.seenCount, 3);

    ASSERT_TRUE(RunCycle(*session, [&] {
        ASSERT_EQ(match.Draws.endingMoves, 4);
        platform::headless::PushExtendedKey(keys::F6);
        // The second move again, from the position it was played in.
        TypeSquare(47);
        TypeSquare(36);
    }));
    ASSERT_EQ(CountText("COUP INTERDIT"), 0);
    // The take-back put the counts of that position back, and the move
    // played again counts one half-move from them: not from the four after.
    EXPECT_EQ(match.TakeBackDraws[0], atSecondTurn);
    rules::DrawState expected = atSecondTurn;
    rules::RecordHalfMove(expected, secondTurnBoard, match.Board, rules::HumanSide);
    EXPECT_EQ(match.Draws, expected);
    EXPECT_EQ(match.Draws.endingMoves, 3);
    EXPECT_EQ(match.Draws.seenCount, 4);
}

TEST_F(DrawCountsInPlay, SavedInTheMiddleOfTheCountAndLoadedBackTheCountGoesOn) {
    TestFolder folder;
    rules::DrawState atSecondTurn;
    rules::Board secondTurnBoard;
    PlayThreeHalfMoves(atSecondTurn, secondTurnBoard);

    rules::DrawState saved;
    rules::Board savedBoard;
    ASSERT_TRUE(RunCycle(*session, [&] {
        saved = match.Draws;
        savedBoard = match.Board;
        platform::headless::PushExtendedKey(keys::F8);
        platform::headless::PushText("milieu");
        platform::headless::PushKey(keys::Enter);
        // F2, F3, F4 change how the game is shown and who started, not the counts.
        for (auto key : {keys::F2, keys::F3, keys::F4, keys::F3, keys::F4, keys::F2})
            platform::headless::PushExtendedKey(key);
        PushKingShuttle();
    }));
    ASSERT_EQ(saved.endingMoves, 4);
    ASSERT_EQ(match.Draws.endingMoves, 5);
    ASSERT_TRUE(std::filesystem::exists("milieu.orv"));

    // A cycle on, the file is loaded back in the person's turn, and the
    // person plays from the position it holds.
    ASSERT_TRUE(RunCycle(*session, [this] {
        platform::headless::PushExtendedKey(keys::F7);
        platform::headless::PushKey(keys::Enter);
        TypeSquare(36);
        TypeSquare(47);
    }));
    ASSERT_EQ(CountText("COUP INTERDIT"), 0);
    rules::DrawState expected = saved;
    rules::RecordHalfMove(expected, savedBoard, match.Board, rules::HumanSide);
    EXPECT_EQ(match.Draws, expected);
    EXPECT_EQ(match.TakeBackDraws[0], saved);
    // The take-back position before it gets its counts back from the
    // positions the file keeps.
    EXPECT_EQ(match.TakeBackBoards[1], secondTurnBoard);
    EXPECT_EQ(match.TakeBackDraws[1], atSecondTurn);

    EXPECT_EQ(match.Draws.endingMoves, 5);
}

TEST_F(DrawCountsInPlay, SwappingThePlayersStartsTheCountsAgain) {
    rules::DrawState atSecondTurn;
    rules::Board secondTurnBoard;
    PlayThreeHalfMoves(atSecondTurn, secondTurnBoard);
    EXPECT_FALSE(RunCycle(*session, [] { platform::headless::PushExtendedKey(keys::F5); }));
    EXPECT_EQ(match.Draws, rules::StartingDrawState(match.Board, rules::HumanSide));
}

// ---------------------------------------------------------------------------
// The program itself: the rules are on unless the option or the environment
// turns them off. The same script as above, then F8: only a game that went
// on saves, with its counts.

TEST(DrawRulesOption, TheOptionAndTheEnvironmentTurnTheRulesOff) {
    struct Case {
        const char* how;
        bool drawn;
    };
    const Case cases[] = {
        {"", true},
        {"ORVANDE_DRAW_RULES=1", true},
        {"--no-draw-rules", false},
        {"ORVANDE_DRAW_RULES=0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        TestFolder folder;
        const std::string board(KingEach().Text());
        {
            std::ofstream out("fin.orv", std::ios::binary);
            out << board << "\r\n3\r\n18\r\n12\r\n3\r\n0\r\n30\r\n1\r\n00010100100\r\n*\r\n"
                << board << "\r\n\r\n=\r\n6 6 1\r\n"
                << board << " 0\r\n";
        }
        {
            std::ofstream script("jeu.script");
            script << "key Space\nkey Enter\nkey F7\nkey Enter\n"
                      "text 15\nkey Enter\ntext 4\nkey Enter\n"
                      "text 4\nkey Enter\ntext 15\nkey Enter\n"
                      "key Space\nkey F8\ntext apres\nkey Enter\n";
        }
        const std::string how = c.how;
        const bool option = how.starts_with("--");
        const std::string command = "env -u ORVANDE_DRAW_RULES -u ORVANDE_FOLDER " +
                                    (option ? "" : how + " ") + ORVANDE_BINARY +
                                    " --headless --script jeu.script " + (option ? how : "") +
                                    " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        EXPECT_EQ(std::filesystem::exists("apres.orv"), !c.drawn);
        if (!c.drawn) {
            std::ifstream in("apres.orv", std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), {});
            // Four half-moves on from six: ten in the ending, five positions.
            EXPECT_NE(text.find("\r\n\r\n=\r\n10 10 5\r\n"), std::string::npos) << text;
        }
    }
}

// ---------------------------------------------------------------------------
// A new game counts from the position play starts from: a position set up in
// the editor, nothing of the game before.

TEST_F(DrawnGameRun, AnEditedPositionStartsTheCountsWhateverTheGameBeforeLeft) {
    rules::Board edited;
    rules::ClearBoard(edited);
    edited[1] = ComputerKing;
    edited[50] = HumanKing;
    // Counts of a game before that end on the same position, far on.
    match.Draws = rules::StartingDrawState(edited, rules::ComputerSide);
    match.Draws.kingMoves = 40;

    platform::headless::PushKey(' ');          // the title
    platform::headless::PushKey('P');          // problem mode
    platform::headless::PushKey(keys::Enter);  // the editor opens on an empty board
    // Space on square 1 twice: the computer's king. A click on square 50,
    // drawn turned at the top left, and space three times (on its crowning
    // row the computer's man is passed over): the person's king.
    platform::headless::PushKey(keys::Space);
    platform::headless::PushKey(keys::Space);
    const int row = 9 - rules::RowOfSquare[50], column = 9 - rules::ColumnOfSquare[50];
    platform::headless::PushClick(column * W + W / 2, row * H + H / 2);
    for (int i = 0; i < 3; ++i) platform::headless::PushKey(keys::Space);
    platform::headless::PushKey(keys::Enter);  // play; the computer starts
    RunUntilScriptEnds(*session);
    ASSERT_EQ(CountText("JE JOUE : "), 1);
    // The edited position with the computer to move, then its king's move.
    const rules::DrawState& d = match.Draws;
    ASSERT_EQ(d.seenCount, 2);
    EXPECT_EQ(d.seen[0], (rules::SeenPosition{edited, rules::ComputerSide}));
    EXPECT_EQ(d.seen[1], (rules::SeenPosition{match.Board, rules::HumanSide}));
    EXPECT_EQ(d.kingMoves, 1);
    EXPECT_EQ(d.endingMoves, 1);
}

// ---------------------------------------------------------------------------
// The move that completes a count but leaves the other side without a move
// wins: the game ends as it would without the counts.

class DrawOrBlock : public HumanTest {
  protected:
    void TearDown() override {
        platform::headless::Reset();
        HumanTest::TearDown();
    }
};

TEST_F(DrawOrBlock, TheFifthMoveDrawsUnlessItLeavesTheLoneKingNoMove) {
    struct Case {
        const char* name;
        int man;  // the person's man; on 41 it shuts the lone king in its corner
        bool drawn;
    };
    for (Case c : {Case{"the lone king can still move", 36, true},
                   Case{"the lone king is shut in", 41, false}}) {
        SCOPED_TRACE(c.name);
        SetPosition({{28, HumanKing}, {c.man, rules::HumanMan}, {46, ComputerKing}});
        // Nine half-moves of the five-move ending played: the person's fifth move ends it.
        match.Draws = rules::StartingDrawState(match.Board, rules::HumanSide);
        match.Draws.kingMoves = match.Draws.endingMoves = 9;
        match.GameOver = match.GameDrawn = false;
        platform::ClearTextLog();
        TypeSquare(28);
        TypeSquare(37);
        if (c.drawn) platform::headless::PushKey(' ');  // for " PARTIE NULLE !"
        // No key is read after the move that wins.
        ASSERT_TRUE(RunHumanTurn());
        ASSERT_EQ(match.Board[37], HumanKing);
        EXPECT_EQ(match.Draws.endingMoves, 10);
        EXPECT_EQ(CountText(" PARTIE NULLE !"), c.drawn ? 1 : 0);
        EXPECT_EQ(match.GameDrawn, c.drawn ? 1 : 0);
        EXPECT_EQ(match.GameOver, c.drawn ? 1 : 0);
        if (!c.drawn) {
            // The next cycle: the computer has no move and has lost.
            match.ComputerMovesThisCycle = 1;
            EXPECT_FALSE(
                RunCycle(*session, [] {}));  // the person's turn after it waits for a square
            EXPECT_EQ(CountText(" VOUS AVEZ GAGNE !"), 1);
        }
    }
}

// ---------------------------------------------------------------------------
// The end of a drawn game names the rule that drew it, under the result;
// the prompt and the path last entered go, and a line says that a key goes
// on.

class DrawnGameEnd : public HumanTest {};

TEST_F(DrawnGameEnd, TheRuleThatDrewTheGameIsNamedAndAKeyGoesOn) {
    using rules::HumanMan;
    struct Case {
        const char* reason;
        std::initializer_list<std::pair<int, char>> pieces;
        int kingMoves, endingMoves;
        bool repeated;
    };
    const Case cases[] = {
        {"(répétition)",
         {{28, HumanKing}, {30, HumanKing}, {3, ComputerKing}, {5, ComputerKing}},
         4,
         0,
         true},
        {"(25 coups de dames)",
         {{28, HumanKing}, {30, HumanKing}, {3, ComputerKing}, {5, ComputerKing}},
         50,
         0,
         false},
        {"(16 coups)",
         {{28, HumanKing}, {30, HumanKing}, {32, HumanKing}, {5, ComputerKing}},
         32,
         32,
         false},
        {"(5 coups)", {{28, HumanKing}, {36, HumanMan}, {46, ComputerKing}}, 10, 10, false},
    };
    const int y = (display::Layout.ScreenMaxY - H) / 2;
    const int entryY = (45 * H) / 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        SetPosition(c.pieces);
        rules::DrawState& d = match.Draws;
        d = rules::StartingDrawState(match.Board, rules::ComputerSide);
        d.kingMoves = static_cast<std::uint8_t>(c.kingMoves);
        d.endingMoves = static_cast<std::uint8_t>(c.endingMoves);
        if (c.repeated) {
            rules::Board other = match.Board;
            std::swap(other[28], other[23]);
            d.seenCount = 5;
            for (int i = 0; i < 5; ++i)
                d.seen[i] = i % 2 == 0 ? rules::SeenPosition{match.Board, rules::ComputerSide}
                                       : rules::SeenPosition{other, rules::HumanSide};
        }
        ASSERT_NE(rules::Drawn(d), rules::DrawReason::None);
        match.GameOver = match.GameDrawn = false;
        platform::OutTextXY(0, (87 * H) / 8, "A VOUS DE JOUER");
        platform::OutTextXY(0, entryY, "- 19 - 30");
        platform::ClearTextLog();
        platform::headless::PushKey('x');
        ASSERT_TRUE(EndIfDrawn(*session, rules::HumanSide));
        EXPECT_EQ(session->KeyCode, 'x');
        EXPECT_EQ(match.GameDrawn, 1);
        EXPECT_EQ(TextsAt(10 * W, y), std::vector<std::string>{" PARTIE NULLE !"});
        EXPECT_EQ(TextsAt(10 * W + 8, y + 10), std::vector<std::string>{c.reason});
        EXPECT_EQ(TextsAt(0, (87 * H) / 8),
                  std::vector<std::string>{"Une touche : partie suivante"});
        int lit = 0;
        for (int yy = entryY; yy < entryY + 8; ++yy)
            for (int x = 0; x < 10 * W; ++x) lit += platform::GetPixel(x, yy) != 0;
        EXPECT_EQ(lit, 0) << "the path entered stays";
    }
}
