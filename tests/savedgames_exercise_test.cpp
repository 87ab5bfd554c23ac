// The exercises shipped with the game: each loads, gives the side to move a
// legal move, and its solution (the statement's ninth line, not shown) is a
// line of legal moves, forced for the computer, that wins material.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "rules/moves.h"
#include "rules/stack.h"
#include "savedgames_snapshot.h"

using namespace savedgames;
namespace fs = std::filesystem;

namespace {

std::vector<fs::path> ShippedExercises() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(fs::path(ORVANDE_SOURCE_DIR) / "exercises"))
        if (e.path().extension() == ExerciseExtension) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Pieces of the person minus pieces of the computer on Board 0.
int PieceBalance() {
    int balance = 0;
    for (int k = 1; k <= 50; ++k) {
        const char c = rules::Stack.BoardStack[0][k];
        if (c == rules::HumanMan || c == rules::HumanKing) ++balance;
        if (c == rules::ComputerMan || c == rules::ComputerKing) --balance;
    }
    return balance;
}

// Plays the move of the side that goes from `origin` to `final` (shown
// numbers) on Board 0; false when no legal move does.
bool PlayShownMove(std::uint8_t side, int origin, int final, int* legalMoves) {
    rules::Stack.Ply = 0;
    rules::CountPieces();
    rules::GenerateMoves(side);
    *legalMoves = rules::Stack.MoveCount;
    const int slots = rules::Stack.CaptureSlots[0];
    for (int i = 1; i <= rules::Stack.MoveCount; ++i) {
        const rules::MoveRecord& m = rules::Stack.PlyMoveLists[0][i];
        if (m[0] != game::ShownNumber(origin) || m[slots + 1] != game::ShownNumber(final)) continue;
        rules::Stack.Ply = 1;
        rules::Stack.ParentPly = 0;
        rules::Stack.MoveIndex[1] = static_cast<std::uint8_t>(i);
        rules::MakeMove();
        rules::Stack.BoardStack[0] = rules::Stack.BoardStack[1];
        rules::Stack.Ply = 0;
        return true;
    }
    return false;
}

}  // namespace

TEST(ShippedExercises, LoadAndTheirSolutionsWin) {
    const auto files = ShippedExercises();
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        SetDistinctiveGame();
        Marker marker = Marker::Other;
        ASSERT_EQ(LoadGameFile(file.string(), &marker), ReadStatus::Loaded);
        EXPECT_EQ(marker, Marker::Exercise);
        EXPECT_TRUE(IsPlainName(file.stem().string()));
        EXPECT_FALSE(savedgames::Chooser.ExerciseText[1].empty());
        for (int i = 1; i <= ExerciseLines; ++i) {
            EXPECT_TRUE(IsValidUtf8(savedgames::Chooser.ExerciseText[i])) << i;
            EXPECT_EQ(CutToCharacters(savedgames::Chooser.ExerciseText[i], ExerciseLineLength),
                      savedgames::Chooser.ExerciseText[i])
                << i;
        }
        EXPECT_EQ(game::Settings.PositionPrepared, 1);

        // The person is to move and has a legal move, none of them a capture:
        // the combination starts with a quiet move.
        const std::uint8_t first =
            game::Settings.ComputerStarts ? rules::ComputerSide : rules::HumanSide;
        EXPECT_EQ(first, rules::HumanSide);
        rules::Stack.Ply = 0;
        rules::CountPieces();
        rules::GenerateMoves(first);
        EXPECT_GT(rules::Stack.MoveCount, 0);
        EXPECT_EQ(rules::Stack.CaptureFlag[0], 0);

        // "Solution : a-b cxd exf ..." with the numbers shown on the board.
        const std::string& solution = savedgames::Chooser.ExerciseText[ExerciseLines];
        ASSERT_TRUE(solution.starts_with("Solution : ")) << solution;
        std::istringstream moves(solution.substr(11));
        const int before = PieceBalance();
        std::uint8_t side = first;
        std::string token;
        int played = 0;
        while (moves >> token) {
            int origin = 0, final = 0;
            char sep = 0;
            std::istringstream(token) >> origin >> sep >> final;
            int legal = 0;
            ASSERT_TRUE(PlayShownMove(side, origin, final, &legal)) << token;
            if (side == rules::ComputerSide) {
                EXPECT_EQ(legal, 1) << token << " is not forced";
            }
            side = side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
            ++played;
        }
        EXPECT_GE(played, 3);
        EXPECT_GE(PieceBalance() - before, 2);
    }
}
