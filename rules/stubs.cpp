// Placeholder until move generation lands: no moves, nothing made.
#include "rules/moves.h"

namespace rules {

std::array<MoveList, PlyCount> PlyMoveLists{};
int MoveCount = 0;
std::array<std::uint8_t, PlyCount> CaptureSlots{};
std::array<std::uint8_t, PlyCount> CaptureFlag{};
std::array<Square, MaxMoves + 1> QuietOrigins{};
std::array<Square, MaxMoves + 1> QuietTargets{};
std::uint8_t ParentPly = 0;
std::array<std::uint8_t, 51> MoveIndex{};

void GenerateQuietMovesHuman() {}
void GenerateQuietMovesComputer() {}
void GenerateMoves(std::uint8_t) { MoveCount = 0; }
void GenerateHumanCaptures() { MoveCount = 0; }
void MakeMove() {}

}  // namespace rules
