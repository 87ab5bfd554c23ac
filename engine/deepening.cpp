// Iterative deepening over the root moves with the time rules, the sort of
// the root moves between iterations and the final choice of the candidates.
#include <algorithm>
#include <memory>

#include "engine/search.h"
#include "rules/stack.h"

namespace engine {

namespace {

// Starts at ply 1 because list 0 holds the root moves, which must last from one iteration to the
// next.
void ClearSearchLists(rules::SearchStack& stack) { rules::ClearMoveLists(stack, 1, 20); }

// Copies the record at k to place m of the root list, as far as its final square.
void MoveRecordForward(rules::SearchStack& stack, int k, int m) {
    if (k == m) return;
    // The root moves share one capture length, kept in CaptureSlots[0], and the final square
    // stands just after that many places. Anything beyond it in the record is not copied.
    const int last = stack.CaptureSlots[0] + 1;
    for (int x = 0; x <= last; ++x) stack.PlyMoveLists[0][m][x] = stack.PlyMoveLists[0][k][x];
}

}  // namespace

ClassicSearch::ClassicSearch() = default;

RootMoveLine ClassicSearch::LineOf(int i) const {
    const rules::MoveRecord& m = Stack.PlyMoveLists[0][i];
    // A search for White runs on the turned board, so its squares are turned back for display: 18
    // becomes 33. Zero is no square and stays zero.
    auto shown = [this](rules::Square s) {
        return Mirrored && s != 0 ? static_cast<rules::Square>(51 - s) : s;
    };
    return {shown(m[0]), shown(m[Stack.CaptureSlots[0] + 1]), Search.RootScore[i],
            Search.RootTieScore[i]};
}

IterationReport ClassicSearch::Report() const {
    IterationReport report{
        Search.IterationDepth, Settings.BaseSearchDepth, Settings.PositionsMade, {}};
    for (int k = 1; k <= Search.RootMoveCount; ++k) report.roots.push_back(LineOf(k));
    return report;
}

// Ranks by counting: the place of a move is one more than the number of moves that go before it.
// The higher RootScore goes first, then the higher RootTieScore, then the later index, so no two
// moves get the same place. With equal ties, scores 101, 103, 101 give places 3, 1, 2: full equals
// come out in reverse order.
void ClassicSearch::SortRootMoves() {
    const int n = Search.MoveLimit[1];
    if (n <= 1) return;
    std::array<int, ScoreRowLength> place{};
    for (int p = 1; p <= n; ++p) {
        int before = 0;
        for (int s = 1; s <= n; ++s) {
            if (Search.RootScore[s] > Search.RootScore[p] ||
                (Search.RootScore[s] == Search.RootScore[p] &&
                 (Search.RootTieScore[s] > Search.RootTieScore[p] ||
                  (Search.RootTieScore[s] == Search.RootTieScore[p] && s > p))))
                ++before;
        }
        place[p] = 1 + before;
    }
    // The list is large: on the heap, once per search.
    if (!SortBuffer) SortBuffer = std::make_unique<rules::MoveList>();
    // The records go through a second list because writing them straight to their places would
    // overwrite moves not yet read.
    rules::MoveList& records = *SortBuffer;
    std::array<std::uint8_t, ScoreRowLength> scores{}, ties{};
    for (int p = 1; p <= n; ++p) {
        records[place[p]] = Stack.PlyMoveLists[0][p];
        scores[place[p]] = Search.RootScore[p];
        ties[place[p]] = Search.RootTieScore[p];
    }
    for (int p = 1; p <= n; ++p) {
        Stack.PlyMoveLists[0][p] = records[p];
        Search.RootScore[p] = scores[p];
        Search.RootTieScore[p] = ties[p];
    }
}

// Expects the root moves in PlyMoveLists[0] from index 1, their number in MoveCount and the
// position in BoardStack[0]. It leaves the chosen candidates at the front of the same list, with
// MoveCount cut down to them.
void ClassicSearch::ChooseComputerMove(std::uint8_t moveNumber, bool gameLoaded) {
    Search.MoveNumber = moveNumber;
    Search.GameLoaded = gameLoaded;
    Stopped = false;
    IterationsDone = 0;
    // The byte tables count moves up to 255; a game position never comes near.
    const int n = std::min(Stack.MoveCount, 255);
    Search.RootMoveCount = n;

    Stack.Ply = 0;
    rules::ClearCandidateStore(Stack);
    for (auto& row : Search.Score) row.fill(0);
    for (auto& row : Search.TieScore) row.fill(0);
    // Must come before PositionsMade is set to zero below, as the clock is handed the count left
    // by the previous search.
    BeginSearchClock(Clock, Settings.PositionsMade);
    Search.SearchStartTime = Clock.TimeOfDay;
    Search.IterationDepth = Settings.StartDepth;
    Search.TimeBudget = Settings.LevelTimeBudget;
    Settings.PositionsMade = 0;
    Search.RootScore.fill(0);
    Search.RootTieScore.fill(0);
    Search.TreeSize.fill(0.0);
    Search.MoveLimit.fill(0);
    Stack.MaterialBalance.fill(0);
    rules::CountPieces(Stack);
    // 100 is even material; a man counts 1 and a king 3. Twelve men and a king against thirteen
    // men give 100 + 12 + 3 - 13 = 102.
    Stack.MaterialBalance[0] = static_cast<std::uint8_t>(
        100 + Stack.ComputerMenCount[0] + 3 * Stack.ComputerKingsCount[0] - Stack.HumanMenCount[0] -
        3 * Stack.HumanKingsCount[0]);
    Search.Score[0][1] = Stack.MaterialBalance[0];
    Search.MoveLimit[1] = static_cast<std::uint8_t>(n);

    // The first pass neither sorts nor deepens, as there are no scores yet. The depth is tested
    // before it is raised, so an iteration at 7 can still follow one at 6. IterationCap is not
    // looked at on the first pass, so a low cap still allows one iteration.
    for (bool first = true;; first = false) {
        if (ElapsedSeconds(Search.SearchStartTime, Clock.TimeOfDay) >= Search.TimeBudget / 5.0 ||
            Search.MoveLimit[1] <= 1 || Search.IterationDepth > 6 ||
            Search.Score[0][1] == WonScore ||
            (!first && IterationCap > 0 && Search.IterationDepth >= IterationCap))
            break;
        if (!first) {
            SortRootMoves();
            ++Search.IterationDepth;
        }
        Settings.SearchDepth = Search.IterationDepth;
        if (!Search.GameLoaded && Search.MoveNumber < 6) {
            Search.TimeBudget = Settings.LevelTimeBudget / 2;
            // In the first five moves of a game that was not loaded, the search runs one level
            // shallower than the iteration's number: iteration 3 searches at depth 2.
            if (Search.IterationDepth != 1) --Settings.SearchDepth;
        }
        ClearSearchLists(Stack);
        std::fill(Search.LevelBound.begin() + 1, Search.LevelBound.begin() + 21, 0);
        for (int k = 1; k < SearchPlies; ++k) {
            Stack.MaterialBalance[k] = 0;
            Search.TreeSize[k] = 0.0;
        }
        for (int k = 2; k < SearchPlies; ++k) Search.MoveLimit[k] = 0;
        // Reads the score of the iteration before, or the material on the first pass, so it must
        // come before Score[0][1] is cleared. A score of 102 at depth 4 gives 102 - 1 - 2 = 99.
        Search.LevelBound[1] =
            static_cast<std::uint8_t>(Search.Score[0][1] - 1 - Settings.SearchDepth / 2);
        Stack.MoveIndex[0] = 1;
        Search.Score[0][1] = 0;
        Search.TieScore[0][1] = 0;
        Search.TreeSize[0] = 1.0;
        // At depth 4 this is 20 * 3700 = 74000, and the root's budget 296000.
        Search.NodeBudget = 20 * (900 * Settings.SearchDepth + 100);
        Search.RootNodeBudget = 4 * Search.NodeBudget;
        Search.QuietLevel = 1;
        if (Observer) Observer->IterationBegins();
        Settings.BaseSearchDepth = Settings.SearchDepth;
        Stack.MoveCount = n;
        Memory.CreatePositionMemory();
        try {
            SearchRoot();
        } catch (const SearchStopped&) {
            // The root moves searched whole in this iteration have their new
            // scores, the others those of the iteration before.
            Memory.FreePositionMemory();
            // The exception can leave from deep in the tree, so the ply is put back to the root by
            // hand.
            Stack.Ply = 0;
            Stopped = true;
            break;
        }
        Memory.FreePositionMemory();
        ++IterationsDone;
        if (Observer) Observer->IterationEnds(Report());
    }

    EndSearchClock(Clock);
    FinalChoice(n);
}

// The root moves best by RootScore, then among those the best by RootTieScore
// below 250, stay at the front of MoveList[0]; MoveCount is their number.
void ClassicSearch::FinalChoice(int n) {
    Search.MoveLimit[1] = static_cast<std::uint8_t>(n);
    // Sorts by the count in MoveLimit[1], which is why that is set just before. The moves with the
    // best score then stand first, by falling tie score.
    SortRootMoves();
    std::uint8_t best = 0;
    for (int k = 1; k <= n; ++k) best = std::max(best, Search.RootScore[k]);
    int kept = 0;
    for (int k = 1; k <= n; ++k) {
        if (Search.RootScore[k] != best) continue;
        ++kept;
        MoveRecordForward(Stack, k, kept);
        // RootScore need not be moved along, since the moves kept all have the same one.
        Search.RootTieScore[kept] = Search.RootTieScore[k];
    }
    bool anyBelow = false;
    std::uint8_t bestTie = 0;
    for (int k = 1; k <= kept; ++k) {
        if (Search.RootTieScore[k] < 250) {
            anyBelow = true;
            bestTie = std::max(bestTie, Search.RootTieScore[k]);
        }
    }
    // Candidates that all score 250 or more stay together: one must remain.
    if (!anyBelow) {
        Stack.MoveCount = kept;
        return;
    }
    int chosen = 0;
    for (int k = 1; k <= kept; ++k) {
        // Tie scores of 250 or more sort to the front and are dropped here. With 252, 180, 180, 90
        // the best below 250 is 180, so moves 2 and 3 go to places 1 and 2 and two candidates
        // remain. The target is never past the source, so no unread record is overwritten.
        if (Search.RootTieScore[k] != bestTie) continue;
        ++chosen;
        MoveRecordForward(Stack, k, chosen);
        Search.RootTieScore[chosen] = Search.RootTieScore[k];
    }
    Stack.MoveCount = chosen;
}

}  // namespace engine
