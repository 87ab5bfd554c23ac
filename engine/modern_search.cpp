#include "engine/modern_search.h"

#include <algorithm>
#include <bit>
#include <optional>

#include "engine/modern_eval.h"
#include "rules/moves.h"

namespace engine::modern {

namespace {

using rules::Ending;

// The short ending the material makes, as the draw rules count it: a lone
// king against three pieces, or against one or two, a king among them.
Ending EndingOf(const Node& node) {
    const rules::BitBoard& b = node.board;
    const int wm = std::popcount(b.humanMen), wk = std::popcount(b.humanKings);
    const int bm = std::popcount(b.computerMen), bk = std::popcount(b.computerKings);
    auto against = [](int men, int kings, int loneMen, int loneKings) {
        if (loneKings != 1 || loneMen != 0 || kings == 0) return Ending::None;
        if (men + kings == 3) return Ending::SixteenMoves;
        return men + kings <= 2 ? Ending::FiveMoves : Ending::None;
    };
    const Ending e = against(wm, wk, bm, bk);
    return e != Ending::None ? e : against(bm, bk, wm, wk);
}

int EndingLimit(Ending e) {
    return e == Ending::SixteenMoves ? rules::SixteenMoveLimit
           : e == Ending::FiveMoves  ? rules::FiveMoveLimit
                                     : 0;
}

// A win or a loss found deeper is stored in the table as seen from the
// position itself.
int ToTable(int score, int ply) {
    if (score > DecidedScore) return score + ply;
    if (score < -DecidedScore) return score - ply;
    return score;
}
int FromTable(int score, int ply) {
    if (score > DecidedScore) return score - ply;
    if (score < -DecidedScore) return score + ply;
    return score;
}

int BitIndex(Bits b) { return std::countr_zero(b); }

// Whether the side to move has a quiet move: a man with a free square
// ahead, or a king with a free square beside it.
bool HasQuietMove(const Node& node) {
    const Bits empty = node.board.Empty(), men = node.Men(node.side), kings = node.Kings(node.side);
    const Bits around = (empty << 6) | (empty << 5) | (empty >> 6) | (empty >> 5);
    const Bits ahead =
        node.side == rules::Side::White ? (empty << 6) | (empty << 5) : (empty >> 6) | (empty >> 5);
    return (men & ahead) != 0 || (kings & around) != 0;
}

constexpr int LookInterval = 2048;
constexpr double TickSeconds = 0.02;

}  // namespace

GameHistory HistoryOf(const rules::DrawState& draws, bool drawRules) {
    GameHistory h;
    h.kingMoves = draws.kingMoves;
    h.endingMoves = draws.endingMoves;
    h.drawRules = drawRules;
    for (int i = 0; i + 1 < draws.seenCount; ++i) {
        const rules::SeenPosition& seen = draws.seen[i];
        h.earlier.push_back(HashOf(seen.board, rules::SideOf(seen.sideToMove)));
    }
    return h;
}

Searcher::Searcher(int tableMegabytes)
    : table_(tableMegabytes), weights_(&TunedWeights()), plies_(MaxPly + 2) {}

double Searcher::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void Searcher::Look() {
    nextLook_ = nodes_ + LookInterval;
    if (limits_.nodes > 0) {
        if (nodes_ >= limits_.nodes) throw Aborted{};
        nextLook_ = std::min(nextLook_, limits_.nodes);
    }
    if (limits_.stop && limits_.stop->load(std::memory_order_relaxed)) throw Aborted{};
    const double s = Seconds();
    if (limits_.hardMs > 0 && s * 1000 >= static_cast<double>(limits_.hardMs)) throw Aborted{};
    if (listener_ && s - lastTick_ >= TickSeconds) {
        lastTick_ = s;
        listener_->Tick(s);
    }
}

bool Searcher::Repeats(int ply) const {
    const PlyState& p = plies_[ply];
    const int here = historyLength_ + ply;
    const std::uint64_t h = p.node.hash;
    int earlier = 0;
    // Only king moves lead back to a position, the same side to move every
    // second half-move.
    for (int i = here - 2; i >= 0 && here - i <= p.kingMoves; i -= 2) {
        if (path_[i] != h) continue;
        // Once after the root is a cycle the side that could avoid it chose;
        // a position of the game's needs to come a third time.
        if (i > historyLength_) return true;
        if (++earlier == 2) return true;
    }
    return false;
}

bool Searcher::Drawn(int ply) const {
    const PlyState& p = plies_[ply];
    if (p.kingMoves >= rules::KingMovesLimit) return true;
    const Ending e = EndingOf(p.node);
    return e != Ending::None && p.endingMoves >= EndingLimit(e);
}

void Searcher::EnterChild(int ply, const Move& move) {
    const PlyState& p = plies_[ply];
    PlyState& c = plies_[ply + 1];
    c.node = Played(p.node, move);
    table_.Prefetch(c.node.hash);
    const bool reversible = IsReversible(p.node, move);
    c.kingMoves = reversible ? p.kingMoves + 1 : 0;
    const Ending now = EndingOf(c.node);
    c.endingMoves =
        now != Ending::None && !move.IsCapture() && now == EndingOf(p.node) ? p.endingMoves + 1 : 0;
    path_[historyLength_ + ply + 1] = c.node.hash;
}

int Searcher::HistoryScore(rules::Side side, const Move& move) const {
    return quietHistory_[side == rules::Side::White ? 0 : 1][BitIndex(move.from)]
                        [BitIndex(move.to)];
}

void Searcher::OrderMoves(int ply, int ttMove) {
    PlyState& p = plies_[ply];
    std::array<int, 256>& order = p.order;
    std::array<int, 256>& key = p.keys;
    for (int i = 0; i < p.count; ++i) {
        order[i] = i;
        const Move& m = p.moves[i];
        if (i + 1 == ttMove) key[i] = 1 << 30;
        else if (m.IsCapture())
            key[i] =
                (1 << 28) + std::popcount(m.taken & p.node.Kings(rules::Opponent(p.node.side)));
        else if (m == p.killers[0]) key[i] = 1 << 27;
        else if (m == p.killers[1]) key[i] = (1 << 27) - 1;
        else key[i] = HistoryScore(p.node.side, m);
    }
    // Few moves: an insertion sort, equal keys in the order of the list.
    for (int i = 1; i < p.count; ++i) {
        const int moved = order[i];
        int j = i;
        for (; j > 0 && key[order[j - 1]] < key[moved]; --j) order[j] = order[j - 1];
        order[j] = moved;
    }
}

void Searcher::NoteCutoff(int ply, const Move& move, int depth, int tried) {
    PlyState& p = plies_[ply];
    if (move.IsCapture()) return;
    if (!(p.killers[0] == move)) {
        p.killers[1] = p.killers[0];
        p.killers[0] = move;
    }
    auto& table = quietHistory_[p.node.side == rules::Side::White ? 0 : 1];
    const int bonus = depth * depth;
    auto adjust = [&](const Move& m, int delta) {
        int& h = table[BitIndex(m.from)][BitIndex(m.to)];
        h += delta - h * std::abs(delta) / 16384;
    };
    adjust(move, bonus);
    for (int k = 0; k < tried; ++k) {
        const Move& m = p.moves[p.order[k]];
        if (!(m == move)) adjust(m, -bonus);
    }
}

void Searcher::SavePv(int ply, const Move& move) {
    pv_[ply][0] = move;
    const int n = std::min(pvLength_[ply + 1], MaxPly - 1);
    for (int k = 0; k < n; ++k) pv_[ply][k + 1] = pv_[ply + 1][k];
    pvLength_[ply] = n + 1;
}

int Searcher::Quiescence(int ply, int alpha, int beta, int qply) {
    CountNode();
    pvLength_[ply] = 0;
    PlyState& p = plies_[ply];
    if (ply >= MaxPly) return Evaluate(p.node, *weights_);
    const std::uint8_t side = rules::GenerationSide(p.node.side);
    const bool captures = rules::HasCapture(p.node.board, side);
    // A capture must be played: no standing still. Without one, the side to
    // move may stand on the position, unless the other side threatens to
    // take: then the first time in a line its quiet answers are tried.
    const bool threatened =
        !captures && qply == 0 &&
        rules::HasCapture(p.node.board, rules::GenerationSide(rules::Opponent(p.node.side)));
    if (!captures && !threatened) {
        // A side that cannot move has lost.
        if (!HasQuietMove(p.node)) return -WinScore + ply;
        return Evaluate(p.node, *weights_);
    }
    int best = -InfiniteScore;
    p.count = generator_.Generate(p.node, p.moves.data(), static_cast<int>(p.moves.size()));
    if (p.count == 0) return -WinScore + ply;
    for (int i = 0; i < p.count; ++i) {
        EnterChild(ply, p.moves[i]);
        const int score = -Quiescence(ply + 1, -beta, -alpha, qply + (captures ? 0 : 1));
        if (score > best) {
            best = score;
            if (score > alpha) {
                alpha = score;
                SavePv(ply, p.moves[i]);
                if (alpha >= beta) break;
            }
        }
    }
    return best;
}

int Searcher::SearchChild(int ply, const Move& move, int depth, int alpha, int beta, bool pvNode) {
    EnterChild(ply, move);
    return -AlphaBeta(ply + 1, depth, -beta, -alpha, pvNode);
}

std::optional<int> Searcher::TableCut(int ply, int depth, int alpha, int beta, bool pvNode,
                                      int& ttMove) {
    const TableEntry* entry = table_.Probe(plies_[ply].node.hash);
    if (!entry) return std::nullopt;
    ttMove = entry->move;
    const int score = FromTable(entry->score, ply);
    if (!pvNode && entry->depth >= depth &&
        (entry->bound == Bound::Exact || (entry->bound == Bound::Lower && score >= beta) ||
         (entry->bound == Bound::Upper && score <= alpha)))
        return score;
    return std::nullopt;
}

// Late quiet moves that give nothing to take are searched less deep first,
// and again at full depth when they seem to gain.
int Searcher::Reduction(int ply, const Move& move, int depth, int k, bool pvNode) {
    const PlyState& p = plies_[ply];
    if (depth < 3 || k < 3 || move == p.killers[0] || move == p.killers[1]) return 0;
    EnterChild(ply, move);
    const Node& child = plies_[ply + 1].node;
    if (rules::HasCapture(child.board, rules::GenerationSide(child.side))) return 0;
    return (k >= 8 && depth >= 6 ? 2 : 1) - (pvNode ? 1 : 0);
}

// A move after the first: a null window, the reduced depth first; the full
// depth, then the whole window, when it seems to gain.
int Searcher::SearchLater(int ply, const Move& move, int depth, int reduction, int alpha, int beta,
                          bool pvNode) {
    int score = SearchChild(ply, move, depth - reduction, alpha, alpha + 1, false);
    if (score > alpha && reduction > 0)
        score = SearchChild(ply, move, depth, alpha, alpha + 1, false);
    if (score > alpha && score < beta && pvNode)
        score = SearchChild(ply, move, depth, alpha, beta, true);
    return score;
}

int Searcher::AlphaBeta(int ply, int depth, int alpha, int beta, bool pvNode) {
    PlyState& p = plies_[ply];
    pvLength_[ply] = 0;
    if (ply > 0 && Repeats(ply)) return 0;
    if (depth <= 0 || ply >= MaxPly) return Quiescence(ply, alpha, beta, 0);
    CountNode();
    // No line from here can do better than a win at once, or worse than a
    // loss at once.
    alpha = std::max(alpha, -WinScore + ply);
    beta = std::min(beta, WinScore - ply - 1);
    if (alpha >= beta) return alpha;

    int ttMove = 0;
    if (const auto score = TableCut(ply, depth, alpha, beta, pvNode, ttMove)) return *score;

    p.count = generator_.Generate(p.node, p.moves.data(), static_cast<int>(p.moves.size()));
    if (p.count == 0) return -WinScore + ply;
    // A count that a move completes does not save the side left without a
    // move: the rules' draws are looked at once the side to move has one.
    if (ply > 0 && drawRules_ && Drawn(ply)) return 0;
    if (ttMove > p.count) ttMove = 0;

    OrderMoves(ply, ttMove);
    const std::array<int, 256>& order = p.order;
    // A forced move costs no depth.
    const int next = p.count == 1 ? depth : depth - 1;
    const bool captures = p.moves[0].IsCapture();
    const int alphaBefore = alpha;
    int best = -InfiniteScore, bestIndex = -1;
    for (int k = 0; k < p.count; ++k) {
        const Move move = p.moves[order[k]];
        int score = 0;
        if (k == 0) {
            score = SearchChild(ply, move, next, alpha, beta, pvNode);
        } else {
            const int reduction = captures ? 0 : Reduction(ply, move, depth, k, pvNode);
            score = SearchLater(ply, move, next, reduction, alpha, beta, pvNode);
        }
        if (score > best) {
            best = score;
            bestIndex = order[k];
            if (score > alpha) {
                alpha = score;
                if (pvNode) SavePv(ply, move);
                if (alpha >= beta) {
                    NoteCutoff(ply, move, depth, k);
                    break;
                }
            }
        }
    }
    const Bound bound = best >= beta         ? Bound::Lower
                        : best > alphaBefore ? Bound::Exact
                                             : Bound::Upper;
    table_.Store(p.node.hash, ToTable(best, ply), bound, depth,
                 bound == Bound::Upper ? 0 : bestIndex + 1);
    return best;
}

int Searcher::RootSearch(std::vector<Move>& rootMoves, int depth, int alpha, int beta, Move& best) {
    pvLength_[0] = 0;
    int bestScore = -InfiniteScore;
    for (std::size_t k = 0; k < rootMoves.size(); ++k) {
        const Move move = rootMoves[k];
        int score = 0;
        const int next = rootMoves.size() == 1 ? depth : depth - 1;
        if (k == 0) {
            score = SearchChild(0, move, next, alpha, beta, true);
        } else {
            score = SearchChild(0, move, next, alpha, alpha + 1, false);
            if (score > alpha && score < beta)
                score = SearchChild(0, move, next, alpha, beta, true);
        }
        if (score > bestScore) {
            bestScore = score;
            if (score > alpha) {
                best = move;
                rootImproved_ = true;
                alpha = score;
                SavePv(0, move);
                // The best first in the next iteration.
                std::rotate(rootMoves.begin(), rootMoves.begin() + static_cast<long>(k),
                            rootMoves.begin() + static_cast<long>(k) + 1);
                if (alpha >= beta) break;
            }
        }
    }
    return bestScore;
}

// A window round the last iteration's score, widened on the side the score
// fell out of, until the score falls inside.
int Searcher::AspirationSearch(std::vector<Move>& moves, int depth, int previous, Move& best) {
    int window = 25;
    int alpha = depth >= 4 ? previous - window : -InfiniteScore;
    int beta = depth >= 4 ? previous + window : InfiniteScore;
    for (;;) {
        const int score = RootSearch(moves, depth, alpha, beta, best);
        if (score <= alpha) alpha = std::max(-InfiniteScore, alpha - window);
        else if (score >= beta) beta = std::min(InfiniteScore, beta + window);
        else return score;
        window *= 2;
        if (window > 400) {
            alpha = -InfiniteScore;
            beta = InfiniteScore;
        }
    }
}

void Searcher::Begin(const Node& root, const SearchLimits& limits, const GameHistory& history,
                     SearchListener* listener) {
    limits_ = limits;
    listener_ = listener;
    start_ = std::chrono::steady_clock::now();
    nodes_ = 0;
    nextLook_ = LookInterval;
    if (limits_.nodes > 0) nextLook_ = std::min<std::int64_t>(nextLook_, limits_.nodes);
    lastTick_ = 0;
    drawRules_ = history.drawRules;
    if (limits.nodes > 0) {
        table_.Clear();
        for (auto& side : quietHistory_)
            for (auto& row : side) row.fill(0);
    } else {
        table_.NewSearch();
        for (auto& side : quietHistory_)
            for (auto& row : side)
                for (int& h : row) h /= 2;
    }
    for (PlyState& s : plies_) s.killers = {};

    historyLength_ = static_cast<int>(history.earlier.size());
    path_.assign(history.earlier.begin(), history.earlier.end());
    path_.resize(historyLength_ + MaxPly + 2, 0);
    plies_[0].node = root;
    plies_[0].kingMoves = history.kingMoves;
    plies_[0].endingMoves = history.endingMoves;
    path_[historyLength_] = root.hash;
}

SearchOutcome Searcher::Search(const Node& root, const std::vector<Move>& rootMoves,
                               const SearchLimits& limits, const GameHistory& history,
                               SearchListener* listener) {
    Begin(root, limits, history, listener);
    std::vector<Move> moves = rootMoves;
    SearchOutcome out;
    out.best = moves.front();
    const int maxDepth = limits.depth > 0 ? std::min(limits.depth, MaxPly - 1) : MaxPly - 1;
    int previous = 0;
    for (int depth = 1; depth <= maxDepth; ++depth) {
        Move best = moves.front();
        int score = 0;
        rootImproved_ = false;
        try {
            score = AspirationSearch(moves, depth, previous, best);
        } catch (const Aborted&) {
            out.stopped = true;
            // A root move that beat the others in the iteration cut short
            // was searched to its end: it is the better choice.
            if (rootImproved_ && !(moves.front() == out.best)) {
                out.best = moves.front();
                out.pv = {out.best};
            }
            break;
        }
        previous = score;
        out.best = best;
        out.score = score;
        out.depth = depth;
        out.iterations = depth;
        out.pv.assign(pv_[0].begin(), pv_[0].begin() + pvLength_[0]);
        if (out.pv.empty() || !(out.pv.front() == best)) out.pv = {best};
        if (listener_) {
            IterationInfo info{depth, score, nodes_, Seconds(), out.pv};
            listener_->IterationDone(info);
        }
        // A forced result needs no deeper look; nor does an iteration that
        // the time left would not let end.
        if (score > DecidedScore || score < -DecidedScore) break;
        if (limits.softMs > 0 && Seconds() * 1000 >= static_cast<double>(limits.softMs)) break;
    }
    out.nodes = nodes_;
    return out;
}

}  // namespace engine::modern
