#include "rules/perft.h"

#include "rules/internal.h"
#include "rules/moves.h"
#include "rules/stack.h"

namespace rules {

using detail::CompleteGeneration;

namespace {

std::uint64_t CapturedMask(const MoveRecord& m, int slots) {
    std::uint64_t mask = 0;
    for (int i = 1; i <= slots; i += 2) mask |= std::uint64_t{1} << m[i];
    return mask;
}

bool Overflowed = false;

std::uint64_t PerftFrom(std::uint8_t side, int depth) {
    GenerateMoves(side);
    Overflowed |= Stack.MovesDropped;
    const int count = Stack.MoveCount;
    if (depth == 1) return static_cast<std::uint64_t>(DistinctMoveCount());
    const std::uint8_t here = Stack.Ply;
    const bool captures = Stack.CaptureFlag[here] != 0;
    std::uint64_t total = 0;
    for (int i = 1; i <= count; ++i) {
        Stack.Ply = here;
        if (captures && RepeatsEarlierMove(i)) continue;
        Stack.Ply = static_cast<std::uint8_t>(here + 1);
        Stack.ParentPly = here;
        MakeMoveOnBoard(i);
        total += PerftFrom(side == HumanSide ? ComputerSide : HumanSide, depth - 1);
    }
    Stack.Ply = here;
    return total;
}

}  // namespace

bool RepeatsEarlierMove(int i) {
    if (Stack.CaptureFlag[Stack.Ply] == 0) return false;  // quiet moves are all distinct
    const MoveList& list = Stack.PlyMoveLists[Stack.Ply];
    const int slots = Stack.CaptureSlots[Stack.Ply];
    const MoveRecord& m = list[i];
    std::uint64_t mask = 0;
    for (int j = 1; j < i; ++j) {
        const MoveRecord& e = list[j];
        if (e[0] != m[0] || e[slots + 1] != m[slots + 1]) continue;
        if (mask == 0) mask = CapturedMask(m, slots);
        if (CapturedMask(e, slots) == mask) return true;
    }
    return false;
}

int DistinctMoveCount() {
    if (Stack.CaptureFlag[Stack.Ply] == 0 || Stack.MoveCount < 2) return Stack.MoveCount;
    int distinct = 0;
    for (int i = 1; i <= Stack.MoveCount; ++i)
        if (!RepeatsEarlierMove(i)) ++distinct;
    return distinct;
}

std::uint64_t Perft(const Board& start, std::uint8_t side, int depth, bool* overflowed) {
    if (overflowed) *overflowed = false;
    if (depth <= 0) return 1;
    Overflowed = false;
    const bool complete = CompleteGeneration;
    CompleteGeneration = true;
    Stack.Ply = 0;
    Stack.BoardStack[0] = start;
    const std::uint64_t total = PerftFrom(side, depth);
    CompleteGeneration = complete;
    Stack.Ply = 0;
    if (overflowed) *overflowed = Overflowed;
    return total;
}

}  // namespace rules
