// Quiet moves, man and king captures, the move lists with the rule that the
// capture taking the most pieces must be played, and making a move.
#include "rules/moves.h"

#include <bit>
#include <cstring>
#include <type_traits>

#include "rules/bitboard.h"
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

// The four directions one after the other, each a constant of its own call,
// so that every step is a fixed shift.
template <typename F>
inline void ForEachDirection(F&& f) {
    f(std::integral_constant<int, 0>{});
    f(std::integral_constant<int, 1>{});
    f(std::integral_constant<int, 2>{});
    f(std::integral_constant<int, 3>{});
}

// The squares seen from each square in direction d, out to the edge, by bit.
constexpr Bits StepIn(int d, Bits x) { return d < 2 ? x >> -StepShift[d] : x << StepShift[d]; }
constexpr auto MakeRays() {
    std::array<std::array<Bits, 64>, 4> rays{};
    for (int s = 1; s <= 50; ++s)
        for (int d = 0; d < 4; ++d)
            for (Bits x = BitOfSquare[s]; (x = StepIn(d, x) & SquareBits) != 0;)
                rays[d][SquareBit(s)] |= x;
    return rays;
}
constexpr auto Rays = MakeRays();
static_assert(Rays[2][SquareBit(1)] ==
              (BitOfSquare[7] | BitOfSquare[12] | BitOfSquare[18] | BitOfSquare[23] |
               BitOfSquare[29] | BitOfSquare[34] | BitOfSquare[40] | BitOfSquare[45]));
static_assert(Rays[1][SquareBit(5)] == 0 && Rays[0][SquareBit(6)] == 0);

// Checked against the numbering: row r holds 5r+1..5r+5, in the odd columns
// of the even rows and the even columns of the odd rows.
constexpr bool StepsAgreeWithNumbering() {
    constexpr int dr[4] = {-1, -1, 1, 1}, dc[4] = {-1, 1, 1, -1};
    for (int s = 1; s <= 50; ++s) {
        const int r = (s - 1) / 5, c = 2 * ((s - 1) % 5) + (r % 2 == 0 ? 1 : 0);
        for (int d = 0; d < 4; ++d) {
            const int nr = r + dr[d], nc = c + dc[d];
            const Bits expected =
                (nr < 0 || nr > 9 || nc < 0 || nc > 9) ? 0 : BitOfSquare[5 * nr + nc / 2 + 1];
            if ((StepIn(d, BitOfSquare[s]) & SquareBits) != expected) return false;
        }
    }
    return true;
}
static_assert(StepsAgreeWithNumbering());

// The nearest square of `seen`, a set on the ray from a square in direction
// d: directions 0 and 1 go towards lower squares, 2 and 3 towards higher ones.
template <int d>
inline int Nearest(Bits seen) {
    return d < 2 ? 63 - std::countl_zero(seen) : std::countr_zero(seen);
}

inline int LowestBit(Bits set) { return std::countr_zero(set); }

// Copies the squares 0..length of a path. Square by square on purpose: the
// path was written square by square an instant ago, and a wide copy would
// wait for those writes to settle.
inline void CopyPath(const MoveRecord& from, MoveRecord& to, int length) {
    for (int i = 0; i <= length; ++i) to[i] = from[i];
}

// Origin, 0 and destination in one store; the fourth byte lies behind the
// final square and is not part of the move.
inline void WriteQuietRecord(MoveRecord& m, Square s, Square t) {
    const std::uint32_t bytes = std::endian::native == std::endian::little
                                    ? static_cast<std::uint32_t>(s | t << 16)
                                    : static_cast<std::uint32_t>(s << 24 | t << 8);
    std::memcpy(m.data(), &bytes, sizeof bytes);
}

// One generation of the side to move on Board[Ply] of a stack: the side's
// pieces, whether the limits of the search apply, and the capture store.
template <bool Human>
class Generation {
  public:
    static constexpr int First = Human ? 0 : 2, Second = Human ? 1 : 3;

