// Move generation and making a move. A MoveRecord holds the origin, then pairs
// of jumped square and landing square (a quiet move: origin, 0, destination).
#pragma once

#include <array>
#include <cstdint>

#include "rules/board.h"

namespace rules {

constexpr int MaxCaptures = 20;  // the most pieces one capture takes
constexpr int RecordLength = 2 * MaxCaptures + 1;
using MoveRecord = std::array<Square, RecordLength>;

// Records 1..MaxMoves; record 0 is never written by generation. Inside the
// search the limits of 40 keep lists short; the game position is always
// generated complete, hence the room: kings that can each take a dozen pieces
// over many landing squares give thousands of longest captures, every one a
// separate move.
constexpr int MaxMoves = 5000;
using MoveList = std::array<MoveRecord, MaxMoves + 1>;

struct SearchStack;

// Clears the lists of plies first..last to zero bytes. Only the records that
// generation may have written since the last clear are touched: a list holds
// thousands of records, the search writes a few dozen of them.
void ClearMoveLists(SearchStack& stack, int first, int last);

constexpr std::uint8_t HumanSide = 0;
constexpr std::uint8_t ComputerSide = 1;

// Selectivity of the search: below ply 0, a further origin square is examined
// for quiet moves only while fewer than QuietMoveLimit moves have been found,
// and a capture step begins only while fewer than CandidateLimit capture steps
// have been recorded. The game position (ply 0) is always generated complete.
constexpr int QuietMoveLimit = 40;
constexpr int CandidateLimit = 40;

// The person's quiet moves of Board[Ply] into QuietOrigins and QuietTargets,
// entries 1..MoveCount.
void GenerateQuietMovesHuman(SearchStack& stack);

// The side's moves of Board[Ply] into the list of Ply: the longest captures,
// or else the quiet moves.
void GenerateMoves(SearchStack& stack, std::uint8_t side);
// GenerateMoves for a position that may need no more than the number of its
// moves: captures are listed as GenerateMoves lists them, quiet moves only
// counted (MoveCount, CaptureSlots and CaptureFlag as GenerateMoves leaves
// them, the records of the list untouched). ListCountedMoves then writes the
// quiet records, should the position need them after all (a listed capture
// it leaves as it is).
void CountMoves(SearchStack& stack, std::uint8_t side);
void ListCountedMoves(SearchStack& stack, std::uint8_t side);
void GenerateHumanCaptures(SearchStack& stack);
struct BitBoard;
// Whether the side has a capture on the board: what decides, before any
// list is made, whether its moves are captures.
bool HasCapture(const BitBoard& board, std::uint8_t side);
// Empties the store of capture candidates, as a new search begins.
void ClearCandidateStore(SearchStack& stack);

// What a move did that the search's settings depend on.
struct MoveEffects {
    bool crowned;       // the moving man was crowned
    bool nearCrowning;  // a man stands one or two rows from crowning
};
// Builds Board[Ply] from Board[ParentPly] and record MoveIndex[Ply] of
// PlyMoveLists[ParentPly], with the piece counters and MaterialBalance of Ply.
MoveEffects MakeMove(SearchStack& stack);
// The Board part of MakeMove alone, for counting positions: Board[Ply] from
// Board[ParentPly] and record `move` of PlyMoveLists[ParentPly] (any record
// of a complete list, beyond the reach of MoveIndex too), as MakeMove builds
// it; no counters, no settings.
void MakeMoveOnBoard(SearchStack& stack, int move);
// The same Board from a parent and one record of a list whose records have
// captureSlots as their length.
Board BoardAfterMove(const Board& parent, const MoveRecord& move, int captureSlots);

}  // namespace rules
