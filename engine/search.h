// The search of levels 0 to 5: the per-ply score tables, the quiet levels, the
// budgets and clock of the current computer move, the root results, the
// observer of the root, and the recursive search, all in one object.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/memory.h"
#include "engine/settings.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/position.h"
#include "rules/stack.h"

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

// One root move as the thinking display shows it: its squares in the
// position searched, and its scores.
struct RootMoveLine {
    rules::Square origin = 0, final = 0;
    int score = 0, tieScore = 0;
    bool operator==(const RootMoveLine&) const = default;
};

// An iteration as it ends: its depths, the positions made so far in this
// move, and the root moves in their order with their scores.
struct IterationReport {
    int depth = 0;
    int baseDepth = 0;
    std::int32_t positionsMade = 0;
    std::vector<RootMoveLine> roots;
};

// An iteration of the search of levels 6 to 9 as it ends: its depth, the
// score it expects for the side to move in hundredths of a man, the
// positions made and the seconds spent so far in this move, and the line it
// expects, in the squares of the position searched.
struct ModernIteration {
    int depth = 0;
    int score = 0;
    // The score is a forced win, or a forced loss.
    bool won = false, lost = false;
    std::int64_t positions = 0;
    double seconds = 0;
    std::vector<rules::Move> pv;
};

// What the search shows while it runs: the game draws it in the side panel,
// the command tools print the iterations. Every call comes from the root of
// the search, at the moments named, but KeepAlive; none changes the search.
class SearchObserver {
  public:
    virtual ~SearchObserver() = default;
    // An iteration begins, before its SearchRoot.
    virtual void IterationBegins() {}
    // Root move i is about to be made.
    virtual void RootMoveBegins(int /*i*/) {}
    // Root move i has its RootScore and RootTieScore.
    virtual void RootMoveScored(int /*i*/, const RootMoveLine& /*line*/) {}
    // The search has read the clock after root move i: `seconds` spent on
    // this computer move so far.
    virtual void ClockRead(int /*i*/, std::int32_t /*seconds*/) {}
    // An iteration's SearchRoot has run, before the root moves are sorted.
    virtual void IterationEnds(const IterationReport& /*report*/) {}
    // Now and then inside long subtrees, which read no clock: a window must
    // still answer.
    virtual void KeepAlive() {}
    // Levels 6 to 9 tell only these, KeepAlive and ClockRead (with root move
    // 1 the first time in a move, 0 after): an iteration has ended.
    virtual void ModernIterationEnds(const ModernIteration& /*iteration*/) {}
};

// Thrown from inside the search when it is asked to stop; caught at its root.
struct SearchStopped {};

// The search of levels 0 to 5 over its own stack, settings, clock and
// position memory: the computer's move is chosen for the pieces that move
// toward 46..50 (ComputerSide) on Board 0, among the MoveCount records of
// MoveList[0]. Large: make it on the heap.
class ClassicSearch {
  public:
    ClassicSearch();

    rules::SearchStack Stack;
    SearchState Search;
    SearchSettings Settings;
    ClockState Clock;
    PositionMemory Memory;
    // None by default: the search then shows nothing.
    SearchObserver* Observer = nullptr;
    // Whether Board 0 is the position asked about turned half round: the
    // squares shown to the observer are turned back.
    bool Mirrored = false;
    // Asked from another thread, or past the deadline: the search ends at its
    // next look, the root moves keeping the scores of their last whole search.
    const std::atomic<bool>* StopRequest = nullptr;
    bool HasDeadline = false;
    std::chrono::steady_clock::time_point Deadline{};
    // Set when the last search was ended so.
    bool Stopped = false;
    // After the first iteration, none deeper than this IterationDepth; 0 for
    // the search's own limits alone.
    int IterationCap = 0;
    // The iterations the last search ran.
    int IterationsDone = 0;

    // MoveList[0] holds the computer's legal moves and MoveCount their
    // number; on return it holds only the equally best candidates, MoveCount
    // their number. The game's move number and whether the game was loaded
    // steer the opening rules of the search and of the evaluation.
    void ChooseComputerMove(std::uint8_t moveNumber, bool gameLoaded);
    // Scores Board[Ply] into Search.EvalScore.
    void Evaluate();

    // The side to move in the positions the call creates (rules::HumanSide or
    // rules::ComputerSide).
    void SearchMoves(std::uint8_t side);
    void SearchRoot();
    void SortRootMoves();
    // The last step of ChooseComputerMove over the n root moves.
    void FinalChoice(int n);
    // The rules' move followed by the search's step, as the search makes
    // every position.
    void MakeSearchMove() { SettingsAfterMove(Settings, Stack, rules::MakeMove(Stack)); }
    void ReadClock() { engine::ReadClock(Clock, Settings.PositionsMade); }

  private:
    void CaptureSearch(std::uint8_t side, int p, int i);
    void Deepen(std::uint8_t side, int p, int i);
    void PersonCaptureSearch(int p, int i);
    // A saved game may carry any horizon; deeper than this the Board stack
    // ends.
    int Horizon() const { return std::min<int>(Settings.CaptureHorizon, MaxCaptureHorizon); }
    void KeepWindowAlive();
    void LookAround();
    RootMoveLine LineOf(int i) const;
    IterationReport Report() const;
    unsigned PumpCounter = 0;
    std::unique_ptr<rules::MoveList> SortBuffer;
};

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
