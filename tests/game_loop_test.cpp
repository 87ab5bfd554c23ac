#include "engine/settings.h"
#include "game/main_loop.h"
#include "platform/headless.h"
#include "rules/stack.h"
#include "tests/game_flow_fixture.h"

using namespace game;
using namespace rules;
namespace keys = platform::keys;

namespace {

// Runs the program until the script runs dry.
void RunUntilScriptEnds() {
    try {
        RunGame();
        FAIL() << "the loop of games returned";
    } catch (const platform::ScriptEnded&) {
    }
}

// Leaves traces of an earlier game in every piece of per-game state.
void DirtyTheGameState() {
    game::Settings.GameMode = 0;
    game::Settings.ComputerAtBottom = 1;
    game::Settings.NumbersInverted = 0;
    game::Settings.ShowThinking = 1;
    game::Settings.PositionPrepared = 1;
    game::Settings.GameLoaded = 1;
    game::Game.GameOver = 1;
    game::Game.MoveNumber = 40;
    game::Game.CursorSquare = 7;
    game::Game.GameRecord[1][2] = {0, 12, 17};
    game::Game.GameRecord[40][1] = {0, 31, 27};
    game::Game.TakeBackCount = 6;
    SetOpeningPosition(game::Game.TakeBackBoards[5]);
    game::Game.HumanClock = game::Game.HumanTimeBefore = 300;
    game::Game.ComputerClock = game::Game.ComputerTimeBefore = 200;
    engine::Settings.StartDepth = 6;
    engine::Settings.LevelTimeBudget = 90;
    engine::Settings.MaxQuietLevels = 2;
}

int Count(const Board& b, PieceCode piece) {
    int n = 0;
    for (int s = 1; s <= 50; ++s) n += b[s] == piece;
    return n;
}

}  // namespace

