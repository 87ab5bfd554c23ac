// Iterative deepening over the root moves with the time rules, the sort of
// the root moves between iterations and the final choice of the candidates.
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/engine.h"
#include "engine/memory.h"
#include "engine/search.h"
#include "engine/settings.h"
#include "game/state.h"
#include "platform/graphics.h"

namespace engine {

namespace {

using rules::PlyMoveLists;

void ClearSearchLists() { rules::ClearMoveLists(1, 20); }

// Copies the record at k to place m of the root list, as far as its final square.
void MoveRecordForward(int k, int m) {
    if (k == m) return;
    const int last = rules::CaptureSlots[0] + 1;
    for (int x = 0; x <= last; ++x) PlyMoveLists[0][m][x] = PlyMoveLists[0][k][x];
}

}  // namespace

void ShowPositionsMade() {
    const int u = game::CellWidth, v = game::CellHeight;
    std::string text = std::to_string(PositionsMade);
    if (text.size() > 7) text.resize(7);
    text += "  ";
    text.resize(7);
    // The strip is cleared over all seven characters: cleared only to 11u - 1,
    // a shorter number would keep the last digits of a longer one beside it.
    platform::Bar(10 * u + 5, 11 * v - 10, 10 * u + 5 + 7 * 8 - 1, 11 * v);
    platform::OutTextXY(10 * u + 5, 11 * v - 10, text);
}

void SortRootMoves() {
    const int n = MoveLimit[1];
    if (n <= 1) return;
    std::array<int, ScoreRowLength> place{};
    for (int p = 1; p <= n; ++p) {
        int before = 0;
        for (int s = 1; s <= n; ++s) {
            if (RootScore[s] > RootScore[p] ||
                (RootScore[s] == RootScore[p] &&
                 (RootTieScore[s] > RootTieScore[p] ||
                  (RootTieScore[s] == RootTieScore[p] && s > p))))
                ++before;
        }
        place[p] = 1 + before;
    }
    static rules::MoveList records;
    std::array<std::uint8_t, ScoreRowLength> scores{}, ties{};
    for (int p = 1; p <= n; ++p) {
        records[place[p]] = PlyMoveLists[0][p];
        scores[place[p]] = RootScore[p];
        ties[place[p]] = RootTieScore[p];
    }
    for (int p = 1; p <= n; ++p) {
        PlyMoveLists[0][p] = records[p];
        RootScore[p] = scores[p];
        RootTieScore[p] = ties[p];
    }
}

void ChooseComputerMove() {
    // The byte tables count moves up to 255; a game position never comes near.
    const int n = std::min(rules::MoveCount, 255);
    RootMoveCount = n;

    rules::Ply = 0;
    for (auto& record : rules::CandidateCaptures) record.fill(0);
    for (auto& row : Score) row.fill(0);
    for (auto& row : TieScore) row.fill(0);
    ReadClock();
    SearchStartTime = TimeOfDay;
    IterationDepth = StartDepth;
    TimeBudget = LevelTimeBudget;
    PositionsMade = 0;
    RootScore.fill(0);
    RootTieScore.fill(0);
    TreeSize.fill(0.0);
    MoveLimit.fill(0);
    rules::MaterialBalance.fill(0);
    rules::CountPieces();
    rules::MaterialBalance[0] = static_cast<std::uint8_t>(
        100 + rules::ComputerMenCount[0] + 3 * rules::ComputerKingsCount[0] -
        rules::HumanMenCount[0] - 3 * rules::HumanKingsCount[0]);
    Score[0][1] = rules::MaterialBalance[0];
    MoveLimit[1] = static_cast<std::uint8_t>(n);

    for (bool first = true;; first = false) {
        if (ElapsedSeconds(SearchStartTime, TimeOfDay) >= TimeBudget / 5.0 || MoveLimit[1] <= 1 ||
            IterationDepth > 6 || Score[0][1] == WonScore)
            break;
        if (!first) {
            SortRootMoves();
            ++IterationDepth;
        }
        SearchDepth = IterationDepth;
        if (!game::GameLoaded && game::MoveNumber < 6) {
            TimeBudget = LevelTimeBudget / 2;
            if (IterationDepth != 1) --SearchDepth;
        }
        ClearSearchLists();
        std::fill(LevelBound.begin() + 1, LevelBound.begin() + 21, 0);
        for (int k = 1; k < SearchPlies; ++k) {
            rules::MaterialBalance[k] = 0;
            TreeSize[k] = 0.0;
        }
        for (int k = 2; k < SearchPlies; ++k) MoveLimit[k] = 0;
        LevelBound[1] = static_cast<std::uint8_t>(Score[0][1] - 1 - SearchDepth / 2);
        rules::MoveIndex[0] = 1;
        Score[0][1] = 0;
        TieScore[0][1] = 0;
        TreeSize[0] = 1.0;
        NodeBudget = 20 * (900 * SearchDepth + 100);
        RootNodeBudget = 4 * NodeBudget;
        QuietLevel = 1;
        if (game::ShowThinking) {
            const int u = game::CellWidth, v = game::CellHeight;
            platform::Bar(10 * u + 3, 30, game::ScreenMaxX, game::ScreenMaxY);
            platform::Rectangle(10 * u + 3, 0, game::ScreenMaxX - 1, 10 * v + 1);
        }
        BaseSearchDepth = SearchDepth;
        rules::MoveCount = n;
        CreatePositionMemory();
        SearchRoot();
        FreePositionMemory();
        ShowPositionsMade();
        if (IterationReport) IterationReport();
    }

    FinalChoice(n);
}

// The root moves best by RootScore, then among those the best by RootTieScore
// below 250, stay at the front of MoveList[0]; MoveCount is their number.
void FinalChoice(int n) {
    MoveLimit[1] = static_cast<std::uint8_t>(n);
    SortRootMoves();
    std::uint8_t best = 0;
    for (int k = 1; k <= n; ++k) best = std::max(best, RootScore[k]);
    int kept = 0;
    for (int k = 1; k <= n; ++k) {
        if (RootScore[k] != best) continue;
        ++kept;
        MoveRecordForward(k, kept);
        RootTieScore[kept] = RootTieScore[k];
    }
    bool anyBelow = false;
    std::uint8_t bestTie = 0;
    for (int k = 1; k <= kept; ++k) {
        if (RootTieScore[k] < 250) {
            anyBelow = true;
            bestTie = std::max(bestTie, RootTieScore[k]);
        }
    }
    // Candidates that all score 250 or more stay together: one must remain.
    if (!anyBelow) {
        rules::MoveCount = kept;
        return;
    }
    int chosen = 0;
    for (int k = 1; k <= kept; ++k) {
        if (RootTieScore[k] != bestTie) continue;
        ++chosen;
        MoveRecordForward(k, chosen);
        RootTieScore[chosen] = RootTieScore[k];
    }
    rules::MoveCount = chosen;
}


}  // namespace engine
