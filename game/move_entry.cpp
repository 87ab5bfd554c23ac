// The move entry: waiting for a key or a click while the person's clock runs,
// the square cursor, one path square at a time, and the forced rest of a path.
#include "display/layout.h"
#include "game/hint.h"
#include "game/human_turn.h"
#include "game/move_entry.h"

#include <algorithm>
#include <string>
#include <utility>

#include "display/display.h"
#include "engine/settings.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "rules/stack.h"

namespace game {

using namespace rules;
namespace keys = platform::keys;

TurnState Turn;

int HumanClockLine() {
    return Settings.ComputerAtBottom ? 20 : 10 * display::Layout.CellHeight + 20;
}

int MessageLine() {
    const int H = display::Layout.CellHeight;
    return std::min((21 * H) / 2, (87 * H) / 8 - 9);
}

void ClearMessageLine(int right) {
    const int H = display::Layout.CellHeight;
    display::BlankArea(0, MessageLine(), right, std::max((43 * H) / 4, MessageLine() + 7));
}

namespace {

// The square a click chose while its button has stayed down since; 0 once
// the button is seen released.
std::uint8_t HeldSquare = 0;

// Under the prompt's line (87H/8), never touching it (the 200-line screen).
int EntryLine() {
    const int H = display::Layout.CellHeight;
    return std::max((45 * H) / 4, (87 * H) / 8 + 9);
}

void Echo(int k, std::uint8_t shown) {
    Turn.NumberText = std::to_string(shown);
    platform::OutTextXY(40 * k + 5, EntryLine(), "- " + Turn.NumberText);
}

void MoveCursorTo(std::uint8_t square) {
    display::ShowBoardSquare(Game.CursorSquare, View());
    Game.CursorSquare = square;
    display::MarkBoardSquare(Game.CursorSquare, View());
}

bool IsDigit(std::uint8_t code) { return code >= '0' && code <= '9'; }

}  // namespace

std::uint8_t SquareAtPoint(int x, int y) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    // In half pixels, so that the centres of the cells are whole; the
    // distances across scaled by the cell's height and along by its width,
    // so that a cell counts as square.
    const long px = 2L * x + 1, py = 2L * y + 1;
    int screen = 0;
    long nearest = 0;
    for (int row = 0; row < 10; ++row) {
        for (int column = row % 2 == 0 ? 1 : 0; column < 10; column += 2) {
            const long dx = px - (2L * column + 1) * W, dy = py - (2L * row + 1) * H;
            // Within half a square of its edges: less than a square from its centre.
            if (dx <= -2L * W || dx >= 2L * W || dy <= -2L * H || dy >= 2L * H) continue;
            const long distance = dx * dx * H * H + dy * dy * W * W;
            if (screen == 0 || distance < nearest) {
                screen = row * 5 + column / 2 + 1;
                nearest = distance;
            }
        }
    }
    if (screen == 0) return 0;
    return static_cast<std::uint8_t>(Settings.ComputerAtBottom ? 51 - screen : screen);
}

std::uint8_t WrapSquare(int square) {
    if (square < 1) square += 50;
    if (square > 50) square -= 50;
    return static_cast<std::uint8_t>(square);
}

std::uint8_t StepCursor(std::uint8_t square, std::uint8_t code) {
    // Keys move in screen directions, so on the turned board the steps and
    // the diagonals are the opposite internal ones.
    const int side = Settings.ComputerAtBottom ? 1 : -1;
    const int vertical = Settings.ComputerAtBottom ? 5 : -5;
    auto diagonal = [&](int normal, int turned) {
        return static_cast<int>(
            NeighbourTable[Settings.ComputerAtBottom ? turned : normal][square]);
    };
    int next = square;
    switch (code) {
        case keys::Up: next = square + vertical; break;
        case keys::Down: next = square - vertical; break;
        case keys::Left: next = square + side; break;
        case keys::Right: next = square - side; break;
        case keys::Home: next = diagonal(0, 2); break;
        case keys::PgUp: next = diagonal(1, 3); break;
        case keys::End: next = diagonal(3, 1); break;
        case keys::PgDn: next = diagonal(2, 0); break;
        default: break;
    }
    return WrapSquare(next);
}

