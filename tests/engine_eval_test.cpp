#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/engine.h"
#include "engine/geometry.h"
#include "game/state.h"
#include "rules/board.h"
#include "rules/moves.h"

using namespace rules;

namespace {

struct Pieces {
    std::initializer_list<int> humanMen, computerMen, humanKings, computerKings;
};

// Board[ply] holds exactly these pieces, with its counters; no capture at
// ply 1 and the line's moves lead nowhere in particular.
class Evaluation : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& list : PlyMoveLists) list = MoveList{};
        MoveIndex.fill(1);
        CaptureSlots.fill(1);
        CaptureFlag.fill(0);
        game::MoveNumber = 0;
    }

    int Evaluated(const Pieces& p, int ply = 0, int computerMenAtRoot = -1) {
        Board& b = BoardStack[ply];
        ClearBoard(b);
        for (int s : p.humanMen) b[s] = HumanMan;
        for (int s : p.computerMen) b[s] = ComputerMan;
        for (int s : p.humanKings) b[s] = HumanKing;
        for (int s : p.computerKings) b[s] = ComputerKing;
        Ply = static_cast<std::uint8_t>(ply);
        CountPieces();
        if (ply != 0) {
            BoardStack[0] = b;
            Ply = 0;
            CountPieces();
            Ply = static_cast<std::uint8_t>(ply);
        }
        if (computerMenAtRoot >= 0) ComputerMenCount[0] = static_cast<std::uint8_t>(computerMenAtRoot);
        engine::Evaluate();
        Ply = 0;
        return engine::EvalScore;
    }
};

}  // namespace

TEST_F(Evaluation, ExamplesAtPlyZero) {
    EXPECT_EQ(Evaluated({{}, {}, {28}, {23}}), 150) << "two kings: the sum stays 100";
    // 100 - 11 (table) + 12 + 15 + 15 = 131.
    EXPECT_EQ(Evaluated({{28}, {}, {}, {}}), 165) << "lone human man on 28";
    // 100 + 87 (table) - 12 (nothing behind) + 20 (pattern) = 195.
    EXPECT_EQ(Evaluated({{}, {41}, {}, {}}), 197) << "lone computer man on 41";
    // 100 - 12 - 5 (a man to take) + 12 - 12 - 30 (the pattern on 26 and 21) = 53.
    EXPECT_EQ(Evaluated({{26}, {21}, {}, {}}), 126) << "human man on 26, computer man on 21";
}

TEST_F(Evaluation, OpeningPosition) {
    SetOpeningPosition(BoardStack[0]);
    Ply = 0;
    CountPieces();
    engine::Evaluate();
    EXPECT_EQ(engine::EvalScore, 148);  // the sum is 96
}

TEST_F(Evaluation, SumIsClampedBeforeScaling) {
    const Pieces manyComputerKings{{}, {}, {}, {1, 3, 5, 12, 14, 23, 25, 32, 34, 43, 45}};
    const Pieces manyHumanKings{{}, {}, {6, 8, 10, 17, 19, 26, 28, 30, 37, 39, 46}, {}};
    EXPECT_EQ(Evaluated(manyComputerKings), 250);
    EXPECT_EQ(Evaluated(manyHumanKings), 5);
    EXPECT_EQ(Evaluated(manyHumanKings, 21), 0) << "still within the byte at ply 21";
    EXPECT_EQ(Evaluated(manyComputerKings, 21), 245);
}

TEST_F(Evaluation, DeeperPliesScoreLower) {
    for (int ply = 0; ply <= 12; ++ply)
        EXPECT_EQ(Evaluated({{}, {}, {28}, {23}}, ply), 150 - ply / 4) << "ply " << ply;
}

TEST_F(Evaluation, PhaseFollowsTheRootAndWeightFollowsThePly) {
    // Endgame tables: 165 at ply 0, 164 at ply 4.
    EXPECT_EQ(Evaluated({{28}, {}, {}, {}}, 4), 164);
    // The same lone man when the search began with ten computer men: the
    // doubled midgame value 2 x 8 instead of 11.
    EXPECT_EQ(Evaluated({{28}, {}, {}, {}}, 4, 10), 162);
}

TEST_F(Evaluation, TheMoveThatLedHereAndTheFirstMove) {
    const Pieces humanManOn8{{8}, {}, {28}, {23}};
    const int base = Evaluated(humanManOn8, 1);
    // The previous move ended on 8 with a human man: -10 on the sum.
    PlyMoveLists[0][1] = MoveRecord{};
    PlyMoveLists[0][1][0] = 13;
    PlyMoveLists[0][1][2] = 8;
    EXPECT_EQ(Evaluated(humanManOn8, 1), base - 5);

    // A computer man on 30 that the line's first move crowned on 48: +30.
    const Pieces crowned{{}, {30}, {28}, {23, 48}};
    const int plain = Evaluated(crowned, 2);
    PlyMoveLists[0][1][0] = 30;
    PlyMoveLists[0][1][2] = 48;
    EXPECT_EQ(Evaluated(crowned, 2), plain + 15);
}

TEST_F(Evaluation, CaptureForTheReplyAtPlyOne) {
    CaptureFlag[1] = 1;
    game::MoveNumber = 20;
    EXPECT_EQ(Evaluated({{}, {}, {28}, {23}}), 147);  // 95
    game::MoveNumber = 14;
    EXPECT_EQ(Evaluated({{}, {}, {28}, {23}}), 137);  // 75
}

TEST(EvaluationGeometry, MatchesTheBoardModel) {
    for (int s = 1; s <= 51; ++s) {
        for (int d = 0; d < 4; ++d) {
            EXPECT_EQ(engine::Geometry[s].step[d], NeighbourTable[d][s]);
            EXPECT_EQ(engine::Geometry[s].jump[d], NeighbourTable[d][NeighbourTable[d][s]]);
        }
        EXPECT_EQ(engine::Geometry[s].n3n2, NeighbourTable[3][NeighbourTable[2][s]]);
        EXPECT_EQ(engine::Geometry[s].n1n0, NeighbourTable[1][NeighbourTable[0][s]]);
    }
}
