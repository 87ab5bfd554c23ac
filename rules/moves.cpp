// Quiet moves, man and king captures, the move lists with the rule that the
// capture taking the most pieces must be played, and making a move.
#include "rules/moves.h"

#include <bit>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__) && !defined(ORVANDE_PORTABLE)
#include <emmintrin.h>
#endif

#include "rules/internal.h"
#include "rules/stack.h"

namespace rules {

void ClearMoveLists(SearchStack& stack, int first, int last) {
    for (int p = first; p <= last; ++p) {
        const int records = stack.RecordsWritten[p] + 1;
        std::memset(static_cast<void*>(stack.PlyMoveLists[p].data()), 0,
                    records * sizeof(MoveRecord));
        stack.RecordsWritten[p] = 0;
    }
}

SearchStack::SearchStack() : SearchStack(Unfilled{}) {
    for (auto& list : PlyMoveLists) std::memset(static_cast<void*>(list.data()), 0, sizeof list);
    RecordsWritten.fill(0);
    MoveIndex.fill(0);
    HumanMenCount.fill(0);
    ComputerMenCount.fill(0);
    HumanKingsCount.fill(0);
    ComputerKingsCount.fill(0);
    MaterialBalance.fill(0);
    CaptureSlots.fill(0);
    CaptureFlag.fill(0);
    QuietOrigins.fill(0);
    QuietTargets.fill(0);
    for (auto& record : Captures.CandidateCaptures) record.fill(0);
    Captures.CandidateLengths.fill(0);
}

SearchStack::SearchStack(Unfilled) {
    // Nothing is known of the lists: a clear takes them whole.
    RecordsWritten.fill(MaxMoves);
}

namespace {

const auto& N = NeighbourTable;

template <bool Human>
constexpr bool IsOpponent(char c) {
    return Human ? (c == ComputerMan || c == ComputerKing) : (c == HumanMan || c == HumanKing);
}

// Sets of squares as bits 1..50 of a word, to see at a glance whether a man
// can capture at all; the captures themselves are found square by square.
using SquareSet = std::uint64_t;

constexpr SquareSet SetOf(std::initializer_list<int> squares) {
    SquareSet set = 0;
    for (int s : squares) set |= SquareSet{1} << s;
    return set;
}
constexpr SquareSet AllSquares = ((SquareSet{1} << 51) - 1) & ~SquareSet{1};
constexpr SquareSet EvenRows = SetOf({1,  2,  3,  4,  5,  11, 12, 13, 14, 15, 21, 22, 23,
                                      24, 25, 31, 32, 33, 34, 35, 41, 42, 43, 44, 45});
constexpr SquareSet OddRows = AllSquares & ~EvenRows;
constexpr SquareSet RightColumn = SetOf({5, 15, 25, 35, 45});
constexpr SquareSet LeftColumn = SetOf({6, 16, 26, 36, 46});

// The squares one step from each square of x in direction d.
template <int d>
constexpr SquareSet Step(SquareSet x) {
    if constexpr (d == 0)
        return (((x & EvenRows) >> 5) | ((x & OddRows & ~LeftColumn) >> 6)) & AllSquares;
    else if constexpr (d == 1)
        return (((x & EvenRows & ~RightColumn) >> 4) | ((x & OddRows) >> 5)) & AllSquares;
    else if constexpr (d == 2)
        return (((x & EvenRows & ~RightColumn) << 6) | ((x & OddRows) << 5)) & AllSquares;
    else return (((x & EvenRows) << 5) | ((x & OddRows & ~LeftColumn) << 4)) & AllSquares;
}

// Checked against the numbering: row r holds 5r+1..5r+5, in the odd columns
// of the even rows and the even columns of the odd rows.
template <int d>
constexpr bool StepAgreesWithTable() {
    constexpr int dr[4] = {-1, -1, 1, 1}, dc[4] = {-1, 1, 1, -1};
    for (int s = 1; s <= 50; ++s) {
        const int r = (s - 1) / 5, c = 2 * ((s - 1) % 5) + (r % 2 == 0 ? 1 : 0);
        const int nr = r + dr[d], nc = c + dc[d];
        const SquareSet expected =
            (nr < 0 || nr > 9 || nc < 0 || nc > 9) ? 0 : SquareSet{1} << (5 * nr + nc / 2 + 1);
        if (Step<d>(SquareSet{1} << s) != expected) return false;
    }
    return true;
}
static_assert(StepAgreesWithTable<0>() && StepAgreesWithTable<1>() && StepAgreesWithTable<2>() &&
              StepAgreesWithTable<3>());

// The squares seen from each square in direction d, out to the edge.
constexpr auto MakeRays() {
    std::array<std::array<SquareSet, 52>, 4> rays{};
    for (int s = 1; s <= 50; ++s) {
        SquareSet x = SquareSet{1} << s;
        while ((x = Step<0>(x)) != 0) rays[0][s] |= x;
        x = SquareSet{1} << s;
        while ((x = Step<1>(x)) != 0) rays[1][s] |= x;
        x = SquareSet{1} << s;
        while ((x = Step<2>(x)) != 0) rays[2][s] |= x;
        x = SquareSet{1} << s;
        while ((x = Step<3>(x)) != 0) rays[3][s] |= x;
    }
    return rays;
}
constexpr auto Rays = MakeRays();
static_assert(Rays[2][1] == SetOf({7, 12, 18, 23, 29, 34, 40, 45}));
static_assert(Rays[0][50] == SetOf({44, 39, 33, 28, 22, 17, 11, 6}) && Rays[1][5] == 0);

// The first square of `occupied` from s in direction d, or OffBoard when the
// way is free to the edge: what a walk over the empty squares stops on.
// Directions 0 and 1 go towards lower squares, 2 and 3 towards higher ones.
inline Square FirstOccupied(int d, Square s, SquareSet occupied) {
    const SquareSet seen = Rays[d][s] & occupied;
    if (seen == 0) return OffBoard;
    return static_cast<Square>(d < 2 ? 63 - __builtin_clzll(seen) : __builtin_ctzll(seen));
}

#if defined(__SSE2__) && !defined(ORVANDE_PORTABLE)
// A Board held in four registers: characters 0..15, 16..31 and 32..47, and
// 48..51 in the low bytes of the fourth. A new Board is built in them and
// stored whole, and the next generation reads it back the same way, which
// lets the reads take the values straight from the writes.
struct BoardParts {
    __m128i part[4];
};
constexpr int PartStart[4] = {0, 16, 32, 48};

inline BoardParts LoadParts(const char* b) {
    BoardParts p;
    for (int k = 0; k < 3; ++k)
        p.part[k] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + PartStart[k]));
    std::int32_t last = 0;
    std::memcpy(&last, b + 48, sizeof last);
    p.part[3] = _mm_cvtsi32_si128(last);
    return p;
}