class GameLoopTest : public GameFlowTest {};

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
    EXPECT_EQ(game::Settings.GameMode, 1);
    EXPECT_EQ(game::Settings.ShowThinking, 0);
    EXPECT_EQ(game::Settings.ComputerAtBottom, 0);
    EXPECT_EQ(game::Settings.NumbersInverted, 1);
    EXPECT_EQ(game::Game.GameOver, 0);
    EXPECT_EQ(game::Game.MoveNumber, 1);
    EXPECT_EQ(engine::Settings.StartDepth, 3);
    EXPECT_EQ(engine::Settings.LevelTimeBudget, 15);
    EXPECT_EQ(engine::Settings.MaxQuietLevels, 19);
    EXPECT_EQ(game::Game.ComputerClock, 0);
    EXPECT_EQ(game::Game.HumanClock, 0);

    // One computer move from the opening, drawn at random.
    const Board& b = rules::Stack.BoardStack[0];
    EXPECT_EQ(Count(b, ComputerMan), 20);
    EXPECT_EQ(Count(b, HumanMan), 20);
    int moved = 0;
    for (int s = 16; s <= 20; ++s) moved += b[s] == EmptySquare;
    EXPECT_EQ(moved, 1);
    for (int n = 1; n <= RecordedMoves; ++n)
        for (int h = 1; h <= 2; ++h)
            if (n != 1 || h != 1) {
                EXPECT_EQ(game::Game.GameRecord[n][h][1], 0) << n << " " << h;
            }
    EXPECT_GE(game::Game.GameRecord[1][1][1], 31);
    EXPECT_LE(game::Game.GameRecord[1][1][1], 35);
    // The person's turn has begun: at most its own position saved for take-back.
    EXPECT_LE(game::Game.TakeBackCount, 1);
    for (int k = 1; k < TakeBackEntries; ++k)
        EXPECT_EQ(Count(game::Game.TakeBackBoards[k], EmptySquare), 50) << k;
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
// from the defaults.
TEST_F(GameLoopTest, ComputerWithoutMoveEndsTheGameAndTheNextStartsFresh) {
    platform::headless::PushKey(' ');          // the title screen
    platform::headless::PushKey('P');          // problem mode
    platform::headless::PushKey(keys::Enter);  // leaves the setup screen
    platform::headless::PushKey(keys::Enter);  // the empty position is validated
    platform::headless::PushKey('a');          // after " VOUS AVEZ GAGNE !"
    platform::headless::PushKey(keys::Enter);  // the next game's setup screen
    RunUntilScriptEnds();

    EXPECT_EQ(CountText(" VOUS AVEZ GAGNE !"), 1);
    // The person cannot move either, but the game is over: only the result
    // that holds is shown, not the other written over it.
    EXPECT_EQ(CountText(" VOUS AVEZ PERDU ! "), 0);
    EXPECT_EQ(CountText("JE JOUE : "), 1) << "the second game's first move";
    EXPECT_EQ(game::Settings.GameMode, 1);
    EXPECT_EQ(game::Settings.PositionPrepared, 0);
    EXPECT_EQ(game::Settings.ComputerAtBottom, 0);
    EXPECT_EQ(game::Settings.NumbersInverted, 1);
    EXPECT_EQ(game::Game.GameOver, 0);
    EXPECT_EQ(game::Game.MoveNumber, 1);
    EXPECT_EQ(Count(rules::Stack.BoardStack[0], ComputerMan), 20);
    EXPECT_EQ(Count(rules::Stack.BoardStack[0], HumanMan), 20);
    EXPECT_EQ(game::Game.ComputerClock, 0);
    EXPECT_EQ(game::Game.HumanClock, 0);
    EXPECT_LE(game::Game.TakeBackCount, 1);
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

    EXPECT_EQ(game::Game.MoveNumber, 2);
    EXPECT_EQ(CountText("JE JOUE : "), 2);
    EXPECT_EQ(TextsAt(10 * W + 5, 11 * H - 10).empty(), false) << "the second move was searched";
    EXPECT_NE(game::Game.GameRecord[1][1][1], 0);
    EXPECT_EQ(game::Game.GameRecord[1][2][1], 20);
    EXPECT_EQ(game::Game.GameRecord[1][2][2], 25);
    EXPECT_NE(game::Game.GameRecord[2][1][1], 0);
    EXPECT_EQ(game::Game.GameRecord[2][2][1], 0);
    EXPECT_EQ(rules::Stack.BoardStack[0][26], HumanMan);
    EXPECT_EQ(Count(rules::Stack.BoardStack[0], ComputerMan) +
                  Count(rules::Stack.BoardStack[0], ComputerKing),
              20);
}

TEST_F(GameLoopTest, EveryCycleStartsFromEmptyMoveLists) {
    game::Settings = game::GameSettings{};
    for (auto& board : rules::Stack.BoardStack) ClearBoard(board);
    rules::Stack.BoardStack[0][45] = HumanMan;  // the computer has no piece: no move
    for (int p = 0; p <= 20; ++p) rules::Stack.PlyMoveLists[p][7][3] = 9;
    rules::Stack.PlyMoveLists[21][7][3] = 9;
    game::Game.MoveNumber = 4;
    game::Game.GameOver = 0;
    game::Game.ComputerMovesThisCycle = 1;
    EXPECT_THROW(PlayCycle(), platform::ScriptEnded);  // waits after " VOUS AVEZ GAGNE !"
    for (int p = 0; p <= 20; ++p) EXPECT_EQ(rules::Stack.PlyMoveLists[p][7][3], 0) << p;
    EXPECT_EQ(game::Game.MoveNumber, 5);
    EXPECT_EQ(game::Game.GameOver, 1);
}

TEST_F(GameLoopTest, MoveNumberStopsAtItsLargestValue) {
    game::Settings = game::GameSettings{};
    for (auto& board : rules::Stack.BoardStack) ClearBoard(board);
    rules::Stack.BoardStack[0][45] = HumanMan;
    game::Game.MoveNumber = 255;
    game::Game.ComputerMovesThisCycle = 1;
    EXPECT_THROW(PlayCycle(), platform::ScriptEnded);
    EXPECT_EQ(game::Game.MoveNumber, 255);
}
