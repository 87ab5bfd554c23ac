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

// The most a single piece can take, the rule of the longest capture aside:
// what a refused move is told. A piece of the other side, an empty square
// and a piece without a capture take nothing.
TEST(Positions, TheLongestCaptureOfOnePiece) {
    using rules::HumanMan, rules::ComputerMan, rules::HumanKing, rules::Side;
    // The man on 32 takes 27 and 17, the king on 46 only 41 (its own man on
    // 32 stops it behind 37), the man on 45 nothing.
    const rules::Position white = PositionOf({{32, HumanMan},
                                              {45, HumanMan},
                                              {27, ComputerMan},
                                              {17, ComputerMan},
                                              {46, HumanKing},
                                              {41, ComputerMan}},
                                             Side::White);
    const rules::Position black = rules::Mirrored(white);
    const struct Case {
        int square, taken;
    } cases[] = {{32, 2}, {46, 1}, {45, 0}, {27, 0}, {30, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(rules::LongestCaptureFrom(white, static_cast<rules::Square>(c.square)), c.taken)
            << c.square;
        EXPECT_EQ(rules::LongestCaptureFrom(black, static_cast<rules::Square>(51 - c.square)),
                  c.taken)
            << 51 - c.square << " for Black";
    }
    // A king that flies over empty squares to a piece and on round three.
    const rules::Position king = PositionOf(
        {{46, HumanKing}, {28, ComputerMan}, {18, ComputerMan}, {9, ComputerMan}}, Side::White);
    EXPECT_EQ(rules::LongestCaptureFrom(king, 46),
              static_cast<int>(rules::LegalMoves(king)[0].Taken()));
    EXPECT_EQ(king.board[46], HumanKing);
}
