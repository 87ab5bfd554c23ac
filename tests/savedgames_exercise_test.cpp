// The exercises shipped with the game: each loads, gives the side to move a
// legal move, and its solution (the statement's ninth line, not shown) is a
// line of legal moves, forced for the computer, that wins material.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/session.h"
#include "rules/moves.h"
#include "rules/position.h"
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

// Pieces of the person minus pieces of the computer on the game's board.
int PieceBalance(const game::Match& match) {
    int balance = 0;
    for (int k = 1; k <= 50; ++k) {
        const char c = match.Board[k];
        if (c == rules::HumanMan || c == rules::HumanKing) ++balance;
        if (c == rules::ComputerMan || c == rules::ComputerKing) --balance;
    }
    return balance;
}

// Plays the move of the side that goes from `origin` to `final` (shown
// numbers) on the game's board; false when no legal move does.
bool PlayShownMove(game::Match& match, std::uint8_t side, int origin, int final, int* legalMoves) {
    const rules::Position position{match.Board, rules::SideOf(side)};
    const std::vector<rules::Move> moves = rules::LegalMoves(position);
    *legalMoves = static_cast<int>(moves.size());
    for (const rules::Move& m : moves) {
        if (m.Origin() != match.ShownNumber(static_cast<std::uint8_t>(origin)) ||
            m.Final() != match.ShownNumber(static_cast<std::uint8_t>(final)))
            continue;
        match.Board = rules::Play(position, m).board;
        return true;
    }
    return false;
}

}  // namespace

TEST(ShippedExercises, LoadAndTheirSolutionsWin) {
    const auto files = ShippedExercises();
    ASSERT_GE(files.size(), 3u);
    const auto session = std::make_unique<game::Session>();
    game::Match& match = session->match;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        SetDistinctiveGame(*session);
        Marker marker = Marker::Other;
        ASSERT_EQ(LoadGameFile(*session, file.string(), &marker), ReadStatus::Loaded);
        EXPECT_EQ(marker, Marker::Exercise);
        EXPECT_TRUE(IsPlainName(file.stem().string()));
        EXPECT_FALSE(match.ExerciseText[1].empty());
        for (int i = 1; i <= ExerciseLines; ++i) {
            EXPECT_TRUE(IsValidUtf8(match.ExerciseText[i])) << i;
            EXPECT_EQ(CutToCharacters(match.ExerciseText[i], ExerciseLineLength),
                      match.ExerciseText[i])
                << i;
        }
        EXPECT_EQ(match.Settings.PositionPrepared, 1);

        // The person is to move and has a legal move, none of them a capture:
        // the combination starts with a quiet move.
        const std::uint8_t first =
            match.Settings.ComputerStarts ? rules::ComputerSide : rules::HumanSide;
        EXPECT_EQ(first, rules::HumanSide);
        const std::vector<rules::Move> moves =
            rules::LegalMoves({match.Board, rules::SideOf(first)});
        EXPECT_FALSE(moves.empty());
        EXPECT_TRUE(std::none_of(moves.begin(), moves.end(),
                                 [](const rules::Move& m) { return m.IsCapture(); }));

        // "Solution : a-b cxd exf ..." with the numbers shown on the board.
        const std::string& solution = match.ExerciseText[ExerciseLines];
        ASSERT_TRUE(solution.starts_with("Solution : ")) << solution;
        std::istringstream solutionMoves(solution.substr(11));
        const int before = PieceBalance(match);
        std::uint8_t side = first;
        std::string token;
        int played = 0;
        while (solutionMoves >> token) {
            int origin = 0, final = 0;
            char sep = 0;
            std::istringstream(token) >> origin >> sep >> final;
            int legal = 0;
            ASSERT_TRUE(PlayShownMove(match, side, origin, final, &legal)) << token;
            if (side == rules::ComputerSide) {
                EXPECT_EQ(legal, 1) << token << " is not forced";
            }
            side = side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
            ++played;
        }
        EXPECT_GE(played, 3);
        EXPECT_GE(PieceBalance(match) - before, 2);
    }
}