inline void StoreParts(const BoardParts& p, char* b) {
    for (int k = 0; k < 3; ++k)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(b + PartStart[k]), p.part[k]);
    const std::int32_t last = _mm_cvtsi128_si32(p.part[3]);
    std::memcpy(b + 48, &last, sizeof last);
}

// 0xFF at index 56 only: the 16 bytes from 56 - k have 0xFF at byte k when k
// is 0..15 and nowhere otherwise.
constexpr auto MakeByteMasks() {
    std::array<unsigned char, 128> t{};
    t[56] = 0xFF;
    return t;
}
alignas(16) constexpr std::array<unsigned char, 128> ByteMasks = MakeByteMasks();

inline void PutPiece(BoardParts& p, Square s, char code) {
    const __m128i value = _mm_set1_epi8(code);
    for (int k = 0; k < 4; ++k) {
        const __m128i mask = _mm_loadu_si128(
            reinterpret_cast<const __m128i*>(ByteMasks.data() + 56 - (s - PartStart[k])));
        p.part[k] = _mm_or_si128(_mm_andnot_si128(mask, p.part[k]), _mm_and_si128(mask, value));
    }
}
#endif

// The squares of the Board as the side to move sees them. Outside capture
// generation a Board holds only the codes '0' to '4', so every square that
// is neither empty nor the side's own holds an opponent piece; `opponents`
// only tells where to look, the capture routines test each square again.
struct SideSets {
    SquareSet empty, men, kings, opponents;
};

