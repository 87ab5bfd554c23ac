// What the files of the rules share among themselves and with their tests:
// the capture generation's store, and the capture routines of one piece.
#pragma once

#include <array>
#include <cstdint>

#include "rules/moves.h"

namespace rules::detail {

// When set, every ply is generated complete, as the game position is (perft).
extern bool CompleteGeneration;

// Capture generation state. CandidateCount counts every capture step recorded
// in the current generation, whole sequences and their beginnings alike (it is
// what CandidateLimit is tested against). The store keeps, in depth-first
// pre-order, the records of the longest sequences found so far: records
// 1..KeptCandidates, each of length CandidateLengths[n] (2K after K captures);
// a shorter record could never become a move, so it is only counted.
constexpr int CandidateCapacity = MaxMoves;
extern std::array<MoveRecord, CandidateCapacity + 1> CandidateCaptures;
extern std::array<std::uint8_t, CandidateCapacity + 1> CandidateLengths;
extern int CandidateCount;
extern int KeptCandidates;
// The square the capturing piece stands on, and the path length so far; the
// caller of the capture routines sets both (PathLength 0 for a new piece).
extern Square CapturingSquare;
extern std::uint8_t PathLength;

// Captures of the person's piece on CapturingSquare of Board[Ply], with
// PathLength 0, added to the candidate store and CaptureSlots[Ply]. A king is
// lifted off the Board by the caller before its routine runs and put back
// afterwards.
void GenerateManCapturesHuman();
void GenerateKingCapturesHuman();

}  // namespace rules::detail
