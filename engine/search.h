// The search state and routines below ChooseComputerMove: the per-ply score
// tables, the quiet levels, the budgets and clock of the current computer move,
// the root results, the observer of the root, and the recursive search.
#pragma once

#include <array>
#include <cstdint>

#include "rules/board.h"
#include "rules/moves.h"

namespace engine {

constexpr std::uint8_t LostScore = 50;
constexpr std::uint8_t WonScore = 150;

constexpr int SearchPlies = 51;                      // the per-ply tables, plies 0..50
constexpr int ScoreRowLength = rules::MaxMoves + 1;  // an entry for every move a list holds
constexpr int QuietLevels = 22;                      // levels 0..21

// The deepest CaptureHorizon the search honours: with it the deepest Board and
// move list the search touches is the last of the stack (ply 21).
constexpr std::uint8_t MaxCaptureHorizon = rules::PlyCount - 3;

using ScoreRow = std::array<std::uint8_t, ScoreRowLength>;

// The state of the search of one computer move.
struct SearchState {
    std::array<ScoreRow, SearchPlies> Score{};
    std::array<ScoreRow, SearchPlies> TieScore{};
    std::array<std::uint8_t, SearchPlies> MoveLimit{};
    std::array<double, SearchPlies> TreeSize{};

    std::uint8_t QuietLevel = 1;
    std::array<std::uint8_t, QuietLevels> LevelBound{};
    std::array<std::uint8_t, QuietLevels> LevelStartPly{};
    std::array<std::uint8_t, QuietLevels> ReplyDepth{};

    std::uint8_t PlyLimit = 18;
    std::int32_t NodeBudget = 0;
    std::int32_t RootNodeBudget = 0;
    std::int32_t TimeBudget = 0;
    std::int32_t SearchStartTime = 0;
    std::uint8_t IterationDepth = 0;

    // The number of root moves of the current computer move (MoveList[0]).
    int RootMoveCount = 0;
    // Root results, one pair per record of MoveList[0], in the same order.
    std::array<std::uint8_t, ScoreRowLength> RootScore{};
    std::array<std::uint8_t, ScoreRowLength> RootTieScore{};

    // The evaluation of the last leaf scored.
    std::uint8_t EvalScore = 0;
    // The game's move number and whether it was loaded, for this search.
    std::uint8_t MoveNumber = 0;
    bool GameLoaded = false;
};
extern SearchState Search;

// What the search shows while it runs: the game draws it in the side panel,
// the command tools print the iterations. Every call comes from the root of
// the search, at the moments named; none changes the search.
class SearchObserver {
  public:
    virtual ~SearchObserver() = default;
    // An iteration begins, before its SearchRoot.
    virtual void IterationBegins() {}
    // Root move i is about to be made.
    virtual void RootMoveBegins(int /*i*/) {}
    // Root move i has its RootScore and RootTieScore.
    virtual void RootMoveScored(int /*i*/) {}
    // The search has read the clock after root move i: `seconds` spent on
    // this computer move so far.
    virtual void ClockRead(int /*i*/, std::int32_t /*seconds*/) {}
    // An iteration's SearchRoot has run, before the root moves are sorted.
    virtual void IterationEnds() {}
};
// None by default: the search then shows nothing.
extern SearchObserver* Observer;

// The side to move in the positions the call creates (rules::HumanSide or
// rules::ComputerSide).
void SearchMoves(std::uint8_t side);
void SearchRoot();
void SortRootMoves();
// The last step of ChooseComputerMove over the n root moves.
void FinalChoice(int n);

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
