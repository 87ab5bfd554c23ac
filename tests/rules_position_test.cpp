// Positions as values: the legal moves and the position each leads to, and
// what a move tells of itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string_view>

#include "rules/board.h"
#include "rules/moves.h"
#include "rules/position.h"
#include "rules/stack.h"

namespace {

rules::Position PositionOf(std::initializer_list<std::pair<int, char>> pieces, rules::Side side) {
    rules::Position p;
    rules::ClearBoard(p.board);
    for (auto [square, piece] : pieces) p.board[square] = piece;
    p.sideToMove = side;
    return p;
}

}  // namespace

TEST(Positions, AMoveTellsItsSquaresAndThePiecesItTakes) {
    using rules::HumanMan, rules::ComputerMan, rules::Side;
    struct Case {
        rules::Position position;
        int origin, final, taken;
        std::uint64_t takenSquares;
    };
    for (const Case& c : {
             Case{PositionOf({{28, HumanMan}, {40, ComputerMan}}, Side::White), 28, 22, 0, 0},
             Case{PositionOf({{28, HumanMan}, {23, ComputerMan}}, Side::White), 28, 19, 1,
                  std::uint64_t{1} << 23},
             Case{PositionOf({{28, HumanMan}, {23, ComputerMan}, {13, ComputerMan}}, Side::White),
                  28, 8, 2, std::uint64_t{1} << 23 | std::uint64_t{1} << 13},
         }) {
        const auto moves = rules::LegalMoves(c.position);
        ASSERT_FALSE(moves.empty());
        const rules::Move& m = moves.front();
        EXPECT_EQ(m.Origin(), c.origin);
        EXPECT_EQ(m.Final(), c.final);
        EXPECT_EQ(m.Taken(), c.taken);
        EXPECT_EQ(m.IsCapture(), c.taken > 0);
        EXPECT_EQ(m.TakenSquares(), c.takenSquares);
        // Nothing stands past the final square.
        for (int k = m.length + 2; k < rules::RecordLength; ++k) EXPECT_EQ(m.path[k], 0) << k;
        // The next position: the pieces taken gone, the other side to move.
        const rules::Position next = rules::Play(c.position, m);
        EXPECT_EQ(next.sideToMove, rules::Opponent(c.position.sideToMove));
        EXPECT_EQ(next.board[c.origin], rules::EmptySquare);
        EXPECT_EQ(next.board[c.final], HumanMan);
        for (int s = 1; s <= 50; ++s) {
            if (c.takenSquares >> s & 1) {
                EXPECT_EQ(next.board[s], rules::EmptySquare) << s;
            }
        }
    }
}

// The same moves, in the same order, as the generation on a stack of the
// search at ply 0; a man that ends on its crowning row is crowned.
TEST(Positions, LegalMovesAreThoseOfTheGenerationAndPlayCrowns) {
    const auto stack = std::make_unique<rules::SearchStack>();
    rules::Position opening = rules::OpeningPosition();
    for (const rules::Side side : {rules::Side::White, rules::Side::Black}) {
        opening.sideToMove = side;
        stack->Ply = 0;
        stack->BoardStack[0] = opening.board;
        rules::GenerateMoves(*stack, rules::GenerationSide(side));
        const auto moves = rules::LegalMoves(opening);
        ASSERT_EQ(static_cast<int>(moves.size()), stack->MoveCount);
        for (int i = 0; i < stack->MoveCount; ++i)
            for (int k = 0; k <= stack->CaptureSlots[0] + 1; ++k)
                EXPECT_EQ(moves[static_cast<std::size_t>(i)].path[k],
                          stack->PlyMoveLists[0][i + 1][k]);
    }
    const rules::Position nearCrown =
        PositionOf({{7, rules::HumanMan}, {44, rules::ComputerMan}}, rules::Side::White);
    for (const rules::Move& m : rules::LegalMoves(nearCrown))
        EXPECT_EQ(rules::Play(nearCrown, m).board[m.Final()], rules::HumanKing);
    // Mirrored twice is the position itself; a mirrored move is legal there.
    const rules::Position mirrored = rules::Mirrored(nearCrown);
    EXPECT_EQ(rules::Mirrored(mirrored), nearCrown);
    for (const rules::Move& m : rules::LegalMoves(nearCrown)) {
        const auto there = rules::LegalMoves(mirrored);
        EXPECT_NE(std::find(there.begin(), there.end(), rules::MirroredMove(m)), there.end());
    }
}
