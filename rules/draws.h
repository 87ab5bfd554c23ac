// The draughts federation's draw rules, followed along the game one half-move
// at a time: threefold repetition, 25 moves of kings alone, and the short
// endings against a lone king. The game keeps a DrawState beside each
// take-back position; the search never looks at it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/board.h"

namespace rules {

// Half-moves, both sides together.
constexpr int KingMovesLimit = 50;    // 25 moves each of kings alone
constexpr int SixteenMoveLimit = 32;  // three pieces against a lone king
constexpr int FiveMoveLimit = 10;     // one or two pieces against a lone king

// Every position that can still repeat came after the last capture or man's
// move, by king moves alone; 50 of them draw the game, so the one left by
// that capture or man's move and the 50 after it are all there can be.
constexpr int SeenPositionCapacity = KingMovesLimit + 1;

enum class DrawReason : std::uint8_t {
    None,
    Repetition,         // the same position, same side to move, a third time
    KingMoves,          // 25 moves each with kings alone, nothing taken
    SixteenMoveEnding,  // three kings, two kings and a man, a king and two men against a king
    FiveMoveEnding,     // two kings, a king and a man, or a king against a king
};

// The ending the material on a board belongs to, if any.
enum class Ending : std::uint8_t { None, SixteenMoves, FiveMoves };
Ending EndingOf(const Board& board);

struct SeenPosition {
    Board board{};
    std::uint8_t sideToMove = 0;
    bool operator==(const SeenPosition&) const = default;
};

// A default-constructed state knows nothing yet: every count at zero.
struct DrawState {
    std::uint8_t kingMoves = 0;    // half-moves since the last capture or man's move
    std::uint8_t endingMoves = 0;  // half-moves since the current ending began
    std::uint8_t seenCount = 0;    // entries of `seen` in use, oldest first
    std::array<SeenPosition, SeenPositionCapacity> seen{};
    // The entries past seenCount, left from before a capture or a man's
    // move, are no part of the state.
    bool operator==(const DrawState& other) const {
        return kingMoves == other.kingMoves && endingMoves == other.endingMoves &&
               seenCount == other.seenCount &&
               std::equal(seen.begin(), seen.begin() + seenCount, other.seen.begin());
    }
};

// A new game or a set-up position: the board as the first position seen, and
// the count of its ending started when the material already is one.
DrawState StartingDrawState(const Board& board, std::uint8_t sideToMove);

// After every half-move of either side, with the board it left.
void RecordHalfMove(DrawState& state, const Board& after, std::uint8_t sideThatMoved, bool capture,
                    bool manMoved);
// The same, telling the capture and the man's move from the boards before and
// after: a capture takes pieces of the other side, a man's move (promotion
// included) changes where the mover's men stand.
void RecordHalfMove(DrawState& state, const Board& before, const Board& after,
                    std::uint8_t sideThatMoved);

// Whether the position last recorded ends the game drawn, and by which rule.
DrawReason Drawn(const DrawState& state);

// ---------------------------------------------------------------------------
// Text form, kept in a saved game after its last take-back board. The caller
// writes an empty line first, where a reader of the older layout ends its
// list of boards, then these lines, each ended by CR LF:
//   "="
//   "<kingMoves> <endingMoves> <seenCount>"   decimal, single blanks
//   "<51 board characters> <side to move>"    seenCount lines, oldest first

constexpr std::string_view DrawStateMarker = "=";

// The lines above, each ended by '\n'.
std::string DrawStateText(const DrawState& state);
// Reads the lines above, ended by '\n' or CR LF (the last end may be missing);
// refuses anything else and leaves `state` unchanged then.
bool DrawStateFromText(std::string_view text, DrawState& state);

}  // namespace rules
