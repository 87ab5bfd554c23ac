// Start-up and the endless loop of games and cycles.
#include <cstdio>

#include "display/display.h"
#include "engine/settings.h"
#include "game/game.h"
#include "game/main_loop.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/random.h"

namespace game {

using namespace display;
using namespace rules;

namespace {

void ClearArea(int x1, int y1, int x2, int y2, const platform::FillPattern& pattern) {
    platform::SetFillPattern(pattern, 0);
    platform::Bar(x1, y1, x2, y2);
}

// The move number stops at its largest value instead of wrapping to 0, where
// the record and the opening rules of the search would start again.
void NextMoveNumber() {
    if (MoveNumber < 255) ++MoveNumber;
}

}  // namespace

// Steps 1 to 10 of a new game; returns when the cycles may run.
void BeginGame() {
    const int W = CellWidth, H = CellHeight;
    DrawBoardBackground(GraphMode, CellWidth, CellHeight);
    for (int s = 1; s <= 50; ++s) PaintSquare("0", RowOfSquare[s], ColumnOfSquare[s]);
    ClearArea(0, 10 * H + 2, 14 * W, 12 * H, StripePattern);

    StartNewGame();
    ComputerMovesThisCycle = ComputerStarts;
    for (int s = 1; s <= 50; ++s) {
        const char code[2] = {BoardStack[0][s], 0};
        ShowSquare(code, RowOfSquare[s], ColumnOfSquare[s]);
    }
    ClearArea(10 * W + 2, 0, 14 * W, 12 * H, StripePattern);
    ClearArea(0, (21 * H) / 2 + 2, 14 * W, ScreenMaxY, StripePattern);
    if (!PositionPrepared)
        DrawSquareNumbers(ComputerAtBottom, NumbersInverted, static_cast<std::uint8_t>(W),
                          static_cast<std::uint8_t>(H), GraphMode);

    EmptyMoveList = MoveList{};
    for (auto& move : GameRecord)
        for (auto& half : move) half.fill(0);
    GameOver = 0;
    MoveNumber = 0;
    CursorSquare = 33;
    engine::MaxQuietLevels = 19;
    engine::WideThresholdSaved = engine::WideThreshold;
    for (auto& board : TakeBackBoards) ClearBoard(board);
    TakeBackCount = 0;
    HumanTimeBefore = ComputerTimeBefore = ComputerClock = HumanClock = 0;

    ClearArea(10 * W + 3, 0, ScreenMaxX, ScreenMaxY, StripePattern);
    platform::Rectangle(10 * W + 3, 0, ScreenMaxX - 1, 10 * H + 1);

    MouseX = static_cast<std::int16_t>(5 * W);
    MouseY = static_cast<std::int16_t>(5 * H);
    MouseButtons = 0;
    MouseMoveTo(MouseX, MouseY);
    MouseShow();
}

void PlayCycle() {
    for (int p = 0; p <= 20; ++p) PlyMoveLists[p] = EmptyMoveList;
    Ply = 0;
    if (ComputerStarts) NextMoveNumber();
    GenerateMoves(ComputerSide);
    HumanPasses = 0;
    if (ComputerMovesThisCycle) PlayComputerTurn();
    ComputerMovesThisCycle = 1;
    GenerateHumanCaptures();
    if (!ComputerStarts) NextMoveNumber();
    PlayHumanTurn();
}

bool StartGraphics() {
    int driver = platform::Detect, mode = 0;
    platform::InitGraph(driver, mode, "");
    if (platform::GraphResult() == platform::GrOk) platform::DetectGraph(driver, mode);
    if (platform::GraphResult() != platform::GrOk) return false;
    switch (driver) {
        case platform::MCGA: mode = 5; break;
        case platform::EGA:
        case platform::EGA64: mode = 1; break;
        case platform::HercMono: mode = 0; break;
        case platform::VGA: mode = 2; break;
        default: break;
    }
    GraphDriver = static_cast<std::int16_t>(driver);
    GraphMode = static_cast<std::int16_t>(mode);
    ScreenMaxX = static_cast<std::int16_t>(platform::GetMaxX());
    ScreenMaxY = static_cast<std::int16_t>(platform::GetMaxY());
    SetSchemeColours(GraphMode);
    if (GraphDriver == platform::CGA) {
        // The four-colour mode; the limits are 320 and 200, not 319 and 199.
        ScreenMaxX = 320;
        ScreenMaxY = 200;
        platform::SetGraphMode(2);
    }
    MouseSetRange(ScreenMaxX, ScreenMaxY);
    CellWidth = static_cast<std::int16_t>((ScreenMaxX - 100) / 12);
    CellHeight = static_cast<std::int16_t>((ScreenMaxY * 10) / 115);
    return true;
}

int RunGame() {
    const platform::ClockTime now = platform::GetTime();
    platform::Randomize(now.hour * 3600u + now.minute * 60u + now.second);
    platform::ClrScr();

    if (!StartGraphics()) {
        std::fprintf(stderr, "orvande: graphics cannot start: %s\n",
                     platform::GraphErrorText().c_str());
        return 1;
    }
    TitleScreen(CellWidth, CellHeight, ScreenMaxX, ScreenMaxY, GraphMode);
    platform::SetFillPattern(SolidPattern, 0);
    platform::Bar(0, 0, ScreenMaxX, ScreenMaxY);

    for (;;) {
        BeginGame();
        while (!GameOver) PlayCycle();
    }
}

}  // namespace game