template <bool Human>
SideSets SetsOfBoard(const char* b) {
    constexpr char man = Human ? HumanMan : ComputerMan;
    constexpr char king = Human ? HumanKing : ComputerKing;
    SideSets sets;
#if defined(__SSE2__) && !defined(ORVANDE_PORTABLE)
    const BoardParts parts = LoadParts(b);
    auto setOf = [&](char c) {
        const __m128i code = _mm_set1_epi8(c);
        const auto bits = [&](int k) {
            return static_cast<SquareSet>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(parts.part[k], code))));
        };
        return (bits(0) | bits(1) << 16 | bits(2) << 32 | bits(3) << 48) & AllSquares;
    };
    sets.empty = setOf(EmptySquare);
    sets.men = setOf(man);
    sets.kings = setOf(king);
#else
    sets = {};
    for (int s = 1; s <= 50; ++s) {
        const SquareSet bit = SquareSet{1} << s;
        if (b[s] == EmptySquare) sets.empty |= bit;
        else if (b[s] == man) sets.men |= bit;
        else if (b[s] == king) sets.kings |= bit;
    }
#endif
    sets.opponents = AllSquares & ~(sets.empty | sets.men | sets.kings);
    return sets;
}

// The men that can jump an opponent piece onto an empty square; any other man
// has no capture and adds nothing to the store.
inline SquareSet MenThatCanCapture(SquareSet men, SquareSet opponents, SquareSet empty) {
    return men & (Step<2>(Step<2>(empty) & opponents) | Step<3>(Step<3>(empty) & opponents) |
                  Step<0>(Step<0>(empty) & opponents) | Step<1>(Step<1>(empty) & opponents));
}

inline int LowestSquare(SquareSet set) { return __builtin_ctzll(set); }

// Copies the squares 0..length of a path. Square by square on purpose: the
// path was written square by square an instant ago, and a wide copy would
// wait for those writes to settle.
inline void CopyPath(const MoveRecord& from, MoveRecord& to, int length) {
    for (int i = 0; i <= length; ++i) to[i] = from[i];
}

inline SquareSet OccupiedOf(const char* b) {
    SquareSet set = 0;
    for (int s = 1; s <= 50; ++s)
        if (b[s] != EmptySquare) set |= SquareSet{1} << s;
    return set;
}

// Origin, 0 and destination in one store; the fourth byte lies behind the
// final square and is not part of the move.
inline void WriteQuietRecord(MoveRecord& m, Square s, Square t) {
    const std::uint32_t bytes = std::endian::native == std::endian::little
                                    ? static_cast<std::uint32_t>(s | t << 16)
                                    : static_cast<std::uint32_t>(s << 24 | t << 8);
    std::memcpy(m.data(), &bytes, sizeof bytes);
}

// One generation of the side to move on Board[Ply] of a stack: the Board it
// works on, whether the limits of the search apply, and the capture store.
template <bool Human>
class Generation {
  public:
    explicit Generation(SearchStack& stack)
        : Stack(stack),
          C(stack.Captures),
          b(stack.BoardStack[stack.Ply].cells.data()),
          Limited(!(stack.CompleteGeneration || stack.Ply == 0)) {}

