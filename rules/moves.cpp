// Quiet moves, man and king captures, the move lists with the rule that the
// capture taking the most pieces must be played, and making a move.
#include "rules/moves.h"

#include "engine/settings.h"

namespace rules {

std::array<MoveList, PlyCount> PlyMoveLists{};
int MoveCount = 0;
std::array<std::uint8_t, PlyCount> CaptureSlots{};
std::array<std::uint8_t, PlyCount> CaptureFlag{};
std::array<Square, MaxMoves + 1> QuietOrigins{};
std::array<Square, MaxMoves + 1> QuietTargets{};
std::uint8_t ParentPly = 0;
std::array<std::uint8_t, 51> MoveIndex{};

bool CompleteGeneration = false;

std::array<MoveRecord, CandidateCapacity + 1> CandidateCaptures{};
std::array<std::uint8_t, CandidateCapacity + 1> CandidateLengths{};
int CandidateCount = 0;
int KeptCandidates = 0;
Square CapturingSquare = 0;
std::uint8_t PathLength = 0;

namespace {

// The sequence being explored, in the layout of a capture record.
MoveRecord CurrentPath{};
// Board[Ply] of the generation in progress, and whether the limits of the
// search apply to it.
char* GenBoard = nullptr;
bool Limited = false;

const auto& N = NeighbourTable;

void StartGeneration() {
    GenBoard = BoardStack[Ply].cells.data();
    Limited = !(CompleteGeneration || Ply == 0);
}

template <bool Human>
constexpr bool IsOpponent(char c) {
    return Human ? (c == ComputerMan || c == ComputerKing) : (c == HumanMan || c == HumanKing);
}

// A capture step reaching odd index `slot` begins: if it is the longest so
// far, everything kept until now is shorter and can no longer become a move.
inline void BeginStep(int slot) {
    if (CaptureSlots[Ply] < slot) {
        CaptureSlots[Ply] = static_cast<std::uint8_t>(slot);
        KeptCandidates = 0;
    }
}

// One more capture step, ending at index `length` of CurrentPath.
inline void RecordStep(int length) {
    ++CandidateCount;
    if (length == CaptureSlots[Ply] + 1 && KeptCandidates < CandidateCapacity) {
        ++KeptCandidates;
        CandidateCaptures[KeptCandidates] = CurrentPath;
        CandidateLengths[KeptCandidates] = static_cast<std::uint8_t>(length);
    }
}

// The man is virtually on c after k captures; it is not on the Board.
template <bool Human>
void ManCaptures(Square c, int k) {
    if (Limited && CandidateCount >= CandidateLimit) return;
    if (k >= MaxCaptures) return;  // no room for another capture in a record
    char* const b = GenBoard;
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
        CurrentPath[slot] = p;
        CurrentPath[slot + 1] = l;
        RecordStep(slot + 1);
        ManCaptures<Human>(l, k + 1);
        b[l] = EmptySquare;
        b[c] = own;
        b[p] = jumped;
    }
}

// The king is virtually on c after k captures; it is not on the Board.
template <bool Human>
void KingCaptures(Square c, int k) {
    if (Limited && CandidateCount >= CandidateLimit) return;
    if (k >= MaxCaptures) return;
    char* const b = GenBoard;
    for (int d = 0; d < 4; ++d) {
        const auto& step = N[d];
        Square t = c;
        while (b[step[t]] == EmptySquare) t = step[t];
        const Square p = step[t];
        const char jumped = b[p];
        if (!IsOpponent<Human>(jumped)) continue;
        Square landing = step[p];
        if (b[landing] != EmptySquare) continue;
        const int slot = 2 * k + 1;
        BeginStep(slot);
        b[p] = (jumped == HumanMan || jumped == ComputerMan) ? JumpedMan : JumpedKing;
        CurrentPath[slot] = p;
        // Every empty square behind the piece, nearest first, each followed
        // at once by its continuations.
        for (;;) {
            CurrentPath[slot + 1] = landing;
            RecordStep(slot + 1);
            KingCaptures<Human>(landing, k + 1);
            const Square next = step[landing];
            if (b[next] != EmptySquare) break;
            landing = next;
        }
        b[p] = jumped;
    }
}

inline void AddQuiet(Square s, Square t) {
    if (MoveCount >= MaxMoves) return;  // more than any position allows
    ++MoveCount;
    QuietOrigins[MoveCount] = s;
    QuietTargets[MoveCount] = t;
}

template <bool Human>
void QuietMoves() {
    const char* const b = BoardStack[Ply].cells.data();
    const bool limited = !(CompleteGeneration || Ply == 0);
    const char man = Human ? HumanMan : ComputerMan;
    const char king = Human ? HumanKing : ComputerKing;
    const int first = Human ? 0 : 2, second = Human ? 1 : 3;
    for (int s = 1; s <= 50; ++s) {
        if (limited && MoveCount >= QuietMoveLimit) break;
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

// Steps 1 to 4 of a generation: every capture of the side into the store,
// then the longest ones into the move list of Ply.
template <bool Human>
void GenerateCaptures() {
    StartGeneration();
    CaptureSlots[Ply] = 0;
    CandidateCount = 0;
    KeptCandidates = 0;
    char* const b = GenBoard;
    const char man = Human ? HumanMan : ComputerMan;
    const char king = Human ? HumanKing : ComputerKing;
    for (int s = 1; s <= 50; ++s) {
        const char c = b[s];
        if (c == man) {
            CapturingSquare = static_cast<Square>(s);
            PathLength = 0;
            CurrentPath[0] = static_cast<Square>(s);
            ManCaptures<Human>(static_cast<Square>(s), 0);
        } else if (c == king) {
            CapturingSquare = static_cast<Square>(s);
            PathLength = 0;
            CurrentPath[0] = static_cast<Square>(s);
            b[s] = EmptySquare;
            KingCaptures<Human>(static_cast<Square>(s), 0);
            b[s] = king;
        }
    }
    CaptureFlag[Ply] = CaptureSlots[Ply];
    MoveCount = 0;
    if (CaptureSlots[Ply] != 0) {
        MoveList& list = PlyMoveLists[Ply];
        for (int n = 1; n <= KeptCandidates; ++n) list[n] = CandidateCaptures[n];
        MoveCount = KeptCandidates;
    }
}

template <bool Human>
void CapturesOrQuietMoves() {
    GenerateCaptures<Human>();
    if (CaptureSlots[Ply] != 0) return;
    QuietMoves<Human>();
    MoveList& list = PlyMoveLists[Ply];
    for (int i = 1; i <= MoveCount; ++i) {
        MoveRecord& m = list[i];
        m[0] = QuietOrigins[i];
        m[1] = 0;
        m[2] = QuietTargets[i];
    }
    CaptureSlots[Ply] = 1;
}

template <bool Human>
void CapturesOfOnePiece(bool king) {
    StartGeneration();
    CurrentPath[0] = CapturingSquare;
    if (king)
        KingCaptures<Human>(CapturingSquare, PathLength / 2);
    else
        ManCaptures<Human>(CapturingSquare, PathLength / 2);
}

}  // namespace

void GenerateQuietMovesHuman() { QuietMoves<true>(); }
void GenerateQuietMovesComputer() { QuietMoves<false>(); }

void GenerateManCapturesHuman() { CapturesOfOnePiece<true>(false); }
void GenerateManCapturesComputer() { CapturesOfOnePiece<false>(false); }
void GenerateKingCapturesHuman() { CapturesOfOnePiece<true>(true); }
void GenerateKingCapturesComputer() { CapturesOfOnePiece<false>(true); }

void GenerateMoves(std::uint8_t side) {
    if (side == HumanSide)
        CapturesOrQuietMoves<true>();
    else
        CapturesOrQuietMoves<false>();
}

void GenerateHumanCaptures() { GenerateCaptures<true>(); }

void MakeMove() {
    const MoveRecord& m = PlyMoveLists[ParentPly][MoveIndex[Ply]];
    const int n = CaptureSlots[ParentPly];
    const Square origin = m[0];
    const Square final = m[n + 1];
    Board& b = BoardStack[Ply];
    if (Ply != ParentPly) b = BoardStack[ParentPly];

    MaterialBalance[Ply] = MaterialBalance[ParentPly];
    HumanMenCount[Ply] = HumanMenCount[ParentPly];
    ComputerMenCount[Ply] = ComputerMenCount[ParentPly];
    HumanKingsCount[Ply] = HumanKingsCount[ParentPly];
    ComputerKingsCount[Ply] = ComputerKingsCount[ParentPly];
    ++engine::PositionsMade;

    const char piece = b[origin];
    b[origin] = EmptySquare;

    // The jumped pieces go all at once, after the sequence.
    if (CaptureFlag[ParentPly] != 0) {
        for (int i = 1; i <= n; ++i) {
            const Square x = m[i];
            switch (b[x]) {
                case HumanMan: ++MaterialBalance[Ply]; --HumanMenCount[Ply]; break;
                case ComputerMan: --MaterialBalance[Ply]; --ComputerMenCount[Ply]; break;
                case HumanKing: MaterialBalance[Ply] += 3; --HumanKingsCount[Ply]; break;
                case ComputerKing: MaterialBalance[Ply] -= 3; --ComputerKingsCount[Ply]; break;
                default: break;
            }
            b[x] = EmptySquare;
        }
    }
    b[final] = piece;

    engine::WideThreshold = engine::WideThresholdSaved;
    engine::LevelPlyAllowance = engine::LevelPlyAllowanceSaved;
    engine::MaterialMargin = engine::LevelMaterialMargin;
    engine::TensePosition = 0;
    bool fewMen = false;

    // Crowning is decided on the final square only.
    if (final >= 1 && final <= 5 && b[final] == HumanMan) {
        b[final] = HumanKing;
        MaterialBalance[Ply] -= 2;
        --HumanMenCount[Ply];
        ++HumanKingsCount[Ply];
        engine::TensePosition = 1;
    } else if (final >= 46 && final <= 50 && b[final] == ComputerMan) {
        b[final] = ComputerKing;
        MaterialBalance[Ply] += 2;
        --ComputerMenCount[Ply];
        ++ComputerKingsCount[Ply];
        engine::TensePosition = 1;
    }

    // Men one or two rows from being crowned.
    if (!engine::TensePosition) {
        for (int s = 6; s <= 15; ++s) {
            if (b[s] == HumanMan || b[51 - s] == ComputerMan) {
                engine::TensePosition = 1;
                break;
            }
        }
    }

    const int men = HumanMenCount[Ply] + ComputerMenCount[Ply];
    if (men < 10) {
        engine::MaterialMargin += 3;
        if (men < 4) engine::MaterialMargin += 4;
        engine::TensePosition = 1;
        fewMen = true;
    }
    engine::SearchDepth = static_cast<std::uint8_t>(engine::BaseSearchDepth + (fewMen ? 1 : 0));
    engine::SetDepthParameters();
}

}  // namespace rules
