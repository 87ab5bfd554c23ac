#include "engine/modern_eval.h"

#include <bit>

#include "engine/modern_weights.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace engine::modern {

namespace {

using rules::BitOfSquare;
using rules::RowsMask;
using rules::SquareBits;

// One side's pieces, seen from its own end: its men move toward 1 to 5.
struct Sides {
    Bits men, kings, theirMen, theirKings;
    Bits Own() const { return men | kings; }
    Bits Theirs() const { return theirMen | theirKings; }
    Bits Empty() const { return SquareBits & ~(Own() | Theirs()); }
};

// The board turned half round: square s becomes 51 - s, which in the sets'
// layout is the 54 bits read backwards.
constexpr Bits Reversed(Bits x) {
#if defined(__clang__)
    return __builtin_bitreverse64(x) >> 10;
#else
    x = ((x >> 1) & 0x5555555555555555ULL) | ((x & 0x5555555555555555ULL) << 1);
    x = ((x >> 2) & 0x3333333333333333ULL) | ((x & 0x3333333333333333ULL) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0FULL) | ((x & 0x0F0F0F0F0F0F0F0FULL) << 4);
    return __builtin_bswap64(x) >> 10;
#endif
}
static_assert(Reversed(BitOfSquare[1]) == BitOfSquare[50]);
static_assert(Reversed(BitOfSquare[11]) == BitOfSquare[40]);
static_assert(Reversed(SquareBits) == SquareBits);

// A man's four neighbours, in the side's own view: ahead to the left (the
// lower square numbers) and right, behind to the left and right.
constexpr Bits AheadLeft(Bits x) { return x >> 6; }
constexpr Bits AheadRight(Bits x) { return x >> 5; }
constexpr Bits BehindRight(Bits x) { return x << 6; }
constexpr Bits BehindLeft(Bits x) { return x << 5; }
// The men whose neighbour that way is in `set`.
constexpr Bits WithAheadLeftIn(Bits set) { return set << 6; }
constexpr Bits WithAheadRightIn(Bits set) { return set << 5; }
constexpr Bits WithBehindRightIn(Bits set) { return set >> 6; }
constexpr Bits WithBehindLeftIn(Bits set) { return set >> 5; }

[[gnu::always_inline]] inline int Count(Bits x) { return std::popcount(x); }

constexpr int RowOf(int s) { return (s - 1) / 5; }
constexpr int ColumnOf(int s) { return 2 * ((s - 1) % 5) + (RowOf(s) % 2 == 0 ? 1 : 0); }

constexpr Bits ColumnsMask(int first, int last) {
    Bits m = 0;
    for (int s = 1; s <= 50; ++s)
        if (ColumnOf(s) >= first && ColumnOf(s) <= last) m |= BitOfSquare[s];
    return m;
}
constexpr Bits LeftWing = ColumnsMask(0, 4), RightWing = ColumnsMask(5, 9);

constexpr Bits SquaresMask(std::initializer_list<int> squares) {
    Bits m = 0;
    for (int s : squares) m |= BitOfSquare[s];
    return m;
}
constexpr Bits MainDiagonal = SquaresMask({5, 10, 14, 19, 23, 28, 32, 37, 41, 46});
constexpr Bits Outposts = SquaresMask({22, 23, 24});
constexpr Bits CrownedNext = RowsMask(6, 10);

// What may stop a man on square s from crowning: every square ahead of it
// within one column more than a straight run reaches, and its neighbours
// two columns aside on its own row, from which a man takes backward.
constexpr std::array<Bits, 51> MakeRunawayCones() {
    std::array<Bits, 51> cones{};
    for (int s = 6; s <= 25; ++s) {
        const int r = RowOf(s), c = ColumnOf(s);
        for (int t = 1; t <= 50; ++t) {
            const int rt = RowOf(t), ct = ColumnOf(t), dc = ct > c ? ct - c : c - ct;
            if ((rt < r && dc <= r - rt + 1) || (rt == r && dc == 2)) cones[s] |= BitOfSquare[t];
        }
    }
    return cones;
}
constexpr std::array<Bits, 51> RunawayCones = MakeRunawayCones();

// The state of the neighbour of each man in a direction, as four sets of
// men: the neighbour empty, own, the other side's, off the board.
struct NeighbourStates {
    std::array<Bits, 4> of;
};
template <Bits (*With)(Bits)>
[[gnu::always_inline]] inline NeighbourStates StatesOf(const Sides& s) {
    const Bits empty = s.Empty();
    return {{s.men & With(empty), s.men & With(s.Own()), s.men & With(s.Theirs()),
             s.men & ~With(SquareBits)}};
}

// The squares the kings of a set reach along their diagonals.
[[gnu::always_inline]] inline int KingReach(Bits kings, Bits empty) {
    int n = 0;
    for (Bits t = AheadLeft(kings) & empty; t != 0; t = AheadLeft(t) & empty) n += Count(t);
    for (Bits t = AheadRight(kings) & empty; t != 0; t = AheadRight(t) & empty) n += Count(t);
    for (Bits t = BehindLeft(kings) & empty; t != 0; t = BehindLeft(t) & empty) n += Count(t);
    for (Bits t = BehindRight(kings) & empty; t != 0; t = BehindRight(t) & empty) n += Count(t);
    return n;
}

// Where the terms go: counted one by one, or weighted into the two sums of
// the evaluation as they come.
struct TermArray {
    std::array<int, TermCount>& value;
    void Add(int term, int n) { value[term] += n; }
};
struct WeightedSums {
    const Weights& w;
    int middle = 0, ending = 0;
    [[gnu::always_inline]] void Add(int term, int n) {
        middle += n * w.middle[term];
        ending += n * w.ending[term];
    }
};

// The terms of one side, added to `out` with the sign given.
template <typename Out>
[[gnu::always_inline]] inline void AddSideTerms(const Sides& s, int sign, Out& out) {
    const Bits empty = s.Empty();
    out.Add(MenTerm, sign * Count(s.men));
    out.Add(KingsTerm, sign * Count(s.kings));
    for (Bits m = s.men; m != 0; m &= m - 1) {
        const int square = rules::SquareOfBit[std::countr_zero(m)];
        out.Add(FirstSquareTerm + square - 6, sign);
    }

    const NeighbourStates aheadLeft = StatesOf<WithAheadLeftIn>(s);
    const NeighbourStates aheadRight = StatesOf<WithAheadRightIn>(s);
    const NeighbourStates behindLeft = StatesOf<WithBehindLeftIn>(s);
    const NeighbourStates behindRight = StatesOf<WithBehindRightIn>(s);
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b) {
            out.Add(FirstFrontTerm + 4 * a + b, sign * Count(aheadLeft.of[a] & aheadRight.of[b]));
            out.Add(FirstBackTerm + 4 * a + b, sign * Count(behindLeft.of[a] & behindRight.of[b]));
        }