std::string ClockText(std::int32_t seconds) {
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = (seconds - 3600 * hours) / 60;
    const std::int32_t rest = seconds - 3600 * hours - 60 * minutes;
    return std::to_string(hours) + " h " + std::to_string(minutes) + " mn " + std::to_string(rest) +
           " s";
}

void ShowMoveList() {
    display::DrawMoveList(Game.GameRecord, Game.MoveNumber, Settings.ComputerAtBottom);
}

void ShowEditorPanel() { display::ShowEditorPanel(engine::Settings.StartDepth - 1, View()); }

namespace {

// The pointer read while waiting: a click of the left button alone on a
// square chooses it, unless the button is still held on the square it chose.
bool TakeBoardClick(std::uint8_t& newCursor) {
    display::MouseShow();
    display::MouseRead(display::Mouse.MouseX, display::Mouse.MouseY, display::Mouse.MouseButtons);
    if ((display::Mouse.MouseButtons & 1) == 0) HeldSquare = 0;
    if (display::Mouse.MouseButtons != 1) return false;
    const std::uint8_t square = SquareAtPoint(display::Mouse.MouseX, display::Mouse.MouseY);
    if (square == 0 || (square == HeldSquare && square == Game.CursorSquare)) return false;
    display::ShowBoardSquare(Game.CursorSquare, View());
    Game.CursorSquare = newCursor = square;
    HeldSquare = square;
    Game.KeyCode = ClickCode;
    display::MouseHide();
    display::MarkBoardSquare(Game.CursorSquare, View());
    return true;
}

// The person's clock, drawn again when its seconds changed.
void ShowHumanClock(std::string& shownSeconds) {
    const int W = display::Layout.CellWidth;
    const std::string seconds = std::to_string(Game.HumanClock % 60);
    if (seconds == shownSeconds) return;
    const int x = (41 * W) / 4;
    const int y = HumanClockLine();
    // The strip spans the panel's width (the text is wider than 51W/4 on the
    // small screens) and the text's height: below it, at the top, stands the
    // editor panel's second line after F4.
    display::BlankArea(10 * W + 4, y, display::Layout.ScreenMaxX - 2, y + 7);
    platform::OutTextXY(x, y, ClockText(Game.HumanClock));
    shownSeconds = seconds;
}

// Clears rows y1..y2 from x1 to the screen's right edge; where the person's
// clock stands on them (the 200-line screen), it is drawn again.
void ClearBesideClock(int x1, int y1, int y2) {
    display::BlankArea(x1, y1, display::Layout.ScreenMaxX, y2);
    const int clockY = HumanClockLine();
    if (clockY <= y2 && clockY + 7 >= y1) {
        std::string none;
        ShowHumanClock(none);
    }
}

}  // namespace

void WaitForInput() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    std::uint8_t newCursor = Game.CursorSquare;
    std::string shownSeconds = "0";
    display::Mouse.MouseButtons = 0;
    bool clicked = false;
    // The hint or solution the last input showed goes with this one.
    const HintShown hintBefore = std::exchange(Hint.Shown, HintShown::Nothing);

    while (!clicked && !platform::KeyPressed()) {
        engine::ReadClock();
        Game.HumanClock = engine::ElapsedSeconds(Game.HumanTurnStart, engine::Clock.TimeOfDay) +
                          Game.HumanTimeBefore;
        clicked = TakeBoardClick(newCursor);
        ShowHumanClock(shownSeconds);
    }
    if (hintBefore != HintShown::Nothing) HideHint();

    if (!clicked) {
        Game.KeyCode = platform::ReadKey();
        // Below the prompt's line, which 11H cuts on the 200-line screen.
        if (Turn.EntryIndex == 0)
            ClearBesideClock(6 * W, std::max(11 * H, (87 * H) / 8 + 8), display::Layout.ScreenMaxY);
        if (Game.KeyCode == keys::Extended) {
            Game.KeyCode = platform::ReadKey();
            if (Game.KeyCode == keys::F1) {
                RunHintKey(hintBefore);
                // A number half typed is not taken: the entry starts again.
                if (Turn.TypedNumber != 0) Turn.EntryIndex = RestartEntry;
                return;
            }
            if (Game.KeyCode >= keys::F2 && Game.KeyCode <= keys::F10) {
                const std::uint8_t command = Game.KeyCode;
                RunTurnCommand(command);
                // The file chooser leaves its own last key behind; only the
                // quit prompt's key goes on to the square prompt.
                if (command != keys::F10) Game.KeyCode = command;
                // Saving redraws nothing of the board: the entry restarts.
                if (command == keys::F8) return;
            } else {
                newCursor = StepCursor(newCursor, Game.KeyCode);
            }
            // The message line, and what a command left on the prompt's line
            // (the editor's help under the board); the prompt is written again
            // unless the entry or the turn starts again and writes it.
            display::BlankArea(0, MessageLine(), 10 * W, (87 * H) / 8 + 7);
            // Right of the board the editor's first line under the board
            // can stand there too (the 320-wide screen).
            ClearBesideClock(10 * W + 1, (87 * H) / 8, (87 * H) / 8 + 7);
            if (!Game.GameOver && Turn.EntryIndex != RestartEntry && !Turn.TakeBackDone &&
                !Settings.GameReloaded)
                platform::OutTextXY(0, (87 * H) / 8, "A VOUS DE JOUER");
        }
    }

    if (newCursor != Game.CursorSquare) MoveCursorTo(WrapSquare(newCursor));
}

