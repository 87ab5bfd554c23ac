// Iterative deepening over the root moves with the time rules, the sort of
// the root moves between iterations and the final choice of the candidates.
#include <algorithm>

#include "engine/engine.h"
#include "engine/memory.h"
#include "engine/search.h"
#include "engine/settings.h"
#include "rules/stack.h"

namespace engine {

namespace {

void ClearSearchLists() { rules::ClearMoveLists(1, 20); }

// Copies the record at k to place m of the root list, as far as its final square.
void MoveRecordForward(int k, int m) {
    if (k == m) return;
    const int last = rules::Stack.CaptureSlots[0] + 1;
    for (int x = 0; x <= last; ++x)
        rules::Stack.PlyMoveLists[0][m][x] = rules::Stack.PlyMoveLists[0][k][x];
}

}  // namespace

void SortRootMoves() {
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
    static rules::MoveList records;
    std::array<std::uint8_t, ScoreRowLength> scores{}, ties{};
    for (int p = 1; p <= n; ++p) {
        records[place[p]] = rules::Stack.PlyMoveLists[0][p];
        scores[place[p]] = Search.RootScore[p];
        ties[place[p]] = Search.RootTieScore[p];
    }
    for (int p = 1; p <= n; ++p) {
        rules::Stack.PlyMoveLists[0][p] = records[p];
        Search.RootScore[p] = scores[p];
        Search.RootTieScore[p] = ties[p];
    }
}

void ChooseComputerMove(std::uint8_t moveNumber, bool gameLoaded) {
    Search.MoveNumber = moveNumber;
    Search.GameLoaded = gameLoaded;
    // The byte tables count moves up to 255; a game position never comes near.
    const int n = std::min(rules::Stack.MoveCount, 255);
    Search.RootMoveCount = n;

    rules::Stack.Ply = 0;
    rules::ClearCandidateStore();
    for (auto& row : Search.Score) row.fill(0);
    for (auto& row : Search.TieScore) row.fill(0);
    BeginSearchClock();
    Search.SearchStartTime = Clock.TimeOfDay;
    Search.IterationDepth = Settings.StartDepth;
    Search.TimeBudget = Settings.LevelTimeBudget;
    Settings.PositionsMade = 0;
    Search.RootScore.fill(0);
    Search.RootTieScore.fill(0);
    Search.TreeSize.fill(0.0);
    Search.MoveLimit.fill(0);
    rules::Stack.MaterialBalance.fill(0);
    rules::CountPieces();
    rules::Stack.MaterialBalance[0] = static_cast<std::uint8_t>(
        100 + rules::Stack.ComputerMenCount[0] + 3 * rules::Stack.ComputerKingsCount[0] -
        rules::Stack.HumanMenCount[0] - 3 * rules::Stack.HumanKingsCount[0]);
    Search.Score[0][1] = rules::Stack.MaterialBalance[0];
    Search.MoveLimit[1] = static_cast<std::uint8_t>(n);

    for (bool first = true;; first = false) {
        if (ElapsedSeconds(Search.SearchStartTime, Clock.TimeOfDay) >= Search.TimeBudget / 5.0 ||
            Search.MoveLimit[1] <= 1 || Search.IterationDepth > 6 || Search.Score[0][1] == WonScore)
            break;
        if (!first) {
            SortRootMoves();
            ++Search.IterationDepth;
        }
        Settings.SearchDepth = Search.IterationDepth;
        if (!Search.GameLoaded && Search.MoveNumber < 6) {
            Search.TimeBudget = Settings.LevelTimeBudget / 2;
            if (Search.IterationDepth != 1) --Settings.SearchDepth;
        }
        ClearSearchLists();
        std::fill(Search.LevelBound.begin() + 1, Search.LevelBound.begin() + 21, 0);
        for (int k = 1; k < SearchPlies; ++k) {
            rules::Stack.MaterialBalance[k] = 0;
            Search.TreeSize[k] = 0.0;
        }
        for (int k = 2; k < SearchPlies; ++k) Search.MoveLimit[k] = 0;
        Search.LevelBound[1] =
            static_cast<std::uint8_t>(Search.Score[0][1] - 1 - Settings.SearchDepth / 2);
        rules::Stack.MoveIndex[0] = 1;
        Search.Score[0][1] = 0;
        Search.TieScore[0][1] = 0;
        Search.TreeSize[0] = 1.0;
        Search.NodeBudget = 20 * (900 * Settings.SearchDepth + 100);
        Search.RootNodeBudget = 4 * Search.NodeBudget;
        Search.QuietLevel = 1;
        if (Observer) Observer->IterationBegins();
        Settings.BaseSearchDepth = Settings.SearchDepth;
        rules::Stack.MoveCount = n;
        CreatePositionMemory();
        SearchRoot();
        FreePositionMemory();
        if (Observer) Observer->IterationEnds();
    }

    EndSearchClock();
    FinalChoice(n);
}

// The root moves best by RootScore, then among those the best by RootTieScore
// below 250, stay at the front of MoveList[0]; MoveCount is their number.
void FinalChoice(int n) {
    Search.MoveLimit[1] = static_cast<std::uint8_t>(n);
    SortRootMoves();
    std::uint8_t best = 0;
    for (int k = 1; k <= n; ++k) best = std::max(best, Search.RootScore[k]);
    int kept = 0;
    for (int k = 1; k <= n; ++k) {
        if (Search.RootScore[k] != best) continue;
        ++kept;
        MoveRecordForward(k, kept);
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
        rules::Stack.MoveCount = kept;
        return;
    }
    int chosen = 0;
    for (int k = 1; k <= kept; ++k) {
        if (Search.RootTieScore[k] != bestTie) continue;
        ++chosen;
        MoveRecordForward(k, chosen);
        Search.RootTieScore[chosen] = Search.RootTieScore[k];
    }
    rules::Stack.MoveCount = chosen;
}

}  // namespace engine
