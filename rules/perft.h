// Counting the positions a number of plies ahead, to check the move generator
// against published tables.
#pragma once

#include <cstdint>

#include "rules/board.h"

namespace rules {

struct SearchStack;

// Whether move i of the list of Ply repeats an earlier move of that list:
// the same origin, final square and set of captured pieces (two routes over
// different intermediate squares, or round a circle either way).
bool RepeatsEarlierMove(const SearchStack& stack, int i);

// Number of distinct moves in the list of Ply just generated.
int DistinctMoveCount(const SearchStack& stack);

// Positions `depth` plies ahead of `start`, `side` to move first and the sides
// alternating; moves that repeat an earlier one of their list are counted once.
// Every list is generated complete, on a stack of its own (depth at most
// MaxPerftDepth). *overflowed tells whether some position had
// more moves than a list holds, so that the count is too small.
constexpr int MaxPerftDepth = PlyCount - 1;
std::uint64_t Perft(const Board& start, std::uint8_t side, int depth, bool* overflowed = nullptr);

}  // namespace rules
