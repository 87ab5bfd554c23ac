// The Board as the search works on it: the men and kings of each side as bit
// sets. Two rows take eleven bits, the eleventh a gap, so that each of the
// four diagonal steps is the same shift from every square (up-left -6,
// up-right -5, down-right +6, down-left +5), and a step off the board lands on
// a gap or outside the 54 bits of the squares.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rules/board.h"

namespace rules {

using Bits = std::uint64_t;

constexpr int SquareBit(int s) { return (s - 1) + (s - 1) / 10; }
constexpr Bits RowsMask(int first, int last) {
    Bits m = 0;
    for (int s = first; s <= last; ++s) m |= Bits{1} << SquareBit(s);
    return m;
}
// Squares 1..50.
constexpr Bits SquareBits = RowsMask(1, 50);

// The bit of each square, none for 0 (the empty slot of a quiet record) and
// the guard; the square of each bit, 0 on the gaps and past square 50.
constexpr auto MakeBitOfSquare() {
    std::array<Bits, 52> t{};
    for (int s = 1; s <= 50; ++s) t[s] = Bits{1} << SquareBit(s);
    return t;
}
constexpr auto MakeSquareOfBit() {
    std::array<Square, 64> t{};
    for (int s = 1; s <= 50; ++s) t[SquareBit(s)] = static_cast<Square>(s);
    return t;
}
inline constexpr std::array<Bits, 52> BitOfSquare = MakeBitOfSquare();
inline constexpr std::array<Square, 64> SquareOfBit = MakeSquareOfBit();

// Each direction's step (0 up-left, 1 up-right, 2 down-right, 3 down-left,
// as NeighbourTable numbers them) applied to every square of a set. A square
// whose neighbour is off the board lands on a gap or outside the squares:
// the result wants masking with a set of squares.
template <int d>
constexpr Bits Step(Bits x) {
    if constexpr (d == 0) return x >> 6;
    else if constexpr (d == 1) return x >> 5;
    else if constexpr (d == 2) return x << 6;
    else return x << 5;
}
constexpr int StepShift[4] = {-6, -5, 6, 5};

struct BitBoard {
    Bits humanMen = 0, humanKings = 0, computerMen = 0, computerKings = 0;

    // The empty board.
    BitBoard() = default;
    // The pieces of a Board in its text form ('1' to '4' on squares 1..50;
    // any other code is an empty square). Implicit: a stack's Board is set
    // from the text form, stackBoard = board.
    BitBoard(const Board& board);
    // The text form: the guard on 51, '0' on the empty squares and on 0.
    Board ToBoard() const;

    // The code on square s as the text form has it (the guard on 51).
    PieceCode operator[](std::size_t s) const {
        if (s == OffBoard) return BoardGuard;
        const Bits bit = BitOfSquare[s];
        if (bit & humanMen) return HumanMan;
        if (bit & computerMen) return ComputerMan;
        if (bit & humanKings) return HumanKing;
        if (bit & computerKings) return ComputerKing;
        return EmptySquare;
    }
    Bits Human() const { return humanMen | humanKings; }
    Bits Computer() const { return computerMen | computerKings; }
    Bits Empty() const { return SquareBits & ~(Human() | Computer()); }

    bool operator==(const BitBoard&) const = default;
};

}  // namespace rules

// The bit counts want the processor's own instruction where there is one: the
// functions that count the most are built twice, and the loader picks. Not
// with clang: it gives the clones of a member function names of their own and
// no plain one, which the callers in the other files need.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__)
#define ORVANDE_POPCOUNT_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define ORVANDE_POPCOUNT_CLONES
#endif