    explicit Generation(SearchStack& stack)
        : Stack(stack),
          C(stack.Captures),
          Limited(!(stack.CompleteGeneration || stack.Ply == 0)),
          Men(Human ? stack.BoardStack[stack.Ply].humanMen
                    : stack.BoardStack[stack.Ply].computerMen),
          Kings(Human ? stack.BoardStack[stack.Ply].humanKings
                      : stack.BoardStack[stack.Ply].computerKings),
          Opponents(Human ? stack.BoardStack[stack.Ply].Computer()
                          : stack.BoardStack[stack.Ply].Human()),
          BoardEmpty(stack.BoardStack[stack.Ply].Empty()),
          // The men with a free square in each of their two directions.
          FirstFree(Men & Step<(First + 2) % 4>(BoardEmpty)),
          SecondFree(Men & Step<(Second + 2) % 4>(BoardEmpty)) {}

    // Steps 1 to 4 of a generation: every capture of the side into the store,
    // then the longest ones into the move list of Ply. Most positions have no
    // capture at all, and the sets tell which men have one.
    void GenerateCaptures() {
        Stack.CaptureSlots[Stack.Ply] = 0;
        C.CandidateCount = 0;
        C.KeptCandidates = 0;
        Stack.MovesDropped = false;
        for (Bits pieces = MenThatCanCapture() | Kings; pieces != 0; pieces &= pieces - 1) {
            const int c = LowestBit(pieces);
            C.CapturingSquare = SquareOfBit[c];
            C.PathLength = 0;
            C.CurrentPath[0] = C.CapturingSquare;
            Empty = BoardEmpty | Bits{1} << c;
            if (Kings >> c & 1) KingCaptures(c, 0, 0);
            else ManCaptures(c, 0, 0);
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

    // Quiet moves straight into the records of the list of Ply, origin by
    // origin, and below ply 0 no further origin once QuietMoveLimit moves are
    // listed.
    void QuietRecords() {
        MoveList& list = Stack.PlyMoveLists[Stack.Ply];
        int count = 0;
        // A side has at most 4 moves onto each empty square (the nearest piece
        // along each diagonal), 200 in all, so a man's two records always fit;
        // both are written whether or not they are moves, and kept if they are.
        static_assert(MaxMoves >= 4 * 50);
        for (Bits pieces = FirstFree | SecondFree | Kings; pieces != 0; pieces &= pieces - 1) {
            if (Limited && count >= QuietMoveLimit) break;
            const int c = LowestBit(pieces);
            const Square s = SquareOfBit[c];
            if (Men >> c & 1) {
                const int c1 = count + static_cast<int>(FirstFree >> c & 1);
                WriteQuietRecord(list[count + 1], s, N[First][s]);
                WriteQuietRecord(list[c1 + 1], s, N[Second][s]);
                count = c1 + static_cast<int>(SecondFree >> c & 1);
            } else {
                // The empty squares up to the first piece, nearest first.
                ForEachDirection([&](auto dir) {
                    constexpr int d = decltype(dir)::value;
                    for (Bits t = Step<d>(Bits{1} << c) & BoardEmpty; t != 0;
                         t = Step<d>(t) & BoardEmpty)
                        WriteQuietRecord(list[++count], s, SquareOfBit[LowestBit(t)]);
                });
            }
        }
        Stack.MoveCount = count;
        // A man's second record may lie one past the last move.
        NoteWritten(count + 1);
    }

    // The number of records QuietRecords writes as moves. Far from the limit
    // the sets give it at once; near it, the origins are taken one by one.
    [[gnu::always_inline]] int QuietCount() const {
        const int all = std::popcount(FirstFree) + std::popcount(SecondFree) + KingMoves(Kings);
        if (!Limited || all <= QuietMoveLimit) return all;
        int count = 0;
        for (Bits pieces = FirstFree | SecondFree | Kings; pieces != 0; pieces &= pieces - 1) {
            if (count >= QuietMoveLimit) break;
            const int c = LowestBit(pieces);
            count += Men >> c & 1 ? static_cast<int>((FirstFree >> c & 1) + (SecondFree >> c & 1))
                                  : KingMoves(Bits{1} << c);
        }
        return count;
    }

    // The person's quiet moves, added to QuietOrigins and QuietTargets.
    void QuietMoves() {
        for (Bits pieces = Men | Kings; pieces != 0; pieces &= pieces - 1) {
            if (Limited && Stack.MoveCount >= QuietMoveLimit) break;
            const int c = LowestBit(pieces);
            const Square s = SquareOfBit[c];
            if (Men >> c & 1) {
                if (FirstFree >> c & 1) AddQuiet(s, N[First][s]);
                if (SecondFree >> c & 1) AddQuiet(s, N[Second][s]);
            } else {
                ForEachDirection([&](auto dir) {
                    constexpr int d = decltype(dir)::value;
                    for (Bits t = Step<d>(Bits{1} << c) & BoardEmpty; t != 0;
                         t = Step<d>(t) & BoardEmpty)
                        AddQuiet(s, SquareOfBit[LowestBit(t)]);
                });
            }
        }
    }

    // The captures of the piece on CapturingSquare from PathLength on.
    void CapturesOfOnePiece(bool king) {
        C.CurrentPath[0] = C.CapturingSquare;
        const int c = SquareBit(C.CapturingSquare);
        Empty = BoardEmpty | Bits{1} << c;
        Bits taken = 0;
        for (int i = 1; i < C.PathLength; i += 2) taken |= BitOfSquare[C.CurrentPath[i]];
        if (king) KingCaptures(c, C.PathLength / 2, taken);
        else ManCaptures(c, C.PathLength / 2, taken);
    }

  private:
    SearchStack& Stack;
    CaptureStore& C;
    const bool Limited;
    const Bits Men, Kings, Opponents, BoardEmpty, FirstFree, SecondFree;
    // The empty squares while one piece's captures are explored: the piece
    // has left its square, the pieces it takes stay until the move is made.
    Bits Empty = 0;

    void NoteWritten(int last) {
        if (Stack.RecordsWritten[Stack.Ply] < last) Stack.RecordsWritten[Stack.Ply] = last;
    }

    // The men that can jump an opponent piece onto an empty square; any other
    // man has no capture and adds nothing to the store.
    Bits MenThatCanCapture() const {
        const Bits e = BoardEmpty, o = Opponents;
        return Men & (Step<2>(Step<2>(e) & o) | Step<3>(Step<3>(e) & o) | Step<0>(Step<0>(e) & o) |
                      Step<1>(Step<1>(e) & o));
    }

    // The quiet moves of the kings of a set: along each diagonal the empty
    // squares up to the first piece. Two kings never share such a square in
    // one direction, the nearer one standing in the other's way.
    [[gnu::always_inline]] int KingMoves(Bits kings) const {
        int count = 0;
        if (kings == 0) return count;
        ForEachDirection([&](auto dir) {
            constexpr int d = decltype(dir)::value;
            for (Bits t = Step<d>(kings) & BoardEmpty; t != 0; t = Step<d>(t) & BoardEmpty)
                count += std::popcount(t);
        });
        return count;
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

    // The man is virtually on bit c after k captures, the pieces of `taken`
    // jumped on the way.
    void ManCaptures(int c, int k, Bits taken) {
        if (Limited && C.CandidateCount >= CandidateLimit) return;
        if (k >= MaxCaptures) return;  // no room for another capture in a record
        const Bits at = Bits{1} << c, jumpable = Opponents & ~taken;
        ForEachDirection([&](auto dir) {
            constexpr int d = decltype(dir)::value;
            const Bits jumped = Step<d>(at) & jumpable;
            if (jumped == 0 || (Step<d>(jumped) & Empty) == 0) return;
            const int slot = 2 * k + 1, landing = c + 2 * StepShift[d];
            BeginStep(slot);
            C.CurrentPath[slot] = SquareOfBit[c + StepShift[d]];
            C.CurrentPath[slot + 1] = SquareOfBit[landing];
            RecordStep(slot + 1);
            // Most landings end the capture: only a man with a piece to jump
            // there goes on.
            if (ManCanCapture(Bits{1} << landing, jumpable & ~jumped))
                ManCaptures(landing, k + 1, taken | jumped);
        });
    }

    // Whether the man on `at` has an opponent of `jumpable` to jump onto an
    // empty square.
    bool ManCanCapture(Bits at, Bits jumpable) const {
        return ((Step<0>(Step<0>(at) & jumpable) | Step<1>(Step<1>(at) & jumpable) |
                 Step<2>(Step<2>(at) & jumpable) | Step<3>(Step<3>(at) & jumpable)) &
                Empty) != 0;
    }

    // The king is virtually on bit c after k captures. The occupied squares
    // stay the same throughout: the king has left its square, and a jumped
    // piece keeps its square until the move is made.
    void KingCaptures(int c, int k, Bits taken) {
        if (Limited && C.CandidateCount >= CandidateLimit) return;
        if (k >= MaxCaptures) return;
        const Bits occupied = SquareBits & ~Empty, jumpable = Opponents & ~taken;
        ForEachDirection([&](auto dir) {
            constexpr int d = decltype(dir)::value;
            const Bits seen = Rays[d][c] & occupied;
            if (seen == 0) return;
            const int p = Nearest<d>(seen);
            const Bits jumped = Bits{1} << p;
            if ((jumped & jumpable) == 0) return;
            Bits landing = Step<d>(jumped) & Empty;
            if (landing == 0) return;
            const int slot = 2 * k + 1;
            BeginStep(slot);
            C.CurrentPath[slot] = SquareOfBit[p];
            // Every empty square behind the piece, nearest first, each followed
            // at once by its continuations.
            for (int l = p + StepShift[d]; landing != 0;
                 landing = Step<d>(landing) & Empty, l += StepShift[d]) {
                C.CurrentPath[slot + 1] = SquareOfBit[l];
                RecordStep(slot + 1);
                KingCaptures(l, k + 1, taken | jumped);
            }
        });
    }

    void AddQuiet(Square s, Square t) {
        if (Stack.MoveCount >= MaxMoves) return;  // more than any position allows
        ++Stack.MoveCount;
        Stack.QuietOrigins[Stack.MoveCount] = s;
        Stack.QuietTargets[Stack.MoveCount] = t;
    }
};

// A whole generation: the captures, or else the quiet moves, listed or only
// counted. Inside its caller, whose build may count bits in one instruction.
template <bool Human, bool Listed>
[[gnu::always_inline]] inline void CapturesOrQuietMoves(SearchStack& stack) {
    Generation<Human> generation(stack);
    generation.GenerateCaptures();
    if (stack.CaptureSlots[stack.Ply] != 0) return;
    if constexpr (Listed) generation.QuietRecords();
    else stack.MoveCount = generation.QuietCount();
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
    if (side == HumanSide) CapturesOrQuietMoves<true, true>(stack);
    else CapturesOrQuietMoves<false, true>(stack);
}

ORVANDE_POPCOUNT_CLONES void CountMoves(SearchStack& stack, std::uint8_t side) {
    if (side == HumanSide) CapturesOrQuietMoves<true, false>(stack);
    else CapturesOrQuietMoves<false, false>(stack);
}

void ListCountedMoves(SearchStack& stack, std::uint8_t side) {
    if (stack.CaptureFlag[stack.Ply] != 0) return;
    if (side == HumanSide) Generation<true>(stack).QuietRecords();
    else Generation<false>(stack).QuietRecords();
}

void GenerateHumanCaptures(SearchStack& stack) { Generation<true>(stack).GenerateCaptures(); }

bool HasCapture(const BitBoard& board, std::uint8_t side) {
    const bool human = side == HumanSide;
    const Bits men = human ? board.humanMen : board.computerMen;
    const Bits kings = human ? board.humanKings : board.computerKings;
    const Bits opponents = human ? board.Computer() : board.Human();
    const Bits empty = board.Empty(), occupied = SquareBits & ~empty;
    if ((men & (Step<2>(Step<2>(empty) & opponents) | Step<3>(Step<3>(empty) & opponents) |
                Step<0>(Step<0>(empty) & opponents) | Step<1>(Step<1>(empty) & opponents))) != 0)
        return true;
    bool found = false;
    for (Bits k = kings; k != 0 && !found; k &= k - 1) {
        const int c = LowestBit(k);
        ForEachDirection([&](auto dir) {
            constexpr int d = decltype(dir)::value;
            const Bits seen = Rays[d][c] & occupied;
            if (seen == 0) return;
            const Bits nearest = Bits{1} << Nearest<d>(seen);
            if ((nearest & opponents) != 0 && (Step<d>(nearest) & empty) != 0) found = true;
        });
    }
    return found;
}

namespace {

constexpr Bits HumanCrowning = RowsMask(1, 5), ComputerCrowning = RowsMask(46, 50);
// Men one or two rows from being crowned.
constexpr Bits HumanNearCrowning = RowsMask(6, 15), ComputerNearCrowning = RowsMask(36, 45);

// The material of a Board: the counters of a ply and the balance, 100 plus
// the computer's men and three times its kings less the person's.
struct Material {
    std::uint8_t balance, humanMen, computerMen, humanKings, computerKings;
};

// Makes move m (final square at n + 1) on b: the jumped pieces (odd indices)
// removed all at once, the moving piece from the origin to the final square,
// a man ending on its far row crowned, whatever rows it crossed on the way.
// The final square is empty or the origin itself, so one exclusive-or moves
// the piece. Returns whether the man was crowned.
inline bool PlayOnBoard(BitBoard& b, const MoveRecord& m, int n, bool capture, Material& material) {
    if (capture) {
        Bits taken = 0;
        for (int i = 1; i <= n; i += 2) {
            const Bits bit = BitOfSquare[m[i]];
            taken |= bit;
            if (bit & b.humanMen) {
                ++material.balance;
                --material.humanMen;
            } else if (bit & b.computerMen) {
                --material.balance;
                --material.computerMen;
            } else if (bit & b.humanKings) {
                material.balance += 3;
                --material.humanKings;
            } else if (bit & b.computerKings) {
                material.balance -= 3;
                --material.computerKings;
            }
        }
        b.humanMen &= ~taken;
        b.computerMen &= ~taken;
        b.humanKings &= ~taken;
        b.computerKings &= ~taken;
    }
    const Bits from = BitOfSquare[m[0]], to = BitOfSquare[m[n + 1]];
    if (from & b.humanMen) {
        if (to & HumanCrowning) {
            b.humanMen ^= from;
            b.humanKings ^= to;
            material.balance -= 2;
            --material.humanMen;
            ++material.humanKings;
            return true;
        }
        b.humanMen ^= from ^ to;
    } else if (from & b.computerMen) {
        if (to & ComputerCrowning) {
            b.computerMen ^= from;
            b.computerKings ^= to;
            material.balance += 2;
            --material.computerMen;
            ++material.computerKings;
            return true;
        }
        b.computerMen ^= from ^ to;
    } else if (from & b.humanKings) {
        b.humanKings ^= from ^ to;
    } else if (from & b.computerKings) {
        b.computerKings ^= from ^ to;
    }
    return false;
}

}  // namespace

MoveEffects MakeMove(SearchStack& stack) {
    const std::uint8_t parent = stack.ParentPly, ply = stack.Ply;
    const MoveRecord& m = stack.PlyMoveLists[parent][stack.MoveIndex[ply]];
    Material material{stack.MaterialBalance[parent], stack.HumanMenCount[parent],
                      stack.ComputerMenCount[parent], stack.HumanKingsCount[parent],
                      stack.ComputerKingsCount[parent]};
    // Made on a copy: the game makes its own move on Board[0] in place.
    BitBoard b = stack.BoardStack[parent];
    const bool crowned =
        PlayOnBoard(b, m, stack.CaptureSlots[parent], stack.CaptureFlag[parent] != 0, material);
    stack.BoardStack[ply] = b;

    stack.MaterialBalance[ply] = material.balance;
    stack.HumanMenCount[ply] = material.humanMen;
    stack.ComputerMenCount[ply] = material.computerMen;
    stack.HumanKingsCount[ply] = material.humanKings;
    stack.ComputerKingsCount[ply] = material.computerKings;

    const bool nearCrowning =
        ((b.humanMen & HumanNearCrowning) | (b.computerMen & ComputerNearCrowning)) != 0;
    return {crowned, nearCrowning};
}

Board BoardAfterMove(const Board& parent, const MoveRecord& move, int captureSlots) {
    BitBoard b = parent;
    Material unused{};
    PlayOnBoard(b, move, captureSlots, move[1] != 0, unused);
    return b.ToBoard();
}

void MakeMoveOnBoard(SearchStack& stack, int move) {
    BitBoard b = stack.BoardStack[stack.ParentPly];
    Material unused{};
    PlayOnBoard(b, stack.PlyMoveLists[stack.ParentPly][move], stack.CaptureSlots[stack.ParentPly],
                stack.CaptureFlag[stack.ParentPly] != 0, unused);
    stack.BoardStack[stack.Ply] = b;
}

}  // namespace rules
