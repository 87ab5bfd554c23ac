#include "engine/engine.h"
#include "engine/settings.h"
#include "game/main_loop.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "rules/stack.h"
#include "tests/game_flow_fixture.h"

using namespace game;
using namespace rules;
namespace keys = platform::keys;

namespace {

int Count(const Board& b, PieceCode piece) {
    int n = 0;
    for (int s = 1; s <= 50; ++s) n += b[s] == piece;
    return n;
}

}  // namespace

class GameLoopTest : public GameFlowTest {
  protected:
    // Runs the program until the script runs dry.
    void RunUntilScriptEnds() {
        try {
            RunGame(*session);
            FAIL() << "the loop of games returned";
        } catch (const platform::ScriptEnded&) {
        }
    }

    // Leaves traces of an earlier game in every piece of per-game state.
    void DirtyTheGameState() {
        match.Settings.GameMode = false;
        match.Settings.ComputerAtBottom = true;
        match.Settings.NumbersInverted = false;
        match.Settings.ShowThinking = true;
        match.Settings.PositionPrepared = true;
        match.Settings.GameLoaded = true;
        match.GameOver = true;
        match.MoveNumber = 40;
        match.CursorSquare = 7;
        match.GameRecord[1][2] = {0, 12, 17};
        match.GameRecord[40][1] = {0, 31, 27};
        match.TakeBackCount = 6;
        SetOpeningPosition(match.TakeBackBoards[5]);
        match.HumanClock = match.HumanTimeBefore = 300;
        match.ComputerClock = match.ComputerTimeBefore = 200;
        search.StartDepth = 6;
        search.LevelTimeBudget = 90;
        search.MaxQuietLevels = 2;
    }
};

// The title, the setup screen, Enter, and the computer opens the game.
TEST_F(GameLoopTest, EnterAtOnceAndTheComputerOpens) {
    DirtyTheGameState();
    platform::headless::PushKey(' ');  // the title screen
    platform::headless::PushKey(keys::Enter);
    RunUntilScriptEnds();

    EXPECT_EQ(CountText("ORVANDE"), 1) << "the title";
    EXPECT_GE(CountText("ORVAND"), 1) << "the panel's label";
    EXPECT_EQ(CountText("NIVEAU :"), 1);
    EXPECT_EQ(CountText("JE JOUE : "), 1);
    EXPECT_EQ(match.Settings.GameMode, 1);
    EXPECT_EQ(match.Settings.ShowThinking, 0);
    EXPECT_EQ(match.Settings.ComputerAtBottom, 0);
    EXPECT_EQ(match.Settings.NumbersInverted, 1);
    EXPECT_EQ(match.GameOver, 0);
    EXPECT_EQ(match.MoveNumber, 1);
    EXPECT_EQ(search.StartDepth, 3);
    EXPECT_EQ(search.LevelTimeBudget, 15);
    EXPECT_EQ(search.MaxQuietLevels, 19);
    EXPECT_EQ(match.ComputerClock, 0);
    EXPECT_EQ(match.HumanClock, 0);

    // One computer move from the opening, drawn at random.
    const Board& b = match.Board;
    EXPECT_EQ(Count(b, ComputerMan), 20);
    EXPECT_EQ(Count(b, HumanMan), 20);
    int moved = 0;
    for (int s = 16; s <= 20; ++s) moved += b[s] == EmptySquare;
    EXPECT_EQ(moved, 1);
    for (int n = 1; n <= RecordedMoves; ++n)
        for (int h = 1; h <= 2; ++h)
            if (n != 1 || h != 1) {
                EXPECT_EQ(match.GameRecord[n][h][1], 0) << n << " " << h;
            }
    EXPECT_GE(match.GameRecord[1][1][1], 31);
    EXPECT_LE(match.GameRecord[1][1][1], 35);
    // The person's turn has begun: at most its own position saved for take-back.
    EXPECT_LE(match.TakeBackCount, 1);
    for (int k = 1; k < TakeBackEntries; ++k)
        EXPECT_EQ(Count(match.TakeBackBoards[k], EmptySquare), 50) << k;
    // The board is on the screen: the men of both sides at their places.
    platform::Image square(display::Drawing.SquareImageSize, 0);
    platform::GetImage(ColumnOfSquare[1] * W, RowOfSquare[1] * H, (ColumnOfSquare[1] + 1) * W,
                       (RowOfSquare[1] + 1) * H, square);
    EXPECT_EQ(square, display::Drawing.SquareImages[2]);
    platform::GetImage(ColumnOfSquare[50] * W, RowOfSquare[50] * H, (ColumnOfSquare[50] + 1) * W,
                       (RowOfSquare[50] + 1) * H, square);
    EXPECT_EQ(square, display::Drawing.SquareImages[1]);
}

