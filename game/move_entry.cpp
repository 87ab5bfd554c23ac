// The move entry: waiting for a key or a click while the person's clock runs,
// the square cursor, one path square at a time, and the forced rest of a path.
#include "game/move_entry.h"

#include <string>

#include "display/display.h"
#include "engine/settings.h"
#include "game/game.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace game {

using namespace rules;
namespace keys = platform::keys;

rules::MoveRecord EnteredPath{};
std::uint8_t EntryIndex = 0;
std::uint8_t TypedNumber = 0;
std::string NumberText;
std::uint8_t SquareEntered = 0;

namespace {

// The square a click chose while its button has stayed down since; 0 once
// the button is seen released.
std::uint8_t HeldSquare = 0;

int EntryLine() { return (45 * CellHeight) / 4; }

void Echo(int k, std::uint8_t shown) {
    NumberText = std::to_string(shown);
    platform::OutTextXY(40 * k + 5, EntryLine(), "- " + NumberText);
}

void MoveCursorTo(std::uint8_t square) {
    ShowBoardSquare(CursorSquare);
    CursorSquare = square;
    MarkBoardSquare(CursorSquare);
}

bool IsDigit(std::uint8_t code) { return code >= '0' && code <= '9'; }

}  // namespace

std::uint8_t SquareAtPoint(int x, int y) {
    const int W = CellWidth, H = CellHeight;
    if (x < 0 || y < 0 || x >= 10 * W || y >= 10 * H) return 0;
    const int screen = (y / H) * 5 + x / (2 * W) + 1;
    return static_cast<std::uint8_t>(ComputerAtBottom ? 51 - screen : screen);
}

std::uint8_t WrapSquare(int square) {
    if (square < 1) square += 50;
    if (square > 50) square -= 50;
    return static_cast<std::uint8_t>(square);
}

