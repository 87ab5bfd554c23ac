// The stack the search walks down: the Board of each ply with its piece
// counters and move list, and the plies being worked on. Nothing is ever
// unmade: going back up a ply uses the parent's Board again.
#pragma once

#include <array>
#include <cstdint>

#include "rules/board.h"
#include "rules/moves.h"

namespace rules {

struct SearchStack {
    std::array<Board, PlyCount> BoardStack{};
    std::uint8_t Ply = 0;
    // MoveIndex[p]: the number of the move of PlyMoveLists[ParentPly] that
    // MakeMove makes into Board[p]. A byte, so MakeMove reaches records 1..255;
    // inside the search lists stay far shorter.
    std::uint8_t ParentPly = 0;
    std::array<std::uint8_t, 51> MoveIndex{};

    std::array<std::uint8_t, PlyCount> HumanMenCount{};
    std::array<std::uint8_t, PlyCount> ComputerMenCount{};
    std::array<std::uint8_t, PlyCount> HumanKingsCount{};
    std::array<std::uint8_t, PlyCount> ComputerKingsCount{};
    std::array<std::uint8_t, MaterialPlies> MaterialBalance{};

    std::array<MoveList, PlyCount> PlyMoveLists{};
    // The moves of the last generation, and the length of its records: 1 for
    // quiet moves, 2K for captures of K pieces; CaptureFlag is non-zero for
    // captures.
    int MoveCount = 0;
    std::array<std::uint8_t, PlyCount> CaptureSlots{};
    std::array<std::uint8_t, PlyCount> CaptureFlag{};
    // Set by a generation that found more longest captures than a list holds
    // (only contrived positions with many kings come near); the surplus, last
    // in generation order, is not listed. Quiet moves always fit: at most four
    // reach each empty square.
    bool MovesDropped = false;

    // Results of GenerateQuietMovesHuman, entries 1..MoveCount.
    std::array<Square, MaxMoves + 1> QuietOrigins{};
    std::array<Square, MaxMoves + 1> QuietTargets{};
};

extern SearchStack Stack;

}  // namespace rules
