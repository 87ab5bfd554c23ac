// The move entry: waiting for a key or a click while the person's clock runs,
// the square cursor, one path square at a time, and the forced rest of a path.
#include "game/move_entry.h"

#include <algorithm>
#include <string>
#include <utility>

#include "display/display.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/commands.h"
#include "game/hint.h"
#include "game/panels.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace game {

using namespace rules;
namespace keys = platform::keys;

namespace {

// Under the prompt's line (87H/8), never touching it (the 200-line screen).
int EntryLine() {
    const int H = display::Layout.CellHeight;
    return std::max((45 * H) / 4, (87 * H) / 8 + 9);
}

void Echo(Session& session, int k, std::uint8_t shown) {
    session.Turn.NumberText = std::to_string(shown);
    platform::OutTextXY(40 * k + 5, EntryLine(), "- " + session.Turn.NumberText);
}

void MoveCursorTo(Session& session, std::uint8_t square) {
    display::ShowBoardSquare(session.match.CursorSquare, session.View());
    session.match.CursorSquare = square;
    display::MarkBoardSquare(session.match.CursorSquare, session.View());
}

bool IsDigit(std::uint8_t code) { return code >= '0' && code <= '9'; }

}  // namespace

std::uint8_t SquareAtPoint(const Match& match, int x, int y) {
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
    return static_cast<std::uint8_t>(match.Settings.ComputerAtBottom ? 51 - screen : screen);
}

std::uint8_t WrapSquare(int square) {
    if (square < 1) square += 50;
    if (square > 50) square -= 50;
    return static_cast<std::uint8_t>(square);
}