    // Steps 1 to 4 of a generation: every capture of the side into the store,
    // then the longest ones into the move list of Ply. Most positions have no
    // capture at all, and the sets tell which men have one.
    void GenerateCaptures(const SideSets& sets) {
        Stack.CaptureSlots[Stack.Ply] = 0;
        C.CandidateCount = 0;
        C.KeptCandidates = 0;
        Stack.MovesDropped = false;
        const SquareSet men = sets.men, kings = sets.kings;
        const SquareSet capturers = MenThatCanCapture(men, sets.opponents, sets.empty) | kings;
        if (capturers != 0) {
            const char king = Human ? HumanKing : ComputerKing;
            for (SquareSet pieces = capturers; pieces != 0; pieces &= pieces - 1) {
                const Square s = static_cast<Square>(LowestSquare(pieces));
                C.CapturingSquare = s;
                C.PathLength = 0;
                C.CurrentPath[0] = s;
                if (b[s] == king) {
                    C.KingOccupied = AllSquares & ~sets.empty & ~(SquareSet{1} << s);
                    b[s] = EmptySquare;
                    KingCaptures(s, 0);
                    b[s] = king;
                } else {
                    ManCaptures(s, 0);
                }
            }
        }
        Stack.CaptureFlag[Stack.Ply] = Stack.CaptureSlots[Stack.Ply];
        Stack.MoveCount = 0;
        if (Stack.CaptureSlots[Stack.Ply] != 0) {
            MoveList& list = Stack.PlyMoveLists[Stack.Ply];
            const int length = Stack.CaptureSlots[Stack.Ply] + 1;
            for (int n = 1; n <= C.KeptCandidates; ++n)
                CopyPath(C.CandidateCaptures[n], list[n], length);
            Stack.MoveCount = C.KeptCandidates;
            NoteWritten(C.KeptCandidates);
        }
    }

    // Quiet moves straight into the records of the list of Ply, in the order
    // of the quiet-move routines and with their limit.
    void QuietRecords(const SideSets& sets) {
        MoveList& list = Stack.PlyMoveLists[Stack.Ply];
        const SquareSet men = sets.men, kings = sets.kings, empty = sets.empty;
        const SquareSet occupied = AllSquares & ~empty;
        constexpr int first = Human ? 0 : 2, second = Human ? 1 : 3;
        // The men with a free square in each of their two directions; a blocked
        // man adds nothing and is passed over.
        const SquareSet firstFree = men & Step<(first + 2) % 4>(empty);
        const SquareSet secondFree = men & Step<(second + 2) % 4>(empty);
        int count = 0;
        auto add = [&](Square s, Square t) {
            if (count >= MaxMoves) return;  // more than any position allows
            WriteQuietRecord(list[++count], s, t);
        };
        // A side has at most 4 moves onto each empty square (the nearest piece
        // along each diagonal), 200 in all, so a man's two records always fit;
        // both are written whether or not they are moves, and kept if they are.
        static_assert(MaxMoves >= 4 * 50);
        for (SquareSet pieces = firstFree | secondFree | kings; pieces != 0; pieces &= pieces - 1) {
            if (Limited && count >= QuietMoveLimit) break;
            const Square s = static_cast<Square>(LowestSquare(pieces));
            if (men >> s & 1) {
                const int c1 = count + static_cast<int>(firstFree >> s & 1);
                WriteQuietRecord(list[count + 1], s, N[first][s]);
                WriteQuietRecord(list[c1 + 1], s, N[second][s]);
                count = c1 + static_cast<int>(secondFree >> s & 1);
            } else {
                // The empty squares up to the first piece, nearest first.
                for (int d = 0; d < 4; ++d) {
                    SquareSet free = Rays[d][s] & ~Rays[d][FirstOccupied(d, s, occupied)] & empty;
                    while (free != 0) {
                        const int t = d < 2 ? 63 - __builtin_clzll(free) : __builtin_ctzll(free);
                        add(s, static_cast<Square>(t));
                        free &= ~(SquareSet{1} << t);
                    }
                }
            }
        }
        Stack.MoveCount = count;
        // A man's second record may lie one past the last move.
        NoteWritten(count < MaxMoves ? count + 1 : MaxMoves);
    }

