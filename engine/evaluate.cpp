// The tie-break evaluation of a leaf: piece-square values, structure terms,
// fixed patterns, the move that led here and the line's first move.
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#if defined(__SSE2__) && !defined(ORVANDE_PORTABLE)
#include <emmintrin.h>
#endif

#include "engine/search.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/stack.h"

namespace engine {

namespace {

using Table = std::array<std::uint8_t, 51>;

// clang-format off: the tables keep their rows of ten squares.
constexpr Table ComputerManMidgameTable{
    0, 2, 4, 8, 4, 1, 6, 3, 4, 4, 0, 2, 4, 6, 4, 4,  4,  3,  6,  6,  1,  2,  5,  8,  5, 2,
    3, 3, 4, 3, 2, 4, 2, 2, 3, 4, 8, 4, 4, 4, 4, 12, 12, 12, 12, 10, 15, 15, 15, 15, 15};

constexpr Table HumanManMidgameTable{0, 15, 15, 15, 15, 15, 10, 12, 12, 12, 12, 4, 4, 4, 4, 8, 4,
                                     3, 2,  2,  4,  2,  3,  4,  3,  3,  2,  3,  8, 3, 2, 1, 6, 6,
                                     3, 4,  4,  4,  6,  4,  2,  0,  4,  4,  3,  6, 2, 5, 8, 5, 1};

constexpr Table ComputerManEndgameTable{0,  1,  1,  2,  1,  1,  3,  2,  2,  2,  3,  5,  4,
                                        4,  4,  5,  8,  7,  7,  7,  8,  12, 11, 11, 11, 12,
                                        17, 16, 16, 16, 17, 23, 22, 22, 22, 23, 32, 31, 31,
                                        31, 32, 87, 46, 46, 46, 47, 80, 70, 70, 70, 70};

constexpr Table HumanManEndgameTable{0,  70, 70, 70, 70, 80, 47, 46, 46, 46, 47, 32, 31,
                                     31, 31, 32, 23, 22, 22, 22, 23, 17, 16, 16, 16, 17,
                                     12, 11, 11, 11, 12, 8,  7,  7,  7,  8,  5,  4,  4,
                                     4,  5,  3,  2,  2,  2,  3,  1,  1,  2,  1,  1};
// clang-format on

#if !defined(__SSE2__) || defined(ORVANDE_PORTABLE)
// The piece-square value of each side's man, doubled in the midgame and
// signed (the person's values count against the computer).
struct PhaseTables {
    std::array<std::int16_t, 51> human, computer;
};
constexpr PhaseTables MakePhase(bool midgame) {
    PhaseTables t{};
    for (int s = 1; s <= 50; ++s) {
        t.human[s] = static_cast<std::int16_t>(midgame ? -2 * HumanManMidgameTable[s]
                                                       : -HumanManEndgameTable[s]);
        t.computer[s] = static_cast<std::int16_t>(midgame ? 2 * ComputerManMidgameTable[s]
                                                          : ComputerManEndgameTable[s]);
    }
    return t;
}
constexpr PhaseTables Midgame = MakePhase(true);
constexpr PhaseTables Endgame = MakePhase(false);
#endif

constexpr char HM = rules::HumanMan;
constexpr char CM = rules::ComputerMan;
constexpr char HK = rules::HumanKing;
constexpr char CK = rules::ComputerKing;

// The Board as bit sets, bit SquareBit(s) for square s: two rows take eleven
// bits, the eleventh a gap, so that the four neighbours of every square are
// the same shifts (up-left -6, up-right -5, down-right +6, down-left +5) and a
// step off the board lands on a gap or outside the 55 bits.
using Bits = std::uint64_t;

constexpr int SquareBit(int s) { return (s - 1) + (s - 1) / 10; }
constexpr Bits RowsMask(int first, int last) {
    Bits m = 0;
    for (int s = first; s <= last; ++s) m |= Bits{1} << SquareBit(s);
    return m;
}
constexpr Bits UpTo15 = RowsMask(1, 15), UpTo20 = RowsMask(1, 20);
constexpr Bits From30 = RowsMask(30, 50), From35 = RowsMask(35, 50);

// Squares in square order (bit s - 1) spread to the gapped layout.
inline Bits Spread(Bits m) {
    return (m & 0x3FF) | ((m & (Bits{0x3FF} << 10)) << 1) | ((m & (Bits{0x3FF} << 20)) << 2) |
           ((m & (Bits{0x3FF} << 30)) << 3) | ((m & (Bits{0x3FF} << 40)) << 4);
}

struct BoardBits {
    Bits empty, humanMen, computerMen, humanKings, computerKings;
};

#if defined(__SSE2__) && !defined(ORVANDE_PORTABLE)
// The men's table values of one phase as bytes by square (index s - 1), and
// for the last two squares as they stand in a block of squares 36..51.
struct PhaseBytes {
    alignas(16) std::array<std::uint8_t, 48> human, computer;
    alignas(16) std::array<std::uint8_t, 16> humanTail, computerTail;
};
constexpr PhaseBytes MakeBytes(const Table& human, const Table& computer, int factor) {
    PhaseBytes t{};
    for (int s = 1; s <= 48; ++s) {
        t.human[s - 1] = static_cast<std::uint8_t>(factor * human[s]);
        t.computer[s - 1] = static_cast<std::uint8_t>(factor * computer[s]);
    }
    for (int s = 49; s <= 50; ++s) {
        t.humanTail[s - 36] = static_cast<std::uint8_t>(factor * human[s]);
        t.computerTail[s - 36] = static_cast<std::uint8_t>(factor * computer[s]);
    }
    return t;
}
alignas(16) constexpr PhaseBytes MidgameBytes = MakeBytes(HumanManMidgameTable,
                                                          ComputerManMidgameTable, 2);
alignas(16) constexpr PhaseBytes EndgameBytes = MakeBytes(HumanManEndgameTable,
                                                          ComputerManEndgameTable, 1);
#endif

// The Board as sets, and the men's table values: the computer's sum less the
// person's.
inline BoardBits ToBits(const char* b, bool midgame, int& tableSum) {
    // Bit s - 1 of each kind, in square order.
    Bits kind[5] = {0, 0, 0, 0, 0};
#if defined(__SSE2__) && !defined(ORVANDE_PORTABLE)
    // Squares 1..48 in three blocks of 16, and 49, 50 from a block ending
    // on the guard (squares 36..51).
    const __m128i v[4] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 1)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 17)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 33)),
                          _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 36))};
    __m128i is[5][4];
    for (int k = 0; k < 5; ++k) {
        const __m128i c = _mm_set1_epi8(static_cast<char>('0' + k));
        for (int j = 0; j < 4; ++j) is[k][j] = _mm_cmpeq_epi8(v[j], c);
        auto mask = [&](int j) { return Bits{static_cast<unsigned>(_mm_movemask_epi8(is[k][j]))}; };
        kind[k] = mask(0) | mask(1) << 16 | mask(2) << 32 | (mask(3) >> 13 & 3) << 48;
    }
    const PhaseBytes& t = midgame ? MidgameBytes : EndgameBytes;
    auto load = [](const std::uint8_t* p) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(p));
    };
    __m128i human = _mm_and_si128(load(t.humanTail.data()), is[1][3]);
    __m128i computer = _mm_and_si128(load(t.computerTail.data()), is[2][3]);
    const __m128i zero = _mm_setzero_si128();
    human = _mm_sad_epu8(human, zero);
    computer = _mm_sad_epu8(computer, zero);
    for (int j = 0; j < 3; ++j) {
        human = _mm_add_epi64(
            human, _mm_sad_epu8(_mm_and_si128(load(t.human.data() + 16 * j), is[1][j]), zero));
        computer = _mm_add_epi64(
            computer,
            _mm_sad_epu8(_mm_and_si128(load(t.computer.data() + 16 * j), is[2][j]), zero));
    }
    const __m128i difference = _mm_sub_epi64(computer, human);
    tableSum = _mm_cvtsi128_si32(difference) +
               _mm_cvtsi128_si32(_mm_unpackhi_epi64(difference, difference));
