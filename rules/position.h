// A position as a value: the Board and the side to move, and its legal moves
// and the positions they lead to, without a stack to lend.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/board.h"
#include "rules/moves.h"

namespace rules {

// White's pieces move toward squares 1 to 5, as the federation's numbering
// has them: they are the codes of the person's pieces (HumanMan, HumanKing),
// Black's those of the computer's. The game maps its two players onto them.
enum class Side : std::uint8_t { White, Black };

constexpr Side Opponent(Side side) { return side == Side::White ? Side::Black : Side::White; }
// The generation's own name of the side: HumanSide for White.
constexpr std::uint8_t GenerationSide(Side side) {
    return side == Side::White ? HumanSide : ComputerSide;
}
constexpr Side SideOf(std::uint8_t generationSide) {
    return generationSide == HumanSide ? Side::White : Side::Black;
}

struct Position {
    Board board{};
    Side sideToMove = Side::White;
    bool operator==(const Position&) const = default;
};

// The opening: Black's men on 1 to 20, White's on 31 to 50, White to move.
Position OpeningPosition();

// One legal move: the record as its list holds it, and the length of that
// list's records (CaptureSlots), so that the final square is at length + 1.
// Past the final square the record is zero.
struct Move {
    MoveRecord path{};
    std::uint8_t length = 1;

    Square Origin() const { return path[0]; }
    Square Final() const { return path[length + 1]; }
    bool IsCapture() const { return path[1] != 0; }
    // The pieces taken: a capture of K pieces has length 2K - 1.
    int Taken() const { return IsCapture() ? (length + 1) / 2 : 0; }
    // Squares 1..50 of the pieces taken, as bits.
    std::uint64_t TakenSquares() const;
    // The same origin, final square and pieces taken: two routes round the
    // same pieces are one move.
    bool SameMove(const Move& other) const;
    bool operator==(const Move&) const = default;
};

// The legal moves of the side to move, in the order of the generation: the
// longest captures, or else the quiet moves. *dropped, when given, tells
// whether there were more longest captures than a list holds.
std::vector<Move> LegalMoves(const Position& position, bool* dropped = nullptr);

// The most pieces the piece of the side to move on `square` takes in one
// capture, the rule of the longest capture aside (what a refused move is
// told); 0 when it takes none, or when the square holds no piece of that side.
int LongestCaptureFrom(const Position& position, Square square);

// The position after a legal move: the pieces taken removed, a man that ends
// on its crowning row crowned, the other side to move.
Position Play(const Position& position, const Move& move);

// The board seen from the other side: turned half round, every piece
// changing side. The same position with the colours' roles exchanged.
Board MirroredBoard(const Board& board);
Position Mirrored(const Position& position);
// A move of a board in the squares of its mirrored board.
Move MirroredMove(const Move& move);

}  // namespace rules
