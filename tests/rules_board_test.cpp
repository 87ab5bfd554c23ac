#include <gtest/gtest.h>

#include <memory>

#include "rules/board.h"
#include "rules/stack.h"

using namespace rules;

namespace {

// The numbering rule, from scratch: row r holds 5r+1..5r+5, in the odd
// columns on even rows and the even columns on odd rows.
int SquareAt(int row, int column) {
    if (row < 0 || row > 9 || column < 0 || column > 9) return OffBoard;
    if ((row + column) % 2 == 0) return -1;  // a light square
    return 5 * row + column / 2 + 1;
}

}  // namespace

TEST(Geometry, RowsAndColumnsFollowTheNumbering) {
    for (int s = 1; s <= 50; ++s) {
        EXPECT_EQ(SquareAt(RowOfSquare[s], ColumnOfSquare[s]), s) << "square " << s;
    }
    struct Case {
        int square, row, column;
    };
    for (Case c : {Case{1, 0, 1}, Case{5, 0, 9}, Case{6, 1, 0}, Case{46, 9, 0}, Case{50, 9, 8}}) {
        EXPECT_EQ(RowOfSquare[c.square], c.row) << c.square;
        EXPECT_EQ(ColumnOfSquare[c.square], c.column) << c.square;
    }
}

TEST(Geometry, NeighboursFollowTheNumbering) {
    const int dr[4] = {-1, -1, 1, 1}, dc[4] = {-1, 1, 1, -1};
    for (int d = 0; d < 4; ++d) {
        EXPECT_EQ(NeighbourTable[d][51], OffBoard);
        for (int s = 1; s <= 50; ++s) {
            const int expected = SquareAt(RowOfSquare[s] + dr[d], ColumnOfSquare[s] + dc[d]);
            EXPECT_EQ(NeighbourTable[d][s], expected) << "direction " << d << " square " << s;
        }
    }
    struct Case {
        int direction, square, neighbour;
    };
    for (Case c :
         {Case{0, 7, 1}, Case{1, 6, 1}, Case{2, 1, 7}, Case{3, 1, 6}, Case{0, 6, 51},
          Case{1, 15, 51}, Case{2, 46, 51}, Case{3, 36, 51}, Case{2, 45, 51}, Case{3, 41, 46}}) {
        EXPECT_EQ(NeighbourTable[c.direction][c.square], c.neighbour)
            << "direction " << c.direction << " square " << c.square;
    }
}

TEST(Geometry, EdgesLeadOffTheBoard) {
    for (int s : {6, 16, 26, 36, 46}) {
        EXPECT_EQ(NeighbourTable[0][s], OffBoard);
        EXPECT_EQ(NeighbourTable[3][s], OffBoard);
    }
    for (int s : {5, 15, 25, 35, 45}) {
        EXPECT_EQ(NeighbourTable[1][s], OffBoard);
        EXPECT_EQ(NeighbourTable[2][s], OffBoard);
    }
    for (int s = 1; s <= 5; ++s) {
        EXPECT_EQ(NeighbourTable[0][s], OffBoard);
        EXPECT_EQ(NeighbourTable[1][s], OffBoard);
        EXPECT_EQ(NeighbourTable[2][45 + s], OffBoard);
        EXPECT_EQ(NeighbourTable[3][45 + s], OffBoard);
    }
}

TEST(BoardModel, OpeningPositionAndCounts) {
    const auto stack = std::make_unique<SearchStack>();
    Board& b = stack->BoardStack[0];
    SetOpeningPosition(b);
    EXPECT_EQ(b.Text(), std::string(20, '2') + std::string(10, '0') + std::string(20, '1') + "7");
    stack->Ply = 0;
    CountPieces(*stack);
    EXPECT_EQ(stack->HumanMenCount[0], 20);
    EXPECT_EQ(stack->ComputerMenCount[0], 20);
    EXPECT_EQ(stack->HumanKingsCount[0], 0);
    EXPECT_EQ(stack->ComputerKingsCount[0], 0);

    stack->BoardStack[1] = b;
    EXPECT_EQ(stack->BoardStack[1].Text(), b.Text());
}

TEST(BoardModel, TextFormIsChecked) {
    Board b;
    const std::string good =
        std::string(20, '2') + std::string(10, '0') + std::string(20, '3') + "7";
    EXPECT_TRUE(BoardFromText(good, b));
    EXPECT_EQ(b.Text(), good);
    for (const std::string& bad : {good.substr(0, 50), good + "7", good.substr(0, 50) + "0",
                                   std::string(50, '5') + "7", std::string(50, ' ') + "7"}) {
        EXPECT_FALSE(BoardFromText(bad, b)) << bad;
    }
}