#else
    for (int s = 1; s <= 50; ++s) {
        const unsigned k = static_cast<unsigned char>(b[s]) - '0';
        if (k < 5) kind[k] |= Bits{1} << (s - 1);
    }
    const PhaseTables& phase = midgame ? Midgame : Endgame;
    tableSum = 0;
    for (int s = 1; s <= 50; ++s) {
        if (b[s] == HM) tableSum += phase.human[s];
        else if (b[s] == CM) tableSum += phase.computer[s];
    }
#endif
    return {Spread(kind[0]), Spread(kind[1]), Spread(kind[2]), Spread(kind[3]), Spread(kind[4])};
}

// The squares whose neighbour `delta` away (in the gapped layout) is in x.
template <int Delta>
constexpr Bits WithNeighbourIn(Bits x) {
    if constexpr (Delta > 0) return x >> Delta;
    else return x << -Delta;
}

inline int Count(Bits x) { return std::popcount(x); }

}  // namespace

// The bit counts want the processor's own instruction where there is one.
// Not with clang: it gives the clones of a member function names of their own
// and no plain one, which the callers in the other files need.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__)
#define ORVANDE_EVALUATE_CLONES __attribute__((target_clones("popcnt", "default")))
#else
#define ORVANDE_EVALUATE_CLONES
#endif

