// The move entry: the wait for a key or a click, one square of the path at a
// time, and the forced rest of the path; and the cursor the editor shares.
#pragma once

#include <cstdint>

#include "game/session.h"

namespace game {

// Codes of the key queue the entry acts on.
constexpr std::uint8_t HighestSquareKey = 'F';

// The internal square of the dark square nearest a point, in either
// orientation, among those the point is within half a square of (a point
// on a light square, or just off the board's edge, has its closest one);
// 0 when there is none.
std::uint8_t SquareAtPoint(const Match& match, int x, int y);
// The cursor after a cursor or diagonal key (extended code), brought back
// into 1..50 by wrapping; other codes leave it where it is.
std::uint8_t StepCursor(const Match& match, std::uint8_t square, std::uint8_t code);
// Wraps a square number into 1..50 (OffBoard becomes 1).
std::uint8_t WrapSquare(int square);

// The wait for a key or a click while the person's clock runs; the entry of
// one square of the path; the forced rest of the path after it, among the
// turn's moves (returns the number of moves that fit the square entered, 0
// for none).
void WaitForInput(Session& session);
void EnterSquare(Session& session);
int CompletePath(Session& session);

}  // namespace game
