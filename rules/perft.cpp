#include "rules/perft.h"

#include <memory>

#include "rules/moves.h"
#include "rules/stack.h"

namespace rules {

namespace {

std::uint64_t CapturedMask(const MoveRecord& m, int slots) {
    std::uint64_t mask = 0;
    for (int i = 1; i <= slots; i += 2) mask |= std::uint64_t{1} << m[i];
    return mask;
}

std::uint64_t PerftFrom(SearchStack& stack, std::uint8_t side, int depth, bool& overflowed) {
    // The last ply only counts; captures are listed all the same, for the
    // routes that repeat a move.
    if (depth == 1) CountMoves(stack, side);
    else GenerateMoves(stack, side);
    overflowed |= stack.MovesDropped;
    const int count = stack.MoveCount;
    if (depth == 1) return static_cast<std::uint64_t>(DistinctMoveCount(stack));
    const std::uint8_t here = stack.Ply;
    const bool captures = stack.CaptureFlag[here] != 0;
    std::uint64_t total = 0;
    for (int i = 1; i <= count; ++i) {
        stack.Ply = here;
        if (captures && RepeatsEarlierMove(stack, i)) continue;
        stack.Ply = static_cast<std::uint8_t>(here + 1);
        stack.ParentPly = here;
        MakeMoveOnBoard(stack, i);
        total +=
            PerftFrom(stack, side == HumanSide ? ComputerSide : HumanSide, depth - 1, overflowed);
    }
    stack.Ply = here;
    return total;
}

}  // namespace

bool RepeatsEarlierMove(const SearchStack& stack, int i) {
    if (stack.CaptureFlag[stack.Ply] == 0) return false;  // quiet moves are all distinct
    const MoveList& list = stack.PlyMoveLists[stack.Ply];
    const int slots = stack.CaptureSlots[stack.Ply];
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

int DistinctMoveCount(const SearchStack& stack) {
    if (stack.CaptureFlag[stack.Ply] == 0 || stack.MoveCount < 2) return stack.MoveCount;
    int distinct = 0;
    for (int i = 1; i <= stack.MoveCount; ++i)
        if (!RepeatsEarlierMove(stack, i)) ++distinct;
    return distinct;
}

std::uint64_t Perft(const Board& start, std::uint8_t side, int depth, bool* overflowed) {
    if (overflowed) *overflowed = false;
    if (depth <= 0) return 1;
    // Only the plies' bookkeeping needs setting: every list is read only
    // where its generation has just written it.
    const auto stack = std::make_unique<SearchStack>(SearchStack::Unfilled{});
    stack->CompleteGeneration = true;
    stack->Ply = 0;
    stack->BoardStack[0] = start;
    bool dropped = false;
    const std::uint64_t total = PerftFrom(*stack, side, depth, dropped);
    if (overflowed) *overflowed = dropped;
    return total;
}

}  // namespace rules
