// Start-up and the endless loop of games and cycles.
#include "game/main_loop.h"

#include <cstdio>

#include "display/display.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/choices.h"
#include "game/computer_turn.h"
#include "game/human_turn.h"
#include "game/panels.h"
#include "game/saved_games.h"
#include "game/setup.h"
#include "platform/backend.h"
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
void NextMoveNumber(Match& m) {
    if (m.MoveNumber < 255) ++m.MoveNumber;
}

}  // namespace

// Steps 1 to 10 of a new game; returns when the cycles may run.
void BeginGame(Session& session) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    display::DrawBoardBackground();
    for (int s = 1; s <= 50; ++s) PaintSquare("0", RowOfSquare[s], ColumnOfSquare[s]);
    ClearArea(0, 10 * H + 2, 14 * W, 12 * H, StripePattern);

    // A new match; counts a file loaded during the set-up brought are kept if
    // they end on the position play starts from.
    StartNewGame(session);
    Match& m = session.match;
    // Left through the editor's quit prompt: the next game starts over.
    if (m.GameOver) return;
    BeginPlay(session);
    // What was chosen is kept at once: a page may be left without a word.
    KeepChoices(session);
    for (int s = 1; s <= 50; ++s) {
        const char code[2] = {m.Board[s], 0};
        display::ShowSquare(code, RowOfSquare[s], ColumnOfSquare[s], session.View());
    }
    ClearArea(10 * W + 2, 0, 14 * W, 12 * H, StripePattern);
    ClearArea(0, (21 * H) / 2 + 2, 14 * W, display::Layout.ScreenMaxY, StripePattern);
    if (!m.Settings.PositionPrepared) display::DrawSquareNumbers(session.View());

    ClearArea(10 * W + 3, 0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY, StripePattern);
    display::DrawFrame(10 * W + 3, 0, display::Layout.ScreenMaxX - 1, 10 * H + 1);
    // The players are named from the start, whether a move list follows or
    // not, and the level in force beside them.
    DrawSideLabels(m.Settings.ComputerAtBottom);
    ShowPlayLevel(session);

    display::Mouse.MouseX = static_cast<std::int16_t>(5 * W);
    display::Mouse.MouseY = static_cast<std::int16_t>(5 * H);
    display::Mouse.MouseButtons = 0;
    MouseMoveTo(display::Mouse.MouseX, display::Mouse.MouseY);
    MouseShow();
}

void PlayCycle(Session& session) {
    Match& m = session.match;
    if (m.Settings.ComputerStarts) NextMoveNumber(m);
    m.HumanPasses = false;
    if (m.ComputerMovesThisCycle) PlayComputerTurn(session);
    // A draw ends the game at once, as the person's defeat does.
    if (m.GameDrawn) return;
    m.ComputerMovesThisCycle = true;
    // The game ended in the computer's turn: the person has no turn to lose.
    if (m.GameOver) return;
    if (!m.Settings.ComputerStarts && !session.Turn.TakenUp) NextMoveNumber(m);
    PlayHumanTurn(session);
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
    display::Layout.GraphDriver = static_cast<std::int16_t>(driver);
    display::Layout.GraphMode = static_cast<std::int16_t>(mode);
    display::Layout.ScreenMaxX = static_cast<std::int16_t>(platform::GetMaxX());
    display::Layout.ScreenMaxY = static_cast<std::int16_t>(platform::GetMaxY());
    SetSchemeColours(display::Layout.GraphMode);
    if (display::Layout.GraphDriver == platform::CGA) {
        // The four-colour mode; the limits are 320 and 200, not 319 and 199.
        display::Layout.ScreenMaxX = 320;
        display::Layout.ScreenMaxY = 200;
        platform::SetGraphMode(2);
    }
    MouseSetRange(display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
    display::Layout.CellWidth = static_cast<std::int16_t>((display::Layout.ScreenMaxX - 100) / 12);
    display::Layout.CellHeight = static_cast<std::int16_t>((display::Layout.ScreenMaxY * 10) / 115);
    return true;
}

int RunGame(Session& session) {
    const platform::ClockTime now = platform::GetTime();
    platform::Randomize(now.hour * 3600u + now.minute * 60u + now.second);
    platform::ClrScr();

    if (!StartGraphics()) {
        std::fprintf(stderr, "orvande: graphics cannot start: %s\n",
                     platform::GraphErrorText().c_str());
        return 1;
    }
    display::TitleScreen();
    platform::SetFillPattern(SolidPattern, 0);
    platform::Bar(0, 0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);

    try {
        for (;;) {
            BeginGame(session);
            while (!session.match.GameOver) PlayCycle(session);
            // The next game's set-up starts from what this one came to.
            KeepChoices(session);
        }
    } catch (const platform::ProgramExit&) {
        // The window closed in the middle of a game: the game goes to the
        // games file as if left with F10 (nothing when it was already written).
        FinishGame(session, Outcome::Unfinished);
        KeepChoices(session);
        throw;
    } catch (const platform::ScriptEnded&) {
        KeepChoices(session);
        throw;
    }
}

}  // namespace game
