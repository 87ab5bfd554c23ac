// The move entry: the wait for a key or a click, one square of the path at a
// time, the forced rest of the path, and the panels the turn and the editor
// share.
#pragma once

#include <cstdint>
#include <string>

#include "game/state.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace game {

// The state of the person's turn and of the entry of a path.
struct TurnState {
    // The path being entered: square k of the path (k = 0 the origin) at
    // position 2k, internal numbers; the odd positions are not used.
    rules::MoveRecord EnteredPath{};
    // The path square being entered; RestartEntry starts the entry again.
    std::uint8_t EntryIndex = 0;
    std::uint8_t TypedNumber = 0;
    std::string NumberText;
    // Set by EnterSquare when it stored a square at EnteredPath[2 * EntryIndex].
    std::uint8_t SquareEntered = 0;
    // Flags of the person's turn.
    std::uint8_t TakeBackDone = 0;
    std::uint8_t RecordHalf = 0;
    // Who started and the move number as the turn began: F2 pressed back
    // to that side gives the number back.
    std::uint8_t StartsAtTurn = 0, MoveNumberAtTurn = 0;
    std::array<char, 51> MirrorBuffer{};
};
extern TurnState Turn;
constexpr std::uint8_t RestartEntry = 255;

// Codes of the key queue the entry acts on.
constexpr std::uint8_t HighestSquareKey = 'F';

// The internal square of the dark square nearest a point, in either
// orientation, among those the point is within half a square of (a point
// on a light square, or just off the board's edge, has its closest one);
// 0 when there is none.
std::uint8_t SquareAtPoint(int x, int y);
// The cursor after a cursor or diagonal key (extended code), brought back
// into 1..50 by wrapping; other codes leave it where it is.
std::uint8_t StepCursor(std::uint8_t square, std::uint8_t code);
// Wraps a square number into 1..50 (OffBoard becomes 1).
std::uint8_t WrapSquare(int square);
// The message line under the board ("COUP INTERDIT", the quit prompt, the
// hint): at 21H/2, raised on the low screen to stay clear of the prompt
// line; and the bottom of the strip that clears it, left of `right`.
int MessageLine();
void ClearMessageLine(int right);
// The line of the person's clock: under its label, at the top or the bottom.
int HumanClockLine();
// "0 h 2 mn 7 s".
std::string ClockText(std::int32_t seconds);

// The side panel's move list, and the editor's panel with the level chosen.
void ShowMoveList();
void ShowEditorPanel();

// The wait for a key or a click while the person's clock runs; the entry of
// one square of the path; the forced rest of the path after it (returns the
// number of moves that fit the square entered, 0 for none).
void WaitForInput();
void EnterSquare();
int CompletePath();

}  // namespace game
