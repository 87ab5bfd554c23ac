// The alpha-beta search over the pair (Score, TieScore), and its root with
// the person's forced captures and the root bookkeeping.
#include "engine/search.h"

#include <algorithm>

#include "rules/stack.h"

namespace engine {

namespace {

using rules::ComputerSide;
using rules::HumanSide;

// A move count as the byte tables hold it; lists inside the search stay far
// below 255 moves, and the root list is cut to 255 by ChooseComputerMove.
inline std::uint8_t CountByte(int n) { return static_cast<std::uint8_t>(std::min(n, 255)); }

inline std::uint8_t Other(std::uint8_t side) {
    return side == ComputerSide ? HumanSide : ComputerSide;
}

}  // namespace

// Long subtrees read no clock; the window must still answer, and a stop
// asked for, or a deadline passed, ends the search here.
inline void ClassicSearch::KeepWindowAlive() {
    // The mask is zero on one call in 4096, so the window and the clock cost little, and a stop
    // takes effect only at such a call.
    if ((++PumpCounter & 0xFFF) == 0) LookAround();
}

// The throw passes through every open search call and skips the steps that restore Ply, QuietLevel
// and ReplyDepth. After a stop these keep their values from deep in the tree, so whoever catches
// it must not rely on them.
void ClassicSearch::LookAround() {
    if (Observer) Observer->KeepAlive();
    if ((StopRequest && StopRequest->load(std::memory_order_relaxed)) ||
        (HasDeadline && std::chrono::steady_clock::now() >= Deadline))
        throw SearchStopped{};
}

// The replies to the capture j that the side to move plays from Board[p],
// searched at ply q = p + 1 inside the same SearchMoves call.
inline void ClassicSearch::CaptureSearch(std::uint8_t side, int p, int i) {
    const int q = ++Stack.Ply;
    const int captures = Stack.MoveCount;
    Search.MoveLimit[q] = CountByte(captures);
    // TreeSize is the product of the move counts along the path, an estimate of the tree's width
    // and not a count of positions made: 60 at p and 3 captures give 180 at q.
    if (captures > 0) Search.TreeSize[q] = Search.TreeSize[p] * captures;
    const bool remembered = q >= 5 && q <= 9;
    // The memory knows positions by their text.
    rules::Board text;
    Stack.MoveIndex[q] = 0;
    // A cutoff sets MoveLimit[q] to the current j, which makes this test fail and ends the loop
    // without a break.
    while (Stack.MoveIndex[q] != Search.MoveLimit[q]) {
        const int j = ++Stack.MoveIndex[q];
        Search.Score[q][j] = 0;
        Search.TieScore[q][j] = 0;
        // Set anew for every capture, because the deeper searches leave their own value in
        // ParentPly.
        Stack.ParentPly = static_cast<std::uint8_t>(p);
        MakeSearchMove();
        bool found = false;
        if (remembered) {
            std::uint8_t s = 0, t = 0;
            text = Stack.BoardStack[q].ToBoard();
            Memory.LookupPosition(text, static_cast<std::uint8_t>(q), found, s, t);
            if (found) {
                Search.Score[q][j] = s;
                Search.TieScore[q][j] = t;
            }
        }
        // A remembered pair replaces the counting, the search and the storing alike.
        if (!found) {
            rules::CountMoves(Stack, Other(side));
            const int replies = Stack.MoveCount;
            // SearchMoves reads the limit of its own ply but never sets it at the start, so the
            // caller must write it at q + 1 first.
            Search.MoveLimit[q + 1] = CountByte(replies);
            if (replies > 0 && Search.ReplyDepth[Search.QuietLevel] < Settings.MaxQuietLevels &&
                q <= Horizon() && Search.TreeSize[q] <= Search.NodeBudget) {
                rules::ListCountedMoves(Stack, Other(side));
                // Replies to a capture stay in the current quiet level and share its bound;
                // ReplyDepth alone limits how often captures may prolong that level. SearchMoves
                // returns nothing: it backs its result up into Score[q][j] and TieScore[q][j],
                // which is why both were cleared above.
                ++Search.ReplyDepth[Search.QuietLevel];
                SearchMoves(side);
                --Search.ReplyDepth[Search.QuietLevel];
            } else if (replies == 0) {
                // The other side has no reply left, so the side that captured has won.
                Search.Score[q][j] = side == ComputerSide ? WonScore : LostScore;
            } else {
                Search.Score[q][j] = Stack.MaterialBalance[q];
                Evaluate();
                Search.TieScore[q][j] = Search.EvalScore;
            }
            if (remembered)
                Memory.StorePosition(text, Search.Score[q][j], Search.TieScore[q][j],
                                     static_cast<std::uint8_t>(q));
        }
        const std::uint8_t s = Search.Score[q][j], t = Search.TieScore[q][j];
        // The running value of the opponent's choice one ply above p. Once a capture here is
        // better for the capturing side than that value, the opponent will not play move i and the
        // remaining captures need no search. With the computer capturing against 100 and tie 40, a
        // capture worth 103 cuts, and so does 100 with tie 45.
        const std::uint8_t gs = Search.Score[p - 1][Stack.MoveIndex[p - 1]];
        const std::uint8_t gt = Search.TieScore[p - 1][Stack.MoveIndex[p - 1]];
        if (side == ComputerSide) {
            BackUpMaximum(s, t, Search.Score[p][i], Search.TieScore[p][i]);
            if (BeatsMinimum(s, t, gs, gt)) Search.MoveLimit[q] = static_cast<std::uint8_t>(j);
        } else {
            BackUpMinimum(s, t, Search.Score[p][i], Search.TieScore[p][i]);
            // No test for an empty grandparent is needed on the score: it is 0, and an unsigned
            // score is never below it.
            if (s < gs || (s == gs && t < gt && gt != 250))
                Search.MoveLimit[q] = static_cast<std::uint8_t>(j);
        }
    }
    Stack.Ply = static_cast<std::uint8_t>(p);
}

// A quiet position at ply p: searched one ply deeper or scored as a leaf.
inline void ClassicSearch::Deepen(std::uint8_t side, int p, int i) {
    // Past four times the budget the limit drops to 13, which makes this position a leaf at once,
    // and later ones from ply 13 on as well. The limit stays down until SearchRoot next opens a
    // quiet level.
    if (p > 13) {
        ReadClock();
        if (ElapsedSeconds(Search.SearchStartTime, Clock.TimeOfDay) > 4 * Search.TimeBudget)
            Search.PlyLimit = 13;
    }
    const int moves = Stack.MoveCount;
    const int start = Search.LevelStartPly[Search.QuietLevel];
    // Any one of these makes a leaf. The allowance counts a level's plies less a quarter of its
    // starting ply, rounded down, so levels that begin deeper may run longer: ply 8 of a level
    // begun at 4 counts as 3, ply 16 of one begun at 12 as 1. Positions with fewer than five moves
    // are exempt from that test alone.
    const bool leaf =
        p >= Search.PlyLimit ||
        (moves >= Settings.WideThreshold && Search.MoveLimit[p] >= Settings.WideThreshold &&
         !Settings.TensePosition && (Search.QuietLevel >= 3 || p > 2 * Settings.SearchDepth)) ||
        Search.QuietLevel >= Settings.MaxQuietLevels ||
        (p - start - start / 4 > Settings.LevelPlyAllowance && moves >= 5) ||
        !(Search.TreeSize[p] < Search.NodeBudget);
    if (!leaf) {
        rules::ListCountedMoves(Stack, side);
        Search.MoveLimit[p + 1] = CountByte(moves);
        ++Search.QuietLevel;
        // The new level starts from a bound SearchDepth short of the present material, seen from
        // the side about to move. With material 100 and a SearchDepth of 4, the computer's moves
        // are measured against 96 and the person's against 104.
        Search.LevelBound[Search.QuietLevel] = static_cast<std::uint8_t>(
            side == ComputerSide ? Stack.MaterialBalance[p] - Settings.SearchDepth
                                 : Stack.MaterialBalance[p] + Settings.SearchDepth);
        Search.ReplyDepth[Search.QuietLevel] = 0;
        Search.LevelStartPly[Search.QuietLevel] = static_cast<std::uint8_t>(p);
        SearchMoves(Other(side));
        // Going back a level brings the enclosing level's bound, start ply and reply depth into
        // force again, as they are kept per level.
        --Search.QuietLevel;
        return;
    }
    Search.Score[p][i] = Stack.MaterialBalance[p];
    Evaluate();
    // MoveLimit[p] still holds the full number of moves the side that just moved could choose
    // from, since a cutoff lowers it only when the loop at p is about to end. An evaluation of 120
    // with 9 such moves gives 129 if the computer is to move, 111 if the person is.
    Search.TieScore[p][i] = ClampTie(side == ComputerSide ? Search.EvalScore + Search.MoveLimit[p]
                                                          : Search.EvalScore - Search.MoveLimit[p]);
}

// Plays the listed moves of the side opposite to `side` and backs the best pair up into the
// parent's entry at p - 1. Before the call the moves must be counted and listed, MoveLimit set for
// the new ply and the parent's entry cleared. Ply is the same after a normal return as before the
// call.
void ClassicSearch::SearchMoves(std::uint8_t side) {
    KeepWindowAlive();
    const int p = ++Stack.Ply;
    // MoveCount still belongs to this ply here; the first CountMoves in the loop overwrites it.
    if (Stack.MoveCount > 0) Search.TreeSize[p] = Search.TreeSize[p - 1] * Stack.MoveCount;
    Stack.MoveIndex[p] = 0;
    while (Stack.MoveIndex[p] != Search.MoveLimit[p]) {
        const int i = ++Stack.MoveIndex[p];
        Search.Score[p][i] = 0;
        Search.TieScore[p][i] = 0;
        Stack.ParentPly = static_cast<std::uint8_t>(p - 1);
        MakeSearchMove();
        rules::CountMoves(Stack, side);
        if (Stack.CaptureFlag[p] != 0) {
            CaptureSearch(side, p, i);
        } else if (Stack.MoveCount == 0) {
            Search.Score[p][i] = side == ComputerSide ? LostScore : WonScore;
        } else {
            const int b = Search.LevelBound[Search.QuietLevel];
            const int m = Stack.MaterialBalance[p];
            // A move that leaves its own side too far short of the level's bound is not searched
            // and scores its bare material, with tie 0. For the computer's moves with bound 96 and
            // margin 2, a balance of 93 is dropped and 94 is kept; beyond ply 10 the margin no
            // longer applies and 94 is dropped too.
            const bool futile = side == ComputerSide
                                    ? (m - Settings.MaterialMargin > b || (m > b && p > 10))
                                    : (m + Settings.MaterialMargin < b || (m < b && p > 10));
            if (futile) Search.Score[p][i] = static_cast<std::uint8_t>(m);
            else Deepen(side, p, i);
        }

        const std::uint8_t s = Search.Score[p][i], t = Search.TieScore[p][i];
        std::uint8_t& ps = Search.Score[p - 1][Stack.MoveIndex[p - 1]];
        std::uint8_t& pt = Search.TieScore[p - 1][Stack.MoveIndex[p - 1]];
        const std::uint8_t gs = Search.Score[p - 2][Stack.MoveIndex[p - 2]];
        const std::uint8_t gt = Search.TieScore[p - 2][Stack.MoveIndex[p - 2]];
        // Only the level's own first moves may tighten its bound; results from further down belong
        // to other choices. After a computer move scoring 101 the bound rises from 96 to 101, and
        // its weaker siblings are dropped sooner.
        const bool levelFirstPly = p == Search.LevelStartPly[Search.QuietLevel] + 1;
        if (side == HumanSide) {
            BackUpMaximum(s, t, ps, pt);
            if (BeatsMinimum(s, t, gs, gt)) Search.MoveLimit[p] = static_cast<std::uint8_t>(i);
            if (levelFirstPly && s > Search.LevelBound[Search.QuietLevel])
                Search.LevelBound[Search.QuietLevel] = s;
        } else {
            BackUpMinimum(s, t, ps, pt);
            if (s < gs || (s == gs && t < gt)) Search.MoveLimit[p] = static_cast<std::uint8_t>(i);
            // A score of 0 means no value yet and must not pull the bound down to nothing.
            if (levelFirstPly && s > 0 && s < Search.LevelBound[Search.QuietLevel])
                Search.LevelBound[Search.QuietLevel] = s;
        }
    }
    --Stack.Ply;
}

// The person must capture on Board[p]; each capture is played at ply q and
// the computer's answers are searched by SearchRoot again.
inline void ClassicSearch::PersonCaptureSearch(int p, int i) {
    // Works as CaptureSearch does for the person's captures, but hands the answers to SearchRoot,
    // so they are held to RootNodeBudget and LevelBound[1] and open no quiet level by themselves.
    const int q = ++Stack.Ply;
    const int captures = Stack.MoveCount;
    Search.MoveLimit[q] = CountByte(captures);
    if (captures > 0) Search.TreeSize[q] = Search.TreeSize[p] * captures;
    const bool remembered = q >= 4 && q <= 9;
    rules::Board text;
    Stack.MoveIndex[q] = 0;
    while (Stack.MoveIndex[q] != Search.MoveLimit[q]) {
        const int j = ++Stack.MoveIndex[q];
        Search.Score[q][j] = 0;
        Search.TieScore[q][j] = 0;
        Stack.ParentPly = static_cast<std::uint8_t>(p);
        MakeSearchMove();
        bool found = false;
        if (remembered) {
            std::uint8_t s = 0, t = 0;
            text = Stack.BoardStack[q].ToBoard();
            Memory.LookupPosition(text, static_cast<std::uint8_t>(q), found, s, t);
            if (found) {
                Search.Score[q][j] = s;
                Search.TieScore[q][j] = t;
            }
        }
        if (!found) {
            rules::CountMoves(Stack, ComputerSide);
            const int answers = Stack.MoveCount;
            Search.MoveLimit[q + 1] = CountByte(answers);
            if (Search.TreeSize[q] <= Search.RootNodeBudget && answers > 0 && q <= Horizon()) {
                rules::ListCountedMoves(Stack, ComputerSide);
                SearchRoot();
            } else if (answers == 0) {
                Search.Score[q][j] = LostScore;
            } else {
                Search.Score[q][j] = Stack.MaterialBalance[q];
                Evaluate();
                Search.TieScore[q][j] = ClampTie(Search.EvalScore + Search.MoveLimit[q]);
            }
            if (remembered)
                Memory.StorePosition(text, Search.Score[q][j], Search.TieScore[q][j],
                                     static_cast<std::uint8_t>(q));
        }
        const std::uint8_t s = Search.Score[q][j], t = Search.TieScore[q][j];
        BackUpMinimum(s, t, Search.Score[p][i], Search.TieScore[p][i]);
        // At p = 1 this is the best root score so far. If that is 104 and a capture brings the
        // person 101, the rest are skipped, and the root move's 101 is then only an upper limit of
        // its worth.
        const std::uint8_t gs = Search.Score[p - 1][Stack.MoveIndex[p - 1]];
        const std::uint8_t gt = Search.TieScore[p - 1][Stack.MoveIndex[p - 1]];
        if (s < gs || (s == gs && t < gt)) Search.MoveLimit[q] = static_cast<std::uint8_t>(j);
    }
    Stack.Ply = static_cast<std::uint8_t>(p);
}

// Plays the computer's moves, both the root list at ply 1 and, called from PersonCaptureSearch,
// the answers to the person's captures further down. The steps under p == 1 are for the root list
// alone.
void ClassicSearch::SearchRoot() {
    const int p = ++Stack.Ply;
    if (Stack.MoveCount > 0) Search.TreeSize[p] = Search.TreeSize[p - 1] * Stack.MoveCount;
    Stack.MoveIndex[p] = 0;
    while (Stack.MoveIndex[p] != Search.MoveLimit[p]) {
        const int i = ++Stack.MoveIndex[p];
        Search.Score[p][i] = 0;
        Search.TieScore[p][i] = 0;
        if (p == 1 && Observer) Observer->RootMoveBegins(i);
        Stack.ParentPly = static_cast<std::uint8_t>(p - 1);
        MakeSearchMove();
        rules::CountMoves(Stack, HumanSide);
        const int m = Stack.MaterialBalance[p];
        const int b = Search.LevelBound[1];
        if (Stack.CaptureFlag[p] != 0) {
            PersonCaptureSearch(p, i);
        } else if (Stack.MoveCount == 0) {
            Search.Score[p][i] = WonScore;
        } else if (m + Settings.MaterialMargin < b || (m < b && p > 3)) {
            Search.Score[p][i] = static_cast<std::uint8_t>(m);
        } else if (p < Horizon() && Search.TreeSize[p] < Search.RootNodeBudget) {
            rules::ListCountedMoves(Stack, HumanSide);
            Search.MoveLimit[p + 1] = CountByte(Stack.MoveCount);
            ++Search.QuietLevel;
            Search.LevelStartPly[Search.QuietLevel] = static_cast<std::uint8_t>(p);
            Search.ReplyDepth[Search.QuietLevel] = 0;
            Search.LevelBound[Search.QuietLevel] =
                static_cast<std::uint8_t>(m + Settings.SearchDepth);
            // Restores the full depth for each quiet search begun here, after Deepen may have
            // lowered it for lack of time.
            Search.PlyLimit = static_cast<std::uint8_t>(Horizon());
            SearchMoves(ComputerSide);
            --Search.QuietLevel;
        } else {
            Search.Score[p][i] = static_cast<std::uint8_t>(m);
            Evaluate();
            Search.TieScore[p][i] = ClampTie(Search.EvalScore - Search.MoveLimit[p]);
        }

        if (p == 1) {
            Search.RootScore[i] = Search.Score[1][i];
            if (Search.RootScore[i] > Search.LevelBound[1])
                Search.LevelBound[1] = Search.RootScore[i];
            Search.RootTieScore[i] = Search.TieScore[1][i];
            if (Observer) Observer->RootMoveScored(i, LineOf(i));
            ReadClock();
            // Out of time, the iteration ends after this root move, leaving the later ones without
            // a new RootScore. Iterations up to StartDepth are not cut short here, and deeper ones
            // score at least two root moves.
            if (ElapsedSeconds(Search.SearchStartTime, Clock.TimeOfDay) > Search.TimeBudget &&
                Search.IterationDepth > Settings.StartDepth && i > 1)
                Search.MoveLimit[1] = static_cast<std::uint8_t>(i);
        }

        const std::uint8_t s = Search.Score[p][i], t = Search.TieScore[p][i];
        BackUpMaximum(s, t, Search.Score[p - 1][Stack.MoveIndex[p - 1]],
                      Search.TieScore[p - 1][Stack.MoveIndex[p - 1]]);
        // At the root there is no grandparent, and p - 2 would index before the tables.
        if (p != 1 && BeatsMinimum(s, t, Search.Score[p - 2][Stack.MoveIndex[p - 2]],
                                   Search.TieScore[p - 2][Stack.MoveIndex[p - 2]]))
            Search.MoveLimit[p] = static_cast<std::uint8_t>(i);
        if (p == 1) {
            ReadClock();
            // The clock the person sees counts real seconds, whatever the pace.
            if (Observer)
                Observer->ClockRead(i, ElapsedSeconds(Search.SearchStartTime, Clock.RealTimeOfDay));
        }
    }
    --Stack.Ply;
}

}  // namespace engine
