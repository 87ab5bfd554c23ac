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
// generated complete, hence the room: kings that can each take a dozen pieces
// over many landing squares give thousands of longest captures, every one a
// separate move.
constexpr int MaxMoves = 5000;
using MoveList = std::array<MoveRecord, MaxMoves + 1>;

extern std::array<MoveList, PlyCount> PlyMoveLists;
// Clears the lists of plies first..last to zero bytes. Only the records that
// generation may have written since the last clear are touched: a list holds
// thousands of records, the search writes a few dozen of them.
void ClearMoveLists(int first, int last);
extern int MoveCount;
extern std::array<std::uint8_t, PlyCount> CaptureSlots;
extern std::array<std::uint8_t, PlyCount> CaptureFlag;

// Results of the quiet-move routines, entries 1..MoveCount.
extern std::array<Square, MaxMoves + 1> QuietOrigins;
extern std::array<Square, MaxMoves + 1> QuietTargets;

// MoveIndex[p]: the number of the move of PlyMoveLists[ParentPly] that
// MakeMove makes into Board[p]. A byte, so MakeMove reaches records 1..255;
// inside the search lists stay far shorter.
extern std::uint8_t ParentPly;
extern std::array<std::uint8_t, 51> MoveIndex;

constexpr std::uint8_t HumanSide = 0;
constexpr std::uint8_t ComputerSide = 1;

// Selectivity of the search: below ply 0, a further origin square is examined
// for quiet moves only while fewer than QuietMoveLimit moves have been found,
// and a capture step begins only while fewer than CandidateLimit capture steps
// have been recorded. The game position (ply 0) is always generated complete.
constexpr int QuietMoveLimit = 40;
constexpr int CandidateLimit = 40;

// When set, every ply is generated complete, as the game position is (perft).
extern bool CompleteGeneration;

// Set by a generation that found more longest captures than a list holds
// (only contrived positions with many kings come near); the surplus, last in
// generation order, is not listed. Quiet moves always fit: at most four
// reach each empty square.
extern bool MovesDropped;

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

void GenerateQuietMovesHuman();
void GenerateQuietMovesComputer();

// Captures of the piece on CapturingSquare of Board[Ply], with PathLength 0,
// added to the candidate store and CaptureSlots[Ply]. A king is lifted off the
// Board by the caller before its routine runs and put back afterwards.
void GenerateManCapturesHuman();
void GenerateManCapturesComputer();
void GenerateKingCapturesHuman();
void GenerateKingCapturesComputer();

void GenerateMoves(std::uint8_t side);
void GenerateHumanCaptures();

// Builds Board[Ply] from Board[ParentPly] and record MoveIndex[Ply] of
// PlyMoveLists[ParentPly], and recomputes the selectivity settings.
void MakeMove();
// The Board part of MakeMove alone, for counting positions: Board[Ply] from
// Board[ParentPly] and record `move` of PlyMoveLists[ParentPly] (any record
// of a complete list, beyond the reach of MoveIndex too), as MakeMove builds
// it; no counters, no settings.
void MakeMoveOnBoard(int move);

}  // namespace rules
