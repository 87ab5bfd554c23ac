// Move generation and making a move. A MoveRecord holds the origin, then pairs
// of jumped square and landing square (a quiet move: origin, 0, destination).
#pragma once

#include <array>
#include <cstdint>

#include "rules/board.h"

namespace rules {

constexpr int MaxCaptures = 20;                 // the most pieces one capture takes
constexpr int RecordLength = 2 * MaxCaptures + 1;
using MoveRecord = std::array<Square, RecordLength>;

// Records 1..MaxMoves; record 0 is never written by generation. Inside the
// search the limits of 40 keep lists short; the game position is always
// generated complete, hence the room.
constexpr int MaxMoves = 300;
using MoveList = std::array<MoveRecord, MaxMoves + 1>;

extern std::array<MoveList, PlyCount> PlyMoveLists;
extern int MoveCount;
extern std::array<std::uint8_t, PlyCount> CaptureSlots;
extern std::array<std::uint8_t, PlyCount> CaptureFlag;

// Results of the quiet-move routines, entries 1..MoveCount.
extern std::array<Square, MaxMoves + 1> QuietOrigins;
extern std::array<Square, MaxMoves + 1> QuietTargets;

extern std::uint8_t ParentPly;
extern std::array<std::uint8_t, 51> MoveIndex;

constexpr std::uint8_t HumanSide = 0;
constexpr std::uint8_t ComputerSide = 1;

void GenerateQuietMovesHuman();
void GenerateQuietMovesComputer();
void GenerateMoves(std::uint8_t side);
void GenerateHumanCaptures();

// Builds Board[Ply] from Board[ParentPly] and record MoveIndex[Ply] of
// PlyMoveLists[ParentPly], and recomputes the selectivity settings.
void MakeMove();

}  // namespace rules