std::uint8_t StepCursor(std::uint8_t square, std::uint8_t code) {
    // Keys move in screen directions, so on the turned board the steps and
    // the diagonals are the opposite internal ones.
    const int side = ComputerAtBottom ? 1 : -1;
    const int vertical = ComputerAtBottom ? 5 : -5;
    auto diagonal = [&](int normal, int turned) {
        return static_cast<int>(NeighbourTable[ComputerAtBottom ? turned : normal][square]);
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
    return std::to_string(hours) + " h " + std::to_string(minutes) + " mn " +
           std::to_string(rest) + " s";
}

void ShowBoardSquare(std::uint8_t s) {
    if (s < 1 || s > 50) return;
    const char code[2] = {BoardStack[0][s], 0};
    display::ShowSquare(code, RowOfSquare[s], ColumnOfSquare[s]);
}

void MarkBoardSquare(std::uint8_t s) {
    if (s < 1 || s > 50) return;
    display::ShowSquare("5", RowOfSquare[s], ColumnOfSquare[s]);
}

void BlankArea(int x1, int y1, int x2, int y2) {
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(x1, y1, x2, y2);
}

void WaitForInput() {
    const int W = CellWidth, H = CellHeight;
    std::uint8_t newCursor = CursorSquare;
    std::string shownSeconds = "0";
    display::MouseButtons = 0;
    bool clicked = false;

    while (!clicked && !platform::KeyPressed()) {
        engine::ReadClock();
        HumanClock = engine::ElapsedSeconds(HumanTurnStart, engine::TimeOfDay) + HumanTimeBefore;
        const std::string clock = ClockText(HumanClock);
        const std::string seconds = std::to_string(HumanClock % 60);

        display::MouseShow();
        display::MouseRead(display::MouseX, display::MouseY, display::MouseButtons);
        if ((display::MouseButtons & 1) == 0) HeldSquare = 0;
        // Only the left button alone on the board chooses a square; a button
        // still held on the square it chose does not choose it again.
        if (display::MouseButtons == 1) {
            const std::uint8_t square = SquareAtPoint(display::MouseX, display::MouseY);
            if (square != 0 && !(square == HeldSquare && square == CursorSquare)) {
                ShowBoardSquare(CursorSquare);
                CursorSquare = newCursor = square;
                HeldSquare = square;
                KeyCode = ClickCode;
                display::MouseHide();
                MarkBoardSquare(CursorSquare);
                clicked = true;
            }
        }

        if (seconds != shownSeconds) {
            const int x = (41 * W) / 4;
            const int y = ComputerAtBottom ? 20 : 10 * H + 20;
            BlankArea(x, y, (51 * W) / 4, y + 10);
            platform::OutTextXY(x, y, clock);
            shownSeconds = seconds;
        }
    }

    if (!clicked) {
        KeyCode = platform::ReadKey();
        if (EntryIndex == 0) BlankArea(6 * W, 11 * H, ScreenMaxX, ScreenMaxY);
        if (KeyCode == keys::Extended) {
            KeyCode = platform::ReadKey();
            if (KeyCode >= keys::F2 && KeyCode <= keys::F10) {
                const std::uint8_t command = KeyCode;
                RunTurnCommand(command);
                // The file chooser leaves its own last key behind; only the
                // quit prompt's key goes on to the square prompt.
                if (command != keys::F10) KeyCode = command;
                // Saving redraws nothing of the board: the entry restarts.
                if (command == keys::F8) return;
            } else {
                newCursor = StepCursor(newCursor, KeyCode);
            }
            BlankArea(0, (21 * H) / 2, 10 * W, 11 * H);
        }
    }

    if (newCursor != CursorSquare) MoveCursorTo(WrapSquare(newCursor));
}

void EnterSquare() {
    const int H = CellHeight;
    const int k = EntryIndex;
    const int y0 = EntryLine();
    SquareEntered = 0;
    TypedNumber = 0;
    if (k == 0) {
        BlankArea(0, y0, ScreenMaxX, ScreenMaxY);
        platform::OutTextXY(0, (87 * H) / 8, "A VOUS DE JOUER");
    }
    platform::OutTextXY(40 * k, y0, "?");

    do WaitForInput();
    while (KeyCode > HighestSquareKey);

    BlankArea(0, (21 * H) / 2, 10 * CellWidth, (43 * H) / 4);

    if (KeyCode < '0') {
        EnteredPath[2 * k] = CursorSquare;
        BlankArea(40 * k, y0, ScreenMaxX, ScreenMaxY);
        Echo(k, ShownNumber(CursorSquare));
        SquareEntered = 1;
        return;
    }
    if (KeyCode < '1' || KeyCode > '9') return;

    BlankArea(40 * k, y0, ScreenMaxX, ScreenMaxY);
    TypedNumber = static_cast<std::uint8_t>(KeyCode - '0');
    Echo(k, TypedNumber);
    WaitForInput();
    if (EntryIndex == RestartEntry) return;
    if (IsDigit(KeyCode)) {
        TypedNumber = static_cast<std::uint8_t>(10 * TypedNumber + (KeyCode - '0'));
        Echo(k, TypedNumber);
        WaitForInput();
        if (EntryIndex == RestartEntry) return;
    }
    // No square bears a number above 50: refuse it before it is matched.
    if (TypedNumber > 50) {
        platform::OutTextXY(0, (21 * H) / 2, "COUP INTERDIT");
        EntryIndex = RestartEntry;
        return;
    }
    // ShownNumber is its own inverse.
    const std::uint8_t square = ShownNumber(TypedNumber);
    EnteredPath[2 * k] = square;
    MoveCursorTo(square);
    SquareEntered = 1;
}

int CompletePath() {
    const int k0 = EntryIndex;
    const int m = (CaptureSlots[0] + 1) / 2;
    const auto& list = PlyMoveLists[0];

    int matches = 0;
    for (int r = 1; r <= MoveCount; ++r)
        if (list[r][2 * k0] == EnteredPath[2 * k0]) ++matches;
    if (matches == 0) return 0;

    int k = k0;
    while (k < m) {
        Square next = 0;
        bool forced = true;
        for (int r = 1; r <= MoveCount && forced; ++r) {
            if (list[r][2 * k0] != EnteredPath[2 * k0]) continue;
            if (next == 0) next = list[r][2 * k + 2];
            else if (list[r][2 * k + 2] != next) forced = false;
        }
        if (!forced || next == 0) break;
        ++k;
        EnteredPath[2 * k] = next;
        Echo(k, ShownNumber(next));
        MarkBoardSquare(next);
    }
    EntryIndex = static_cast<std::uint8_t>(k);
    return matches;
}

}  // namespace game