    const Bits men = s.men;
    out.Add(
        TailTerm,
        sign * (Count(men & WithBehindRightIn(men) & WithBehindRightIn(WithBehindRightIn(men))) +
                Count(men & WithBehindLeftIn(men) & WithBehindLeftIn(WithBehindLeftIn(men)))));
    const Bits outposts = men & Outposts;
    const Bits held = outposts & WithBehindLeftIn(men) & WithBehindRightIn(men);
    out.Add(OutpostHeldTerm, sign * Count(held));
    out.Add(OutpostAloneTerm, sign * Count(outposts & ~held));
    const int wings = Count(men & LeftWing) - Count(men & RightWing);
    out.Add(WingImbalanceTerm, sign * (wings < 0 ? -wings : wings));

    const Bits free = men & (WithAheadLeftIn(empty) | WithAheadRightIn(empty));
    out.Add(BlockedMenTerm, sign * Count(men & ~free));
    // The other side's men move toward our end: their squares ahead are the
    // ones behind them in our view.
    const Bits own = s.Own();
    const Bits theirBlockedLeft = WithBehindLeftIn(own) | ~WithBehindLeftIn(SquareBits);
    const Bits theirBlockedRight = WithBehindRightIn(own) | ~WithBehindRightIn(SquareBits);
    out.Add(HeldMenTerm, sign * Count(s.theirMen & theirBlockedLeft & theirBlockedRight &
                                      (WithBehindLeftIn(own) | WithBehindRightIn(own))));
    out.Add(MobilityTerm,
            sign * (Count(men & WithAheadLeftIn(empty)) + Count(men & WithAheadRightIn(empty))));