std::uint8_t StepCursor(const Match& match, std::uint8_t square, std::uint8_t code) {
    // Keys move in screen directions, so on the turned board the steps and
    // the diagonals are the opposite internal ones.
    const bool turned = match.Settings.ComputerAtBottom;
    const int side = turned ? 1 : -1;
    const int vertical = turned ? 5 : -5;
    auto diagonal = [&](int normal, int turnedDirection) {
        return static_cast<int>(NeighbourTable[turned ? turnedDirection : normal][square]);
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

namespace {

// The pointer read while waiting: a click of the left button alone on a
// square chooses it, unless the button is still held on the square it chose.
bool TakeBoardClick(Session& session, std::uint8_t& newCursor) {
    Match& m = session.match;
    std::uint8_t& held = session.Turn.HeldSquare;
    display::MouseShow();
    display::MouseRead(display::Mouse.MouseX, display::Mouse.MouseY, display::Mouse.MouseButtons);
    if ((display::Mouse.MouseButtons & 1) == 0) held = 0;
    if (display::Mouse.MouseButtons != 1) return false;
    const std::uint8_t square = SquareAtPoint(m, display::Mouse.MouseX, display::Mouse.MouseY);
    if (square == 0 || (square == held && square == m.CursorSquare)) return false;
    display::ShowBoardSquare(m.CursorSquare, session.View());
    m.CursorSquare = newCursor = square;
    held = square;
    session.KeyCode = ClickCode;
    display::MouseHide();
    display::MarkBoardSquare(m.CursorSquare, session.View());
    return true;
}

// The person's clock, drawn again when its seconds changed.
void ShowHumanClock(const Match& match, std::string& shownSeconds) {
    const std::string seconds = std::to_string(match.HumanClock % 60);
    if (seconds == shownSeconds) return;
    DrawHumanClock(match);
    shownSeconds = seconds;
}

// Clears rows y1..y2 from x1 to the screen's right edge; where the clock
// under the board stands on them (the 200-line screen), the person's or,
// after F4, the computer's, it is drawn again.
void ClearBesideClock(const Match& match, int x1, int y1, int y2) {
    display::BlankArea(x1, y1, display::Layout.ScreenMaxX, y2);
    const int clockY = 10 * display::Layout.CellHeight + 20;
    if (clockY > y2 || clockY + 7 < y1) return;
    if (match.Settings.ComputerAtBottom) {
        display::DrawComputerClock(1, match.ComputerClock, true);
    } else {
        std::string none;
        ShowHumanClock(match, none);
    }
}

// After a command or a cursor key: the message line, and what a command
// left on the prompt's line (the editor's help under the board), cleared;
// the prompt written again unless the entry or the turn starts again and
// writes it; then what the command said, on the line cleared for it.
void RestorePromptLines(Session& session) {
    const Match& m = session.match;
    const TurnState& turn = session.Turn;
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    display::BlankArea(0, MessageLine(), 10 * W, (87 * H) / 8 + 7);
    // Right of the board the editor's first line under the board can stand
    // there too (the 320-wide screen).
    ClearBesideClock(m, 10 * W + 1, (87 * H) / 8, (87 * H) / 8 + 7);
    if (m.GameOver) return;
    if (turn.EntryIndex != RestartEntry && !turn.TakeBackDone && !m.Settings.GameReloaded)
        platform::OutTextXY(0, (87 * H) / 8, display::Say(display::TextId::YourMove));
    ShowPostedNotice(session);
}

}  // namespace

namespace {

// F2 to F11 in the person's turn. True when the entry starts again at once.
bool RunCommandKey(Session& session, std::uint8_t command) {
    RunTurnCommand(session, command);
    // The file chooser leaves its own last key behind; only the quit
    // prompt's key goes on to the square prompt, and the key that ended a
    // game stays the last key.
    if (command != keys::F10 && !session.match.GameOver) session.KeyCode = command;
    // Saving redraws nothing of the board, and the review puts the screen
    // back or leaves it to the restarted turn: the entry restarts.
    if (command != keys::F8 && command != keys::F11) return false;
    ShowPostedNotice(session);
    return true;
}

}  // namespace

void WaitForInput(Session& session) {
    Match& m = session.match;
    TurnState& turn = session.Turn;
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    std::uint8_t newCursor = m.CursorSquare;
    std::string shownSeconds = "0";
    display::Mouse.MouseButtons = 0;
    bool clicked = false;
    // The hint, solution or notice the last input showed goes with this one;
    // a notice goes after a moment too.
    ShowPostedNotice(session);
    HintShown hintBefore = std::exchange(session.Hint.Shown, HintShown::Nothing);

    while (!clicked && !platform::KeyPressed()) {
        m.HumanClock = engine::ElapsedSeconds(m.HumanTurnStart, TimeOfDay()) + m.HumanTimeBefore;
        clicked = TakeBoardClick(session, newCursor);
        ShowHumanClock(m, shownSeconds);
        if (ShowPostedNotice(session))
            hintBefore = std::exchange(session.Hint.Shown, HintShown::Nothing);
        if (hintBefore == HintShown::Notice && NoticeExpired(session)) {
            HideHint();
            hintBefore = HintShown::Nothing;
        }
    }
    // A screenshot taken just before the input: this input goes after it.
    if (ShowPostedNotice(session))
        hintBefore = std::exchange(session.Hint.Shown, HintShown::Nothing);
    if (hintBefore != HintShown::Nothing) HideHint();

    if (!clicked) {
        session.KeyCode = platform::ReadKey();
        // Below the prompt's line, which 11H cuts on the 200-line screen.
        if (turn.EntryIndex == 0)
            ClearBesideClock(m, 6 * W, std::max(11 * H, (87 * H) / 8 + 8),
                             display::Layout.ScreenMaxY);
        if (session.KeyCode == keys::Extended) {
            session.KeyCode = platform::ReadKey();
            if (session.KeyCode == keys::F1) {
                RunHintKey(session, hintBefore);
                // A number half typed is not taken: the entry starts again.
                if (turn.TypedNumber != 0) turn.EntryIndex = RestartEntry;
                return;
            }
            if ((session.KeyCode >= keys::F2 && session.KeyCode <= keys::F10) ||
                session.KeyCode == keys::F11) {
                if (RunCommandKey(session, session.KeyCode)) return;
            } else {
                newCursor = StepCursor(m, newCursor, session.KeyCode);
            }
            RestorePromptLines(session);
        }
    }

    if (newCursor != m.CursorSquare) MoveCursorTo(session, WrapSquare(newCursor));
}

void EnterSquare(Session& session) {
    Match& m = session.match;
    TurnState& turn = session.Turn;
    const int H = display::Layout.CellHeight;
    const int k = turn.EntryIndex;
    const int y0 = EntryLine();
    turn.SquareEntered = false;
    turn.TypedNumber = 0;
    if (k == 0) {
        ClearBesideClock(m, 0, y0, display::Layout.ScreenMaxY);
        platform::OutTextXY(0, (87 * H) / 8, display::Say(display::TextId::YourMove));
    }
    platform::OutTextXY(40 * k, y0, "?");

    // Until a key of the entry, or the end of the game (a loaded game that
    // had ended).
    do WaitForInput(session);
    while (session.KeyCode > HighestSquareKey && !m.GameOver);
    if (m.GameOver) return;

    // The message line keeps a hint just shown.
    if (session.Hint.Shown == HintShown::Nothing) ClearMessageLine(10 * display::Layout.CellWidth);

    if (session.KeyCode < '0') {
        turn.EnteredPath[2 * k] = m.CursorSquare;
        ClearBesideClock(m, 40 * k, y0, display::Layout.ScreenMaxY);
        Echo(session, k, m.ShownNumber(m.CursorSquare));
        turn.SquareEntered = true;
        return;
    }
    if (session.KeyCode < '1' || session.KeyCode > '9') return;

    ClearBesideClock(m, 40 * k, y0, display::Layout.ScreenMaxY);
    turn.TypedNumber = static_cast<std::uint8_t>(session.KeyCode - '0');
    Echo(session, k, turn.TypedNumber);
    WaitForInput(session);
    if (turn.EntryIndex == RestartEntry) return;
    if (IsDigit(session.KeyCode)) {
        turn.TypedNumber =
            static_cast<std::uint8_t>(10 * turn.TypedNumber + (session.KeyCode - '0'));
        Echo(session, k, turn.TypedNumber);
        WaitForInput(session);
        if (turn.EntryIndex == RestartEntry) return;
    }
    // No square bears a number above 50: refuse it before it is matched.
    if (turn.TypedNumber > 50) {
        platform::OutTextXY(0, MessageLine(), display::Say(display::TextId::IllegalMove));
        turn.EntryIndex = RestartEntry;
        return;
    }
    // ShownNumber is its own inverse.
    const std::uint8_t square = m.ShownNumber(turn.TypedNumber);
    turn.EnteredPath[2 * k] = square;
    MoveCursorTo(session, square);
    turn.SquareEntered = true;
}

int CompletePath(Session& session) {
    TurnState& turn = session.Turn;
    const int k0 = turn.EntryIndex;
    const std::vector<rules::Move>& list = turn.Moves;
    const int m = list.empty() ? 0 : (list.front().length + 1) / 2;

    int matches = 0;
    for (const rules::Move& r : list)
        if (r.path[2 * k0] == turn.EnteredPath[2 * k0]) ++matches;
    if (matches == 0) return 0;

    int k = k0;
    while (k < m) {
        Square next = 0;
        bool forced = true;
        for (std::size_t r = 0; r < list.size() && forced; ++r) {
            if (list[r].path[2 * k0] != turn.EnteredPath[2 * k0]) continue;
            if (next == 0) next = list[r].path[2 * k + 2];
            else if (list[r].path[2 * k + 2] != next) forced = false;
        }
        if (!forced || next == 0) break;
        ++k;
        turn.EnteredPath[2 * k] = next;
        Echo(session, k, session.match.ShownNumber(next));
        display::MarkBoardSquare(next, session.View());
    }
    turn.EntryIndex = static_cast<std::uint8_t>(k);
    return matches;
}

}  // namespace game
