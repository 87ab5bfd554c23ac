// The search of levels 6 to 9: iterative deepening of a principal variation
// search with aspiration windows over a transposition table, the table's
// move, killers and history ordering the moves, late quiet moves searched
// less deep, and a quiescence search that plays the captures out (they are
// compulsory) and answers a capture the other side threatens. It knows the
// repetitions and the federation's draw rules from the game's history.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/modern_board.h"
#include "engine/modern_eval.h"
#include "engine/transposition.h"
#include "rules/draws.h"

namespace engine::modern {

constexpr int MaxPly = 128;
// A win at the root; a win found n plies down scores WinScore - n.
constexpr int WinScore = 30000;
constexpr int InfiniteScore = 32000;
// Scores beyond this are forced wins or losses.
constexpr int DecidedScore = WinScore - MaxPly;

// What the game knows of how the root was reached: the positions since the
// last capture or man's move, for the repetitions, and the counts of the
// draw rules.
struct GameHistory {
    // The hashes of the positions before the root since the last capture or
    // man's move, oldest first, each with its own side to move.
    std::vector<std::uint64_t> earlier;
    int kingMoves = 0;    // half-moves of kings alone, nothing taken
    int endingMoves = 0;  // half-moves of the current short ending
    // Off: only a repetition inside the search counts as a draw (a game
    // without the draw rules).
    bool drawRules = true;
};
// The history a DrawState holds, whose last position is the root's.
GameHistory HistoryOf(const rules::DrawState& draws, bool drawRules);

struct SearchLimits {
    std::int64_t nodes = 0;  // positions at most; 0: no budget
    // No new iteration after softMs; the search ends at hardMs. 0: none.
    std::int64_t softMs = 0;
    std::int64_t hardMs = 0;
    int depth = 0;  // iterations at most; 0: no cap
    const std::atomic<bool>* stop = nullptr;
};

// An iteration as it ends.
struct IterationInfo {
    int depth = 0;
    int score = 0;
    std::int64_t nodes = 0;
    double seconds = 0;
    std::vector<Move> pv;
};

struct SearchOutcome {
    Move best;
    int score = 0;
    int depth = 0;  // of the last iteration completed
    int iterations = 0;
    std::int64_t nodes = 0;
    std::vector<Move> pv;
    bool stopped = false;
};

// The search's own time and window: told after every iteration, and now
// and then during one (every few milliseconds).
class SearchListener {
  public:
    virtual ~SearchListener() = default;
    virtual void IterationDone(const IterationInfo& /*info*/) {}
    virtual void Tick(double /*seconds*/) {}
};

class Searcher {
  public:
    explicit Searcher(int tableMegabytes = TranspositionTable::DefaultMegabytes);

    // The best move of `root` among `rootMoves` (its legal moves, at least
    // one). Without a node budget the table and the move ordering keep what
    // earlier searches learnt; with one, they start empty, so that the same
    // position and budget give the same move.
    SearchOutcome Search(const Node& root, const std::vector<Move>& rootMoves,
                         const SearchLimits& limits, const GameHistory& history,
                         SearchListener* listener = nullptr);

    TranspositionTable& Table() { return table_; }
    // The weights the evaluation reads (the committed table unless set): a
    // tuning run plays weights against weights.
    void SetWeights(const Weights& weights) { weights_ = &weights; }

  private:
    struct PlyState {
        Node node;
        int kingMoves = 0, endingMoves = 0;
        std::array<Move, 256> moves;
        int count = 0;
        // The moves' places in `moves`, in the order they are tried, and
        // the keys that order them: here, not on the stack, which the
        // browser's build copies whole when it lets the page run.
        std::array<int, 256> order;
        std::array<int, 256> keys;
        std::array<Move, 2> killers;
    };
    struct Aborted {};

    TranspositionTable table_;
    const Weights* weights_;
    MoveGenerator generator_;
    std::vector<PlyState> plies_;
    // The hashes of the path: the game's positions, then the root and each ply.
    std::vector<std::uint64_t> path_;
    int historyLength_ = 0;
    bool drawRules_ = true;
    std::array<std::array<int, 64>, 64> quietHistory_[2]{};
    std::array<std::array<Move, MaxPly + 1>, MaxPly + 1> pv_{};
    std::array<int, MaxPly + 1> pvLength_{};

    SearchLimits limits_;
    SearchListener* listener_ = nullptr;
    std::chrono::steady_clock::time_point start_;
    std::int64_t nodes_ = 0;
    std::int64_t nextLook_ = 0;
    double lastTick_ = 0;
    // A root move scored above the window's floor in the current iteration.
    bool rootImproved_ = false;

    double Seconds() const;
    void Look();
    void CountNode() {
        if (++nodes_ >= nextLook_) Look();
    }

    // The state of a new search: its limits, the table's age, the path.
    void Begin(const Node& root, const SearchLimits& limits, const GameHistory& history,
               SearchListener* listener);
    int AspirationSearch(std::vector<Move>& moves, int depth, int previous, Move& best);
    int RootSearch(std::vector<Move>& rootMoves, int depth, int alpha, int beta, Move& best);
    int AlphaBeta(int ply, int depth, int alpha, int beta, bool pvNode);
    // The table's score when it settles the position at this depth and
    // window; its move (1 up, 0 none) in ttMove either way.
    std::optional<int> TableCut(int ply, int depth, int alpha, int beta, bool pvNode, int& ttMove);
    int Reduction(int ply, const Move& move, int depth, int k, bool pvNode);
    int SearchLater(int ply, const Move& move, int depth, int reduction, int alpha, int beta,
                    bool pvNode);
    int Quiescence(int ply, int alpha, int beta, int qply);
    int SearchChild(int ply, const Move& move, int depth, int alpha, int beta, bool pvNode);
    void EnterChild(int ply, const Move& move);
    bool Drawn(int ply) const;
    bool Repeats(int ply) const;
    void OrderMoves(int ply, int ttMove);
    void NoteCutoff(int ply, const Move& move, int depth, int tried);
    void SavePv(int ply, const Move& move);
    int HistoryScore(rules::Side side, const Move& move) const;
};

}  // namespace engine::modern