    // The person's quiet moves into QuietOrigins and QuietTargets.
    void QuietMoves() {
        const char man = Human ? HumanMan : ComputerMan;
        const char king = Human ? HumanKing : ComputerKing;
        const int first = Human ? 0 : 2, second = Human ? 1 : 3;
        for (int s = 1; s <= 50; ++s) {
            if (Limited && Stack.MoveCount >= QuietMoveLimit) break;
            const char c = b[s];
            if (c == man) {
                Square t = N[first][s];
                if (b[t] == EmptySquare) AddQuiet(static_cast<Square>(s), t);
                t = N[second][s];
                if (b[t] == EmptySquare) AddQuiet(static_cast<Square>(s), t);
            } else if (c == king) {
                for (int d = 0; d < 4; ++d) {
                    Square t = static_cast<Square>(s);
                    while (b[N[d][t]] == EmptySquare) {
                        t = N[d][t];
                        AddQuiet(static_cast<Square>(s), t);
                    }
                }
            }
        }
    }

    // The captures of the piece on CapturingSquare from PathLength on.
    void CapturesOfOnePiece(bool king) {
        C.CurrentPath[0] = C.CapturingSquare;
        if (king) {
            C.KingOccupied = OccupiedOf(b);
            KingCaptures(C.CapturingSquare, C.PathLength / 2);
        } else {
            ManCaptures(C.CapturingSquare, C.PathLength / 2);
        }
    }

  private:
    SearchStack& Stack;
    CaptureStore& C;
    char* const b;
    const bool Limited;

    void NoteWritten(int last) {
        if (Stack.RecordsWritten[Stack.Ply] < last) Stack.RecordsWritten[Stack.Ply] = last;
    }

    // A capture step reaching odd index `slot` begins: if it is the longest so
    // far, everything kept until now is shorter and can no longer become a move.
    void BeginStep(int slot) {
        if (Stack.CaptureSlots[Stack.Ply] < slot) {
            Stack.CaptureSlots[Stack.Ply] = static_cast<std::uint8_t>(slot);
            C.KeptCandidates = 0;
            Stack.MovesDropped = false;
        }
    }

    // One more capture step, ending at index `length` of CurrentPath.
    void RecordStep(int length) {
        ++C.CandidateCount;
        if (length != Stack.CaptureSlots[Stack.Ply] + 1) return;
        if (C.KeptCandidates >= CaptureStore::Capacity) {
            Stack.MovesDropped = true;
            return;
        }
        ++C.KeptCandidates;
        CopyPath(C.CurrentPath, C.CandidateCaptures[C.KeptCandidates], length);
        C.CandidateLengths[C.KeptCandidates] = static_cast<std::uint8_t>(length);
    }

    // The man is virtually on c after k captures; it is not on the Board.
    void ManCaptures(Square c, int k) {
        if (Limited && C.CandidateCount >= CandidateLimit) return;
        if (k >= MaxCaptures) return;  // no room for another capture in a record
        const char own = Human ? HumanMan : ComputerMan;
        for (int d = 0; d < 4; ++d) {
            const Square p = N[d][c];
            const char jumped = b[p];
            if (!IsOpponent<Human>(jumped)) continue;
            const Square l = N[d][p];
            if (b[l] != EmptySquare) continue;
            const int slot = 2 * k + 1;
            BeginStep(slot);
            b[p] = (jumped == HumanMan || jumped == ComputerMan) ? JumpedMan : JumpedKing;
            b[c] = EmptySquare;
            C.CurrentPath[slot] = p;
            C.CurrentPath[slot + 1] = l;
            RecordStep(slot + 1);
            ManCaptures(l, k + 1);
            b[l] = EmptySquare;
            b[c] = own;
            b[p] = jumped;
        }
    }