void EnterSquare() {
    const int H = display::Layout.CellHeight;
    const int k = Turn.EntryIndex;
    const int y0 = EntryLine();
    Turn.SquareEntered = 0;
    Turn.TypedNumber = 0;
    if (k == 0) {
        display::BlankArea(0, y0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
        platform::OutTextXY(0, (87 * H) / 8, "A VOUS DE JOUER");
    }
    platform::OutTextXY(40 * k, y0, "?");

    do WaitForInput();
    while (Game.KeyCode > HighestSquareKey);

    // The message line keeps a hint just shown.
    if (Hint.Shown == HintShown::Nothing) ClearMessageLine(10 * display::Layout.CellWidth);

    if (Game.KeyCode < '0') {
        Turn.EnteredPath[2 * k] = Game.CursorSquare;
        display::BlankArea(40 * k, y0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
        Echo(k, ShownNumber(Game.CursorSquare));
        Turn.SquareEntered = 1;
        return;
    }
    if (Game.KeyCode < '1' || Game.KeyCode > '9') return;

    display::BlankArea(40 * k, y0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
    Turn.TypedNumber = static_cast<std::uint8_t>(Game.KeyCode - '0');
    Echo(k, Turn.TypedNumber);
    WaitForInput();
    if (Turn.EntryIndex == RestartEntry) return;
    if (IsDigit(Game.KeyCode)) {
        Turn.TypedNumber = static_cast<std::uint8_t>(10 * Turn.TypedNumber + (Game.KeyCode - '0'));
        Echo(k, Turn.TypedNumber);
        WaitForInput();
        if (Turn.EntryIndex == RestartEntry) return;
    }
    // No square bears a number above 50: refuse it before it is matched.
    if (Turn.TypedNumber > 50) {
        platform::OutTextXY(0, MessageLine(), "COUP INTERDIT");
        Turn.EntryIndex = RestartEntry;
        return;
    }
    // ShownNumber is its own inverse.
    const std::uint8_t square = ShownNumber(Turn.TypedNumber);
    Turn.EnteredPath[2 * k] = square;
    MoveCursorTo(square);
    Turn.SquareEntered = 1;
}

int CompletePath() {
    const int k0 = Turn.EntryIndex;
    const int m = (rules::Stack.CaptureSlots[0] + 1) / 2;
    const auto& list = rules::Stack.PlyMoveLists[0];

    int matches = 0;
    for (int r = 1; r <= rules::Stack.MoveCount; ++r)
        if (list[r][2 * k0] == Turn.EnteredPath[2 * k0]) ++matches;
    if (matches == 0) return 0;

    int k = k0;
    while (k < m) {
        Square next = 0;
        bool forced = true;
        for (int r = 1; r <= rules::Stack.MoveCount && forced; ++r) {
            if (list[r][2 * k0] != Turn.EnteredPath[2 * k0]) continue;
            if (next == 0) next = list[r][2 * k + 2];
            else if (list[r][2 * k + 2] != next) forced = false;
        }
        if (!forced || next == 0) break;
        ++k;
        Turn.EnteredPath[2 * k] = next;
        Echo(k, ShownNumber(next));
        display::MarkBoardSquare(next, View());
    }
    Turn.EntryIndex = static_cast<std::uint8_t>(k);
    return matches;
}

}  // namespace game
