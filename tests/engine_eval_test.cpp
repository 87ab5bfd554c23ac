/*
 * Checks the static evaluation of the classic search in two ways: against totals worked out by
 * hand, and against a slow square-by-square version on random positions. The fixture owns a search
 * and writes straight into its stack: board, ply, piece counts, line moves and capture flag.
 * Evaluate then reads that state and leaves its answer in EvalScore. The piece counts must be
 * refreshed after each change of the board and before the evaluation, as the terms depend on them.
 * Higher scores are better for the computer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <random>

#include "engine/engine.h"
#include "engine/search.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/stack.h"

using namespace rules;

namespace {

// The lists only view arrays that live as long as the Pieces object built from the braces, so a
// copy must not outlive that object.
struct Pieces {
    std::initializer_list<int> humanMen, computerMen, humanKings, computerKings;
};

// Board[ply] holds exactly these pieces, with its counters; no capture at
// ply 1 and the line's moves lead nowhere in particular (a new search's
// lists are empty).
class Evaluation : public ::testing::Test {
  protected:
    // Index 1 everywhere makes each ply's move the first record of its list, and one capture slot
    // puts the landing square in slot 2 of the record. Tests that write a line move by hand rely
    // on both.
    void SetUp() override {
        stack.MoveIndex.fill(1);
        stack.CaptureSlots.fill(1);
        stack.CaptureFlag.fill(0);
        search.MoveNumber = 0;
    }

    // Sets up the board at the given ply, evaluates it and returns the score. A computerMenAtRoot
    // of 0 or more replaces the root's count of computer men, which selects the phase; -1 keeps
    // the count of this same board.
    int Evaluated(const Pieces& p, int ply = 0, int computerMenAtRoot = -1) {
        Board& b = stack.BoardStack[ply];
        ClearBoard(b);
        for (int s : p.humanMen) b[s] = HumanMan;
        for (int s : p.computerMen) b[s] = ComputerMan;
        for (int s : p.humanKings) b[s] = HumanKing;
        for (int s : p.computerKings) b[s] = ComputerKing;
        stack.Ply = static_cast<std::uint8_t>(ply);
        CountPieces(stack);
        // The root count has to be filled as well, because the phase is read from ply 0. The board
        // is copied there, counted, and the ply put back before Evaluate runs.
        if (ply != 0) {
            stack.BoardStack[0] = b;
            stack.Ply = 0;
            CountPieces(stack);
            stack.Ply = static_cast<std::uint8_t>(ply);
        }
        if (computerMenAtRoot >= 0)
            stack.ComputerMenCount[0] = static_cast<std::uint8_t>(computerMenAtRoot);
        classic->Evaluate();
        stack.Ply = 0;
        return search.EvalScore;
    }

    // Must be declared before the two references below: members are initialised in order of
    // declaration, and both refer into this object.
    std::unique_ptr<engine::ClassicSearch> classic = std::make_unique<engine::ClassicSearch>();
    SearchStack& stack = classic->Stack;
    engine::SearchState& search = classic->Search;
};

}  // namespace

// A sum e becomes (e + 100) / 2 + 50 at ply 0, with the half dropped. So 100 gives 150, 131 gives
// 115 + 50 = 165, and 195 gives 147 + 50 = 197.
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
    // Set directly, not through Evaluated, so that the board is the full opening with its own
    // counts. The sum of 96 gives 196 / 2 + 50 = 148.
    SetOpeningPosition(stack.BoardStack[0]);
    stack.Ply = 0;
    CountPieces(stack);
    classic->Evaluate();
    EXPECT_EQ(search.EvalScore, 148);  // the sum is 96
}

TEST_F(Evaluation, SumIsClampedBeforeScaling) {
    // Eleven kings at 80 each, with the 30 for kings unopposed, bring the sum to 1010 here and to
    // -810 for the other side. Both are far outside the limits of 300 and -190, which scale to 250
    // and 5.
    const Pieces manyComputerKings{{}, {}, {}, {1, 3, 5, 12, 14, 23, 25, 32, 34, 43, 45}};
    const Pieces manyHumanKings{{}, {}, {6, 8, 10, 17, 19, 26, 28, 30, 37, 39, 46}, {}};
    EXPECT_EQ(Evaluated(manyComputerKings), 250);
    EXPECT_EQ(Evaluated(manyHumanKings), 5);
    // Ply 21 takes off 21 / 4 = 5, just what the lowest score has left. A deeper allowance would
    // go below zero.
    EXPECT_EQ(Evaluated(manyHumanKings, 21), 0) << "still within the byte at ply 21";
    EXPECT_EQ(Evaluated(manyComputerKings, 21), 245);
}

TEST_F(Evaluation, DeeperPliesScoreLower) {
    // The division drops the remainder, so plies 0 to 3 all give 150, ply 4 gives 149 and ply 12
    // gives 147.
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
    // Taken while the line's move is still an empty record, so the difference below comes from
    // that move alone.
    const int base = Evaluated(humanManOn8, 1);
    // The previous move ended on 8 with a human man: -10 on the sum.
    stack.PlyMoveLists[0][1] = MoveRecord{};
    // Slot 0 is the origin and slot 2 the landing square. The origin 13 is empty on the board, so
    // the term for the first move stays out of it.
    stack.PlyMoveLists[0][1][0] = 13;
    stack.PlyMoveLists[0][1][2] = 8;
    EXPECT_EQ(Evaluated(humanManOn8, 1), base - 5);

    // A computer man on 30 that the line's first move crowned on 48: +30.
    const Pieces crowned{{}, {30}, {28}, {23, 48}};
    // The record left from above runs from 13 to 8, both empty on this board, so it adds nothing
    // to the plain score.
    const int plain = Evaluated(crowned, 2);
    stack.PlyMoveLists[0][1][0] = 30;
    stack.PlyMoveLists[0][1][2] = 48;
    EXPECT_EQ(Evaluated(crowned, 2), plain + 15);
}

TEST_F(Evaluation, CaptureForTheReplyAtPlyOne) {
    stack.CaptureFlag[1] = 1;
    // The flag alone costs 5, and below move 15 it costs 20 more: 195 / 2 + 50 = 147 at move 20,
    // and 175 / 2 + 50 = 137 at move 14.
    search.MoveNumber = 20;
    EXPECT_EQ(Evaluated({{}, {}, {28}, {23}}), 147);  // 95
    search.MoveNumber = 14;
    EXPECT_EQ(Evaluated({{}, {}, {28}, {23}}), 137);  // 75
}

namespace {

// The evaluation square by square as the rules of the evaluation read, with
// NeighbourTable walks, to check the fast form against.
constexpr int HumanManMidgame[51] = {0, 15, 15, 15, 15, 15, 10, 12, 12, 12, 12, 4, 4, 4, 4, 8, 4,
                                     3, 2,  2,  4,  2,  3,  4,  3,  3,  2,  3,  8, 3, 2, 1, 6, 6,
                                     3, 4,  4,  4,  6,  4,  2,  0,  4,  4,  3,  6, 2, 5, 8, 5, 1};
// Midgame entries are doubled when used, endgame entries are not: a human man on 28 weighs 2 x 8 =
// 16 in one phase and 11 in the other. Entry 0 only fills the place before square 1.
constexpr int ComputerManMidgame[51] = {
    0, 2, 4, 8, 4, 1, 6, 3, 4, 4, 0, 2, 4, 6, 4, 4,  4,  3,  6,  6,  1,  2,  5,  8,  5, 2,
    3, 3, 4, 3, 2, 4, 2, 2, 3, 4, 8, 4, 4, 4, 4, 12, 12, 12, 12, 10, 15, 15, 15, 15, 15};
constexpr int HumanManEndgame[51] = {0,  70, 70, 70, 70, 80, 47, 46, 46, 46, 47, 32, 31,
                                     31, 31, 32, 23, 22, 22, 22, 23, 17, 16, 16, 16, 17,
                                     12, 11, 11, 11, 12, 8,  7,  7,  7,  8,  5,  4,  4,
                                     4,  5,  3,  2,  2,  2,  3,  1,  1,  2,  1,  1};
constexpr int ComputerManEndgame[51] = {0,  1,  1,  2,  1,  1,  3,  2,  2,  2,  3,  5,  4,
                                        4,  4,  5,  8,  7,  7,  7,  8,  12, 11, 11, 11, 12,
                                        17, 16, 16, 16, 17, 23, 22, 22, 22, 23, 32, 31, 31,
                                        31, 32, 87, 46, 46, 46, 47, 80, 70, 70, 70, 70};

// Adds up the terms from a base of 100, up for the computer and down for the human, then clamps
// and scales. It needs the piece counts of the current ply and of the root to be set. Directions 0
// and 1 lead to lower squares, ahead for a human man and behind for a computer man; 2 and 3 lead
// the other way.
int ReferenceEvaluation(const SearchStack& stack, const engine::SearchState& search) {
    const Board& b = stack.BoardStack[stack.Ply];
    auto N = [](int d, int s) { return static_cast<int>(NeighbourTable[d][s]); };
    auto empty = [&](int s) { return b[s] == EmptySquare; };
    auto computer = [&](int s) { return b[s] == ComputerMan || b[s] == ComputerKing; };
    auto human = [&](int s) { return b[s] == HumanMan || b[s] == HumanKing; };
    const bool midgame = stack.ComputerMenCount[0] > 9;
    // The phase comes from the root, but this weight comes from the current ply. If a search
    // starts with ten computer men and one is captured, the midgame tables stay in use while the
    // weight drops from 4 to 1.
    const int w = stack.ComputerMenCount[stack.Ply] > 9 ? 4 : 1;
    int e = 100;
    for (int s = 1; s <= 50; ++s) {
        if (b[s] == HumanMan) {
            e -= midgame ? 2 * HumanManMidgame[s] : HumanManEndgame[s];
            // A pair of neighbouring men is counted from both ends, so it changes the sum by 2 *
            // w.
            for (int d = 0; d < 4; ++d)
                if (b[N(d, s)] == HumanMan) e -= w;
            for (int d = 0; d < 4; ++d)
                if (computer(N(d, s)) && empty(N(d, N(d, s)))) e -= 5;
            // The terms are nested, each needing the one before. A lone man on 28 has 32 and 33
            // empty (12), then 37, 38 and 39 (15), and no human man ahead beside it (15): 42 in
            // all.
            if (empty(N(2, s)) && empty(N(3, s))) {
                e += 12;
                if (empty(N(3, N(3, s))) && empty(N(3, N(2, s))) && empty(N(2, N(2, s)))) {
                    e += 15;
                    if (b[N(0, s)] != HumanMan && b[N(1, s)] != HumanMan) e += 15;
                }
            }
            // A free way ahead costs 10 up to square 20 and 30 in all up to square 15. A man on 18
            // needs 12, 13, 7, 8 and 9 empty.
            if (s <= 20 && empty(N(0, s)) && empty(N(1, s)) && empty(N(0, N(0, s))) &&
                empty(N(1, N(0, s))) && empty(N(1, N(1, s)))) {
                e -= 10;
                if (s <= 15) e -= 20;
            }
        } else if (b[s] == HumanKing) {
            e -= 80;
            for (int d = 0; d < 4; ++d)
                if (b[N(d, s)] == HumanMan) e -= 1;
        } else if (b[s] == ComputerMan) {
            e += midgame ? 2 * ComputerManMidgame[s] : ComputerManEndgame[s];
            for (int d = 0; d < 4; ++d)
                if (b[N(d, s)] == ComputerMan) e += w;
            for (int d = 0; d < 4; ++d)
                if (human(N(d, s)) && empty(N(d, N(d, s)))) e += 5;
            if (empty(N(0, s)) && empty(N(1, s))) {
                e -= 12;
                if (empty(N(1, N(1, s))) && empty(N(1, N(0, s))) && empty(N(0, N(0, s)))) {
                    e -= 15;
                    if (b[N(2, s)] != ComputerMan && b[N(3, s)] != ComputerMan) e -= 15;
                }
            }
            if (s >= 30 && empty(N(2, s)) && empty(N(3, s)) && empty(N(2, N(2, s))) &&
                empty(N(3, N(2, s))) && empty(N(3, N(3, s)))) {
                e += 10;
                if (s >= 35) e += 20;
            }
        } else if (b[s] == ComputerKing) {
            e += 80;
            for (int d = 0; d < 4; ++d)
                if (b[N(d, s)] == ComputerMan) e += 1;
        }
    }
    const char HM = HumanMan, CM = ComputerMan;
    if (b[36] == CM && empty(41) && empty(46) && empty(47)) {
        e += 10;
        if (empty(37)) {
            e += 10;
            if (empty(42)) e += 10;
        }
    }
    // The pattern above with the colours exchanged: square s becomes 51 - s, so 36 turns into 15
    // and 37 into 14. A change to one of the two needs the same change in the other.
    if (b[15] == HM && empty(10) && empty(5) && empty(4)) {
        e -= 10;
        if (empty(14)) {
            e -= 10;
            if (empty(9)) e -= 10;
        }
    }
    if (b[41] == CM && empty(46) && empty(47) && empty(42)) e += 20;
    if (b[10] == HM && empty(5) && empty(4) && empty(9)) e -= 20;
    if (b[46] == HM) {
        if (b[36] == CM) e -= 2;
        else if (b[37] == CM) e += 2;
    }
    if (b[5] == HM) {
        if (b[15] == CM) e += 2;
        else if (b[37] == HM) e -= 2;
    }
    if (b[40] == HM && b[35] == HM) {
        if (b[45] == HM) e -= 15;
        if (b[34] == HM && empty(30)) e -= 15;
    }
    if (b[11] == CM && b[16] == CM) {
        if (b[6] == CM) e += 15;
        if (b[17] == CM && empty(21)) e += 15;
    }
    if (b[26] == HM && b[21] == CM) e -= 30;
    if (b[25] == CM && b[30] == HM) e += 30;
    if (b[20] == CM && !empty(25) && empty(15)) e -= 20;
    if (b[11] == CM && !empty(16) && empty(6)) e -= 20;
    if (stack.HumanKingsCount[stack.Ply] >= 1 && stack.HumanMenCount[stack.Ply] < 3 &&
        stack.ComputerKingsCount[stack.Ply] == 0)
        e -= 30;
    if (stack.ComputerKingsCount[stack.Ply] >= 1 && stack.ComputerMenCount[stack.Ply] < 3 &&
        stack.HumanKingsCount[stack.Ply] == 0)
        e += 30;
    if (stack.Ply >= 1) {
        // The landing square follows the capture slots: with 1, 3 or 5 of them it is in slot 2, 4
        // or 6. At ply 0 there is no previous move, and the index would be -1.
        const int f = stack.PlyMoveLists[stack.Ply - 1][stack.MoveIndex[stack.Ply]]
                                        [stack.CaptureSlots[stack.Ply - 1] + 1];
        if (b[f] == HM && f <= 10) e -= 10;
        if (b[f] == CM && f >= 40) e += 10;
        const MoveRecord& first = stack.PlyMoveLists[0][stack.MoveIndex[1]];
        const int o = first[0], g = first[stack.CaptureSlots[0] + 1];
        if (b[o] == CM && b[g] == ComputerKing) e += 30;
        if (b[o] == HM && b[g] == HumanKing) e -= 30;
    }
    if (stack.CaptureFlag[1] != 0) {
        e -= 5;
        if (search.MoveNumber < 15) e -= 20;
    }
    if (stack.ComputerMenCount[stack.Ply] > 9) {
        // Squares 6 to 20 for human men are matched by 45 down to 31 for computer men. Only the
        // computer's count at this ply decides whether either side gets the term.
        for (int s = 6; s <= 20; ++s) {
            if (b[s] == HM) e -= 10;
            if (b[51 - s] == CM) e += 10;
        }
    }
    e = std::clamp(e, -190, 300);
    // Integer division rounds toward zero, which matters for sums below -100: -189 gives -89 / 2 =
    // -44, where a right shift would give -45.
    return (e + 100) / 2 - stack.Ply / 4 + 50;
}

}  // namespace

// Random positions of every density, phases, plies and line moves: the fast
// evaluation agrees with the square-by-square one everywhere.
TEST_F(Evaluation, AgreesWithTheSquareBySquareForm) {
    // The fixed seed gives the same sequence in each run, so a failing round can be run again.
    std::mt19937 random(12345);
    auto pick = [&](int n) { return static_cast<int>(random() % n); };
    for (int round = 0; round < 6000; ++round) {
        const int ply = pick(13);
        Board& b = stack.BoardStack[ply];
        ClearBoard(b);
        const int density = 1 + pick(9);
        for (int s = 1; s <= 50; ++s) {
            if (pick(10) >= density) continue;
            const int kind = pick(10);
            b[s] = kind < 4    ? HumanMan
                   : kind < 8  ? ComputerMan
                   : kind == 8 ? HumanKing
                               : ComputerKing;
        }
        stack.Ply = static_cast<std::uint8_t>(ply);
        CountPieces(stack);
        // Chosen apart from the board, so that the phase and the weight of neighbours vary
        // independently. At ply 0 the two share one counter, which keeps its real value.
        if (ply != 0) stack.ComputerMenCount[0] = static_cast<std::uint8_t>(pick(21));
        for (int p = 0; p < ply; ++p) {
            stack.MoveIndex[p + 1] = static_cast<std::uint8_t>(1 + pick(3));
            // Gives 1, 3 or 5, so the landing square is read from slot 2, 4 or 6. Every slot of
            // the three records holds a square from 1 to 50, whichever one is read.
            stack.CaptureSlots[p] = static_cast<std::uint8_t>(1 + 2 * pick(3));
            for (int k = 1; k <= 3; ++k)
                for (int x = 0; x < RecordLength; ++x)
                    stack.PlyMoveLists[p][k][x] = static_cast<Square>(1 + pick(50));
        }
        stack.CaptureFlag[1] = static_cast<std::uint8_t>(pick(2));
        search.MoveNumber = static_cast<std::uint8_t>(pick(30));
        const int expected = ReferenceEvaluation(stack, search);
        classic->Evaluate();
        ASSERT_EQ(search.EvalScore, expected)
            << "round " << round << " ply " << ply << " board " << b.Text();
    }
    stack.Ply = 0;
}