    // The king is virtually on c after k captures; it is not on the Board.
    // The occupied squares stay the same throughout: the king is lifted off
    // the Board, and a jumped piece keeps its square until the move is made.
    void KingCaptures(Square c, int k) {
        if (Limited && C.CandidateCount >= CandidateLimit) return;
        if (k >= MaxCaptures) return;
        for (int d = 0; d < 4; ++d) {
            const auto& step = N[d];
            const Square p = FirstOccupied(d, c, C.KingOccupied);
            const char jumped = b[p];
            if (!IsOpponent<Human>(jumped)) continue;
            Square landing = step[p];
            if (b[landing] != EmptySquare) continue;
            const int slot = 2 * k + 1;
            BeginStep(slot);
            b[p] = (jumped == HumanMan || jumped == ComputerMan) ? JumpedMan : JumpedKing;
            C.CurrentPath[slot] = p;
            // Every empty square behind the piece, nearest first, each followed
            // at once by its continuations.
            for (;;) {
                C.CurrentPath[slot + 1] = landing;
                RecordStep(slot + 1);
                KingCaptures(landing, k + 1);
                const Square next = step[landing];
                if (b[next] != EmptySquare) break;
                landing = next;
            }
            b[p] = jumped;
        }
    }

    void AddQuiet(Square s, Square t) {
        if (Stack.MoveCount >= MaxMoves) return;  // more than any position allows
        ++Stack.MoveCount;
        Stack.QuietOrigins[Stack.MoveCount] = s;
        Stack.QuietTargets[Stack.MoveCount] = t;
    }
};

// A whole generation. The quiet moves go straight into the records: the
// buffers QuietOrigins and QuietTargets are filled by the quiet-move routines
// themselves, which the person's turn calls.
template <bool Human>
void CapturesOrQuietMoves(SearchStack& stack) {
    const SideSets sets = SetsOfBoard<Human>(stack.BoardStack[stack.Ply].cells.data());
    Generation<Human> generation(stack);
    generation.GenerateCaptures(sets);
    if (stack.CaptureSlots[stack.Ply] != 0) return;
    generation.QuietRecords(sets);
    stack.CaptureSlots[stack.Ply] = 1;
}

}  // namespace

void GenerateQuietMovesHuman(SearchStack& stack) { Generation<true>(stack).QuietMoves(); }

void detail::GenerateManCapturesHuman(SearchStack& stack) {
    Generation<true>(stack).CapturesOfOnePiece(false);
}
void detail::GenerateKingCapturesHuman(SearchStack& stack) {
    Generation<true>(stack).CapturesOfOnePiece(true);
}

void ClearCandidateStore(SearchStack& stack) {
    for (auto& record : stack.Captures.CandidateCaptures) record.fill(0);
}

void GenerateMoves(SearchStack& stack, std::uint8_t side) {
    if (side == HumanSide) CapturesOrQuietMoves<true>(stack);
    else CapturesOrQuietMoves<false>(stack);
}

void GenerateHumanCaptures(SearchStack& stack) {
    Generation<true>(stack).GenerateCaptures(
        SetsOfBoard<true>(stack.BoardStack[stack.Ply].cells.data()));
}

namespace {

// The piece that stands on the final square: a man ending on the far row is
// crowned, whatever rows it crossed on the way.
inline char PieceAfterMove(char piece, Square final) {
    if (final >= 1 && final <= 5 && piece == HumanMan) return HumanKing;
    if (final >= 46 && final <= 50 && piece == ComputerMan) return ComputerKing;
    return piece;
}

// Board b from the parent and move m (final square at n + 1): the origin
// emptied, the jumped pieces (odd indices) removed all at once, `placed` on
// the final square. The landing squares between the jumps are empty, or the
// origin the piece left. Returns whether a man now stands one or two rows
// from being crowned (human men on 6..15, computer men on 36..45).
inline bool BuildBoard(const Board& parent, Board& b, const MoveRecord& m, int n, bool capture,
                       char placed) {
    const Square origin = m[0], final = m[n + 1];
#if defined(__SSE2__) && !defined(ORVANDE_PORTABLE)
    BoardParts parts = LoadParts(parent.cells.data());
    PutPiece(parts, origin, EmptySquare);
    if (capture)
        for (int i = 1; i <= n; i += 2) PutPiece(parts, m[i], EmptySquare);
    PutPiece(parts, final, placed);
    StoreParts(parts, b.cells.data());
    const unsigned humanNear = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(parts.part[0], _mm_set1_epi8(HumanMan))));
    const unsigned computerNear = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(parts.part[2], _mm_set1_epi8(ComputerMan))));
    return (humanNear & 0xFFC0u) != 0 || (computerNear & 0x3FF0u) != 0;
