// The stack the search walks down: the Board of each ply, as bit sets, with
// its piece counters and move list, and the plies being worked on. Nothing is
// ever unmade: going back up a ply uses the parent's Board again. Each search
// owns one; the move generation keeps its working store in it too, so that
// two stacks never share anything.
#pragma once

#include <array>
#include <cstdint>

#include "rules/bitboard.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace rules {

// The capture generation's working store. CandidateCount counts every
// capture step recorded in the current generation, whole sequences and their
// beginnings alike (it is what CandidateLimit is tested against). The store
// keeps, in depth-first pre-order, the records of the longest sequences found
// so far: records 1..KeptCandidates, each of length CandidateLengths[n] (2K
// after K captures); a shorter record could never become a move, so it is
// only counted.
struct CaptureStore {
    static constexpr int Capacity = MaxMoves;
    std::array<MoveRecord, Capacity + 1> CandidateCaptures;
    std::array<std::uint8_t, Capacity + 1> CandidateLengths;
    int CandidateCount = 0;
    int KeptCandidates = 0;
    // The square the capturing piece stands on, and the path length so far;
    // the caller of the capture routines of one piece sets both (PathLength 0
    // for a new piece).
    Square CapturingSquare = 0;
    std::uint8_t PathLength = 0;
    // The sequence being explored, in the layout of a capture record.
    MoveRecord CurrentPath{};
};

struct SearchStack {
    // Every list zeroed, every Board and counter at zero.
    SearchStack();
    // Only the plies' bookkeeping set: the Boards, lists and store hold
    // whatever the memory held. For a generation at ply 0 that is read back
    // at once, where zeroing megabytes would cost more than the generation.
    struct Unfilled {};
    explicit SearchStack(Unfilled);

    // Board[0] is set from the text form (BoardStack[0] = board); MakeMove
    // makes the others.
    std::array<BitBoard, PlyCount> BoardStack;
    std::uint8_t Ply = 0;
    // MoveIndex[p]: the number of the move of PlyMoveLists[ParentPly] that
    // MakeMove makes into Board[p]. A byte, so MakeMove reaches records 1..255;
    // inside the search lists stay far shorter.
    std::uint8_t ParentPly = 0;
    std::array<std::uint8_t, 51> MoveIndex;

    std::array<std::uint8_t, PlyCount> HumanMenCount;
    std::array<std::uint8_t, PlyCount> ComputerMenCount;
    std::array<std::uint8_t, PlyCount> HumanKingsCount;
    std::array<std::uint8_t, PlyCount> ComputerKingsCount;
    std::array<std::uint8_t, MaterialPlies> MaterialBalance;

    std::array<MoveList, PlyCount> PlyMoveLists;
    // Of each list, the records 0..RecordsWritten[p] may differ from zero: the
    // highest record generation has written since the last ClearMoveLists.
    std::array<int, PlyCount> RecordsWritten;
    // The moves of the last generation, and the length of its records: 1 for
    // quiet moves, 2K for captures of K pieces; CaptureFlag is non-zero for
    // captures.
    int MoveCount = 0;
    std::array<std::uint8_t, PlyCount> CaptureSlots;
    std::array<std::uint8_t, PlyCount> CaptureFlag;
    // Set by a generation that found more longest captures than a list holds
    // (only contrived positions with many kings come near); the surplus, last
    // in generation order, is not listed. Quiet moves always fit: at most four
    // reach each empty square.
    bool MovesDropped = false;
    // When set, every ply is generated complete, as the game position is.
    bool CompleteGeneration = false;

    // Results of GenerateQuietMovesHuman, entries 1..MoveCount.
    std::array<Square, MaxMoves + 1> QuietOrigins;
    std::array<Square, MaxMoves + 1> QuietTargets;

    CaptureStore Captures;
};

}  // namespace rules
