// The search state and routines below ChooseComputerMove: the per-ply score
// tables, the quiet levels, the budgets and clock of the current computer move,
// the root results, and the recursive search with its root.
#pragma once

#include <array>
#include <cstdint>

#include "rules/board.h"
#include "rules/moves.h"

namespace engine {

constexpr std::uint8_t LostScore = 50;
constexpr std::uint8_t WonScore = 150;

constexpr int SearchPlies = 51;                  // the per-ply tables, plies 0..50
constexpr int ScoreRowLength = rules::MaxMoves + 1;  // an entry for every move a list holds
constexpr int QuietLevels = 22;                  // levels 0..21

// The deepest CaptureHorizon the search honours: with it the deepest Board and
// move list the search touches is the last of the stack (ply 21).
constexpr std::uint8_t MaxCaptureHorizon = rules::PlyCount - 3;

using ScoreRow = std::array<std::uint8_t, ScoreRowLength>;
extern std::array<ScoreRow, SearchPlies> Score;
extern std::array<ScoreRow, SearchPlies> TieScore;
extern std::array<std::uint8_t, SearchPlies> MoveLimit;
extern std::array<double, SearchPlies> TreeSize;

extern std::uint8_t QuietLevel;
extern std::array<std::uint8_t, QuietLevels> LevelBound;
extern std::array<std::uint8_t, QuietLevels> LevelStartPly;
extern std::array<std::uint8_t, QuietLevels> ReplyDepth;

extern std::uint8_t PlyLimit;
extern std::int32_t NodeBudget;
extern std::int32_t RootNodeBudget;
extern std::int32_t TimeBudget;
extern std::int32_t SearchStartTime;
extern std::uint8_t IterationDepth;

// The number of root moves of the current computer move (MoveList[0]).
extern int RootMoveCount;

// Root results, one pair per record of MoveList[0], in the same order.
extern std::array<std::uint8_t, ScoreRowLength> RootScore;
extern std::array<std::uint8_t, ScoreRowLength> RootTieScore;

// The side to move in the positions the call creates (rules::HumanSide or
// rules::ComputerSide).
void SearchMoves(std::uint8_t side);
void SearchRoot();
void SortRootMoves();
// The last step of ChooseComputerMove over the n root moves.
void FinalChoice(int n);

// Writes PositionsMade under the side panel, as after every iteration.
void ShowPositionsMade();

// Called after every iteration of ChooseComputerMove, once the iteration's
// SearchRoot has run and before the root moves are sorted again; the command
// tools print the iteration from it. Empty in the game.
extern void (*IterationReport)();

// The parent's running value takes the larger pair, the first of equals.
inline void BackUpMaximum(std::uint8_t s, std::uint8_t t, std::uint8_t& ps, std::uint8_t& pt) {
    if (s > ps) {
        ps = s;
        pt = t;
    } else if (s == ps && t > pt) {
        pt = t;
    }
}

// The parent's running value takes the smaller pair; 0 is no value yet.
inline void BackUpMinimum(std::uint8_t s, std::uint8_t t, std::uint8_t& ps, std::uint8_t& pt) {
    if (s < ps || ps == 0) {
        ps = s;
        pt = t;
    } else if (s == ps && t < pt) {
        pt = t;
    }
}

// Against a grandparent where the person moves: 0 there is no value yet.
inline bool BeatsMinimum(std::uint8_t s, std::uint8_t t, std::uint8_t gs, std::uint8_t gt) {
    return gs != 0 && (s > gs || (s == gs && t > gt && gt != 0));
}

// A leaf's corrected TieScore, kept within the byte (order preserved).
constexpr std::uint8_t ClampTie(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

}  // namespace engine