#else
    if (&b != &parent) b = parent;
    b[origin] = EmptySquare;
    if (capture)
        for (int i = 1; i <= n; i += 2) b[m[i]] = EmptySquare;
    b[final] = placed;
    bool nearCrowning = false;
    for (int s = 6; s <= 15; ++s) nearCrowning |= b[s] == HumanMan;
    for (int s = 36; s <= 45; ++s) nearCrowning |= b[s] == ComputerMan;
    return nearCrowning;
#endif
}

}  // namespace

MoveEffects MakeMove(SearchStack& stack) {
    const MoveRecord& m = stack.PlyMoveLists[stack.ParentPly][stack.MoveIndex[stack.Ply]];
    const int n = stack.CaptureSlots[stack.ParentPly];
    const Square final = m[n + 1];
    const Board& parent = stack.BoardStack[stack.ParentPly];

    std::uint8_t balance = stack.MaterialBalance[stack.ParentPly];
    std::uint8_t humanMen = stack.HumanMenCount[stack.ParentPly],
                 computerMen = stack.ComputerMenCount[stack.ParentPly];
    std::uint8_t humanKings = stack.HumanKingsCount[stack.ParentPly];
    std::uint8_t computerKings = stack.ComputerKingsCount[stack.ParentPly];

    const char piece = parent[m[0]];
    const bool capture = stack.CaptureFlag[stack.ParentPly] != 0;
    if (capture) {
        for (int i = 1; i <= n; i += 2) {
            switch (parent[m[i]]) {
                case HumanMan:
                    ++balance;
                    --humanMen;
                    break;
                case ComputerMan:
                    --balance;
                    --computerMen;
                    break;
                case HumanKing:
                    balance += 3;
                    --humanKings;
                    break;
                case ComputerKing:
                    balance -= 3;
                    --computerKings;
                    break;
                default: break;
            }
        }
    }

    const char placed = PieceAfterMove(piece, final);
    const bool crowned = placed != piece;
    if (placed == HumanKing && crowned) {
        balance -= 2;
        --humanMen;
        ++humanKings;
    } else if (placed == ComputerKing && crowned) {
        balance += 2;
        --computerMen;
        ++computerKings;
    }
    const bool nearCrowning =
        BuildBoard(parent, stack.BoardStack[stack.Ply], m, n, capture, placed);

    stack.MaterialBalance[stack.Ply] = balance;
    stack.HumanMenCount[stack.Ply] = humanMen;
    stack.ComputerMenCount[stack.Ply] = computerMen;
    stack.HumanKingsCount[stack.Ply] = humanKings;
    stack.ComputerKingsCount[stack.Ply] = computerKings;

    return {crowned, nearCrowning};
}

Board BoardAfterMove(const Board& parent, const MoveRecord& move, int captureSlots) {
    Board after;
    BuildBoard(parent, after, move, captureSlots, move[1] != 0,
               PieceAfterMove(parent[move[0]], move[captureSlots + 1]));
    return after;
}

void MakeMoveOnBoard(SearchStack& stack, int move) {
    const MoveRecord& m = stack.PlyMoveLists[stack.ParentPly][move];
    const int n = stack.CaptureSlots[stack.ParentPly];
    const Board& parent = stack.BoardStack[stack.ParentPly];
    BuildBoard(parent, stack.BoardStack[stack.Ply], m, n, stack.CaptureFlag[stack.ParentPly] != 0,
               PieceAfterMove(parent[m[0]], m[n + 1]));
}

}  // namespace rules