// A game in which the computer cannot move ends, and the next one starts
// afresh from the choices the last one came to. In the editor (the board
// turned) the person's man on 32 and the computer's on 27, the person to
// begin: 32x21, shown 19, takes the computer's last piece.
TEST_F(GameLoopTest, ComputerWithoutMoveEndsTheGameAndTheNextStartsFresh) {
    const auto click = [this](int s) {
        const int row = 9 - rules::RowOfSquare[s], column = 9 - rules::ColumnOfSquare[s];
        platform::headless::PushClick(column * W + W / 2, row * H + H / 2);
    };
    platform::headless::PushKey(' ');          // the title screen
    platform::headless::PushKey('P');          // problem mode
    platform::headless::PushKey(keys::Enter);  // leaves the setup screen
    click(32);
    platform::headless::PushText("   ");
    click(27);
    platform::headless::PushKey(' ');
    platform::headless::PushExtendedKey(keys::F2);
    platform::headless::PushKey(keys::Enter);  // the position is validated
    platform::headless::PushText("19\r");
    platform::headless::PushKey('a');  // after " VOUS AVEZ GAGNE !"
    // The next game's setup screen starts in problem mode with the person to
    // start: back to the game mode and the computer starting.
    platform::headless::PushKey('J');
    platform::headless::PushKey('T');
    platform::headless::PushKey(keys::Enter);
    RunUntilScriptEnds();

    EXPECT_EQ(CountText(" VOUS AVEZ GAGNE !"), 1);
    // The person cannot move either, but the game is over: only the result
    // that holds is shown, not the other written over it.
    EXPECT_EQ(CountText(" VOUS AVEZ PERDU ! "), 0);
    EXPECT_EQ(CountText("JE JOUE : "), 1) << "the second game's first move";
    EXPECT_EQ(match.Settings.GameMode, 1);
    EXPECT_EQ(match.Settings.PositionPrepared, 0);
    // The orientation the editor gave is kept; T gave the numbers back.
    EXPECT_EQ(match.Settings.ComputerAtBottom, 1);
    EXPECT_EQ(match.Settings.NumbersInverted, 1);
    EXPECT_EQ(match.GameOver, 0);
    EXPECT_EQ(match.MoveNumber, 1);
    EXPECT_EQ(Count(match.Board, ComputerMan), 20);
    EXPECT_EQ(Count(match.Board, HumanMan), 20);
    EXPECT_EQ(match.ComputerClock, 0);
    EXPECT_EQ(match.HumanClock, 0);
    EXPECT_LE(match.TakeBackCount, 1);
}

// The computer opens under move 1, the person's reply is the second half of
// move 1, and the computer's second move is searched and numbered 2.
TEST_F(GameLoopTest, MovesAreNumberedFromTheSideThatStarted) {
    platform::headless::PushKey(' ');
    platform::headless::PushKey(keys::Enter);
    // Internal 31 to 26, shown as 20 and 25: after any opening move it leaves
    // the computer no capture, so its reply is chosen among many.
    platform::headless::PushText("20\r25\r");
    RunUntilScriptEnds();

    EXPECT_EQ(match.MoveNumber, 2);
    EXPECT_EQ(CountText("JE JOUE : "), 2);
    EXPECT_EQ(TextsAt(10 * W + 5, 11 * H - 10).empty(), false) << "the second move was searched";
    EXPECT_NE(match.GameRecord[1][1][1], 0);
    EXPECT_EQ(match.GameRecord[1][2][1], 20);
    EXPECT_EQ(match.GameRecord[1][2][2], 25);
    EXPECT_NE(match.GameRecord[2][1][1], 0);
    EXPECT_EQ(match.GameRecord[2][2][1], 0);
    EXPECT_EQ(match.Board[26], HumanMan);
    EXPECT_EQ(Count(match.Board, ComputerMan) + Count(match.Board, ComputerKing), 20);
}

// The computer's search in each cycle starts from empty move lists, whatever
// an earlier search left in them.
TEST_F(GameLoopTest, EveryCycleStartsFromEmptyMoveLists) {
    const rules::SearchStack& stack = session->engine.Classic().Stack;
    const auto recordsLeft = [&] {
        int n = 0;
        for (int p = 0; p <= 20; ++p)
            for (const MoveRecord& record : stack.PlyMoveLists[p]) n += record != MoveRecord{};
        return n;
    };
    // A search of the opening fills the lists of many plies.
    Board opening;
    SetOpeningPosition(opening);
    engine::Limits limits;
    limits.level = 1;
    session->engine.Think({opening, game::Computer}, limits);
    ASSERT_GT(recordsLeft(), 0);

    match.Board[45] = HumanMan;  // the computer has no piece: no move
    // Past the game's first move: the computer's moves are searched.
    match.Settings.RandomFirstMove = false;
    match.MoveNumber = 4;
    match.GameOver = false;
    match.ComputerMovesThisCycle = 1;
    EXPECT_THROW(PlayCycle(*session), platform::ScriptEnded);  // waits after " VOUS AVEZ GAGNE !"
    EXPECT_EQ(recordsLeft(), 0);
    EXPECT_EQ(match.MoveNumber, 5);
    EXPECT_EQ(match.GameOver, 1);
}

TEST_F(GameLoopTest, MoveNumberStopsAtItsLargestValue) {
    match.Board[45] = HumanMan;
    match.MoveNumber = 255;
    match.ComputerMovesThisCycle = 1;
    EXPECT_THROW(PlayCycle(*session), platform::ScriptEnded);
    EXPECT_EQ(match.MoveNumber, 255);
}