    if (s.theirKings == 0)
        for (Bits m = men & RowsMask(6, 25); m != 0; m &= m - 1) {
            const int square = rules::SquareOfBit[std::countr_zero(m)];
            if ((RunawayCones[square] & s.Theirs()) == 0)
                out.Add(FirstRunawayTerm + RowOf(square) - 1, sign);
        }
    out.Add(BreakthroughTerm, sign * Count(men & CrownedNext & free));

    out.Add(MainDiagonalKingTerm, sign * Count(s.kings & MainDiagonal));
    out.Add(KingMobilityTerm, sign * KingReach(s.kings, empty));
}

[[gnu::always_inline]] inline Sides SidesOf(const Node& node, rules::Side side) {
    const rules::BitBoard& b = node.board;
    if (side == rules::Side::White)
        return {b.humanMen, b.humanKings, b.computerMen, b.computerKings};
    return {Reversed(b.computerMen), Reversed(b.computerKings), Reversed(b.humanMen),
            Reversed(b.humanKings)};
}

int PhaseOf(const Node& node) {
    const int men = std::popcount(node.board.humanMen | node.board.computerMen);
    return men < PhaseMen ? men : PhaseMen;
}

template <typename Out>
[[gnu::always_inline]] inline void AddTerms(const Node& node, Out& out) {
    const rules::Side other = rules::Opponent(node.side);
    AddSideTerms(SidesOf(node, node.side), 1, out);
    AddSideTerms(SidesOf(node, other), -1, out);
    if (rules::HasCapture(node.board, rules::GenerationSide(other))) out.Add(ThreatenedTerm, 1);
}

}  // namespace

TermCounts CountTerms(const Node& node) {
    TermCounts t;
    TermArray out{t.value};
    AddTerms(node, out);
    t.phase = PhaseOf(node);
    return t;
}

namespace {

// A side alone with a single king against `men` and `kings` with a king
// among them: the draw rules end it within 5 moves against 2 pieces and
// within 16 against 3, and a king that holds the main diagonal holds those.
int LoneKingScale(int men, int kings, Bits loneKing) {
    if (kings == 0) return 16;
    if (men + kings <= 2) return 0;
    if (men + kings == 3) return (loneKing & MainDiagonal) != 0 ? 1 : 6;
    return 16;
}

}  // namespace

int EndingScale(const Node& node) {
    const rules::BitBoard& b = node.board;
    const int whiteMen = Count(b.humanMen), whiteKings = Count(b.humanKings);
    const int blackMen = Count(b.computerMen), blackKings = Count(b.computerKings);
    if (whiteMen == 0 && whiteKings == 1) return LoneKingScale(blackMen, blackKings, b.humanKings);
    if (blackMen == 0 && blackKings == 1)
        return LoneKingScale(whiteMen, whiteKings, b.computerKings);
    // Kings on both sides: the one ahead needs far more to win.
    const int lead = whiteMen + whiteKings - blackMen - blackKings;
    if (whiteKings > 0 && blackKings > 0 && lead >= -1 && lead <= 1) return 6;
    return 16;
}

ORVANDE_POPCOUNT_CLONES int Evaluate(const Node& node, const Weights& weights) {
    WeightedSums sums{weights};
    AddTerms(node, sums);
    const int phase = PhaseOf(node);
    const long sum = static_cast<long>(sums.middle) * phase +
                     static_cast<long>(sums.ending) * (PhaseMen - phase);
    return static_cast<int>(sum * EndingScale(node) / (PhaseMen * 16L));
}

const Weights& TunedWeights() { return ModernWeights; }

}  // namespace engine::modern