ORVANDE_EVALUATE_CLONES void ClassicSearch::Evaluate() {
    const std::uint8_t ply = Stack.Ply;
    const char* b = Stack.BoardStack[ply].cells.data();
    const std::uint8_t computerMen = Stack.ComputerMenCount[ply];
    const bool midgame = Stack.ComputerMenCount[0] > 9;
    const int w = computerMen > 9 ? 4 : 1;

    int tableSum = 0;
    const BoardBits x = ToBits(b, midgame, tableSum);
    const Bits em = x.empty, hm = x.humanMen, cm = x.computerMen;
    const Bits humanPieces = hm | x.humanKings, computerPieces = cm | x.computerKings;

    int e = 100;
    e += tableSum;

    // Neighbours of the same kind, and pieces of the other side to take.
    const Bits hmUL = WithNeighbourIn<-6>(hm), hmUR = WithNeighbourIn<-5>(hm);
    const Bits hmDR = WithNeighbourIn<6>(hm), hmDL = WithNeighbourIn<5>(hm);
    const Bits cmUL = WithNeighbourIn<-6>(cm), cmUR = WithNeighbourIn<-5>(cm);
    const Bits cmDR = WithNeighbourIn<6>(cm), cmDL = WithNeighbourIn<5>(cm);
    // A pair of neighbours counts once from each of its two men.
    e -= 2 * w * (Count(hm & hmUL) + Count(hm & hmUR));
    e += 2 * w * (Count(cm & cmUL) + Count(cm & cmUR));
    e -= Count(x.humanKings & hmUL) + Count(x.humanKings & hmUR) + Count(x.humanKings & hmDR) +
         Count(x.humanKings & hmDL);
    e += Count(x.computerKings & cmUL) + Count(x.computerKings & cmUR) +
         Count(x.computerKings & cmDR) + Count(x.computerKings & cmDL);
    e -= 5 * (Count(hm & WithNeighbourIn<-6>(computerPieces) & WithNeighbourIn<-12>(em)) +
              Count(hm & WithNeighbourIn<-5>(computerPieces) & WithNeighbourIn<-10>(em)) +
              Count(hm & WithNeighbourIn<6>(computerPieces) & WithNeighbourIn<12>(em)) +
              Count(hm & WithNeighbourIn<5>(computerPieces) & WithNeighbourIn<10>(em)));
    e += 5 * (Count(cm & WithNeighbourIn<-6>(humanPieces) & WithNeighbourIn<-12>(em)) +
              Count(cm & WithNeighbourIn<-5>(humanPieces) & WithNeighbourIn<-10>(em)) +
              Count(cm & WithNeighbourIn<6>(humanPieces) & WithNeighbourIn<12>(em)) +
              Count(cm & WithNeighbourIn<5>(humanPieces) & WithNeighbourIn<10>(em)));
    e += 80 * (Count(x.computerKings) - Count(x.humanKings));

    // Two rows from a square: the squares one step beyond the empty
    // neighbours, so these shifts are taken only where both neighbours exist.
    const Bits emUL = WithNeighbourIn<-6>(em), emUR = WithNeighbourIn<-5>(em);
    const Bits emDR = WithNeighbourIn<6>(em), emDL = WithNeighbourIn<5>(em);
    const Bits emUp2 =
        WithNeighbourIn<-10>(em) & WithNeighbourIn<-11>(em) & WithNeighbourIn<-12>(em);
    const Bits emDown2 =
        WithNeighbourIn<10>(em) & WithNeighbourIn<11>(em) & WithNeighbourIn<12>(em);

    // The squares behind a man empty, and further behind.
    const Bits hmOpenBehind = hm & emDR & emDL;
    const Bits hmOpenBehind2 = hmOpenBehind & emDown2;
    const Bits hmAlone = hmOpenBehind2 & ~hmUL & ~hmUR;
    e += 12 * Count(hmOpenBehind) + 15 * Count(hmOpenBehind2) + 15 * Count(hmAlone);
    const Bits cmOpenBehind = cm & emUL & emUR;
    const Bits cmOpenBehind2 = cmOpenBehind & emUp2;
    const Bits cmAlone = cmOpenBehind2 & ~cmDR & ~cmDL;
    e -= 12 * Count(cmOpenBehind) + 15 * Count(cmOpenBehind2) + 15 * Count(cmAlone);

    // A man with an open way to the crowning row.
    const Bits hmOpenAhead = hm & emUL & emUR & emUp2;
    e -= 10 * Count(hmOpenAhead & UpTo20) + 20 * Count(hmOpenAhead & UpTo15);
    const Bits cmOpenAhead = cm & emDR & emDL & emDown2;
    e += 10 * Count(cmOpenAhead & From30) + 20 * Count(cmOpenAhead & From35);

    // Patterns on fixed squares, tested on the sets.
    auto on = [](Bits set, int square) { return static_cast<int>(set >> SquareBit(square)) & 1; };
    auto all = [](Bits set, Bits squares) { return static_cast<int>((set & squares) == squares); };
    constexpr auto S = [](std::initializer_list<int> squares) {
        Bits m = 0;
        for (int sq : squares) m |= Bits{1} << SquareBit(sq);
        return m;
    };
    if (on(cm, 36) & all(em, S({41, 46, 47}))) e += 10 + 10 * on(em, 37) * (1 + on(em, 42));
    if (on(hm, 15) & all(em, S({10, 5, 4}))) e -= 10 + 10 * on(em, 14) * (1 + on(em, 9));
    e += 20 * (on(cm, 41) & all(em, S({46, 47, 42})));
    e -= 20 * (on(hm, 10) & all(em, S({5, 4, 9})));
    if (on(hm, 46)) e += on(cm, 36) ? -2 : 2 * on(cm, 37);
    if (on(hm, 5)) e += on(cm, 15) ? 2 : -2 * on(hm, 37);
    if (all(hm, S({40, 35}))) e -= 15 * (on(hm, 45) + (on(hm, 34) & on(em, 30)));
    if (all(cm, S({11, 16}))) e += 15 * (on(cm, 6) + (on(cm, 17) & on(em, 21)));
    e -= 30 * (on(hm, 26) & on(cm, 21));
    e += 30 * (on(cm, 25) & on(hm, 30));
    e -= 20 * (on(cm, 20) & (on(em, 25) ^ 1) & on(em, 15));
    e -= 20 * (on(cm, 11) & (on(em, 16) ^ 1) & on(em, 6));

    // Kings against few men.
    const std::uint8_t humanMen = Stack.HumanMenCount[ply];
    const std::uint8_t humanKings = Stack.HumanKingsCount[ply];
    const std::uint8_t computerKings = Stack.ComputerKingsCount[ply];
    if (humanKings >= 1 && humanMen < 3 && computerKings == 0) e -= 30;
    if (computerKings >= 1 && computerMen < 3 && humanKings == 0) e += 30;

    if (ply >= 1) {
        const rules::Square f =
            Stack.PlyMoveLists[ply - 1][Stack.MoveIndex[ply]][Stack.CaptureSlots[ply - 1] + 1];
        if (b[f] == HM && f <= 10) e -= 10;
        if (b[f] == CM && f >= 40) e += 10;
        const rules::MoveRecord& first = Stack.PlyMoveLists[0][Stack.MoveIndex[1]];
        const rules::Square o = first[0];
        const rules::Square g = first[Stack.CaptureSlots[0] + 1];
        if (b[o] == CM && b[g] == CK) e += 30;
        if (b[o] == HM && b[g] == HK) e -= 30;
    }

    if (Stack.CaptureFlag[1] != 0) {
        e -= 5;
        if (Search.MoveNumber < 15) e -= 20;
    }

    // Men one or two rows from being crowned in a full game.
    if (computerMen > 9) e += 10 * (Count(cm & RowsMask(31, 45)) - Count(hm & RowsMask(6, 20)));

    if (e < -190) e = -190;
    if (e > 300) e = 300;
    Search.EvalScore = static_cast<std::uint8_t>((e + 100) / 2 - ply / 4 + 50);
}

}  // namespace engine
