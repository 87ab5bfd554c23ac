// Perft of published positions: one row per position and depth.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/moves.h"
#include "rules/perft.h"

using namespace rules;

namespace {

// A published position: the board text ('0'..'4' on 1..50, '7' last), the side
// to move, and the node counts for depths 1, 2, ... as the source gives them.
// The human's pieces are White: they move toward 1..5, square numbers as in FEN.
struct Published {
    const char* name;
    const char* text;
    std::uint8_t side;
    int testedDepth;  // the deepest row run here
    std::vector<std::uint64_t> counts;
};

const std::vector<Published>& PublishedPositions() {
    static const std::vector<Published> positions = {
        // rhalbersma/dctl, test/src/ai/traversal/initial/board10x10.cpp
        // (the "Perft" thread on the FMJD forum, laatste.info t=2308).
        // W:W31-50:B1-20
        {"Opening",
         "222222222222222222220000000000111111111111111111117",
         HumanSide,
         7,
         {9, 81, 658, 4265, 27117, 167140, 1049442, 6483961, 41022423, 258895763, 1665861398}},
        // The computer moving first: the mirror image of the opening, the same counts.
        // B:W31-50:B1-20
        {"OpeningComputerFirst",
         "222222222222222222220000000000111111111111111111117",
         ComputerSide,
         5,
         {9, 81, 658, 4265, 27117}},
        // rhalbersma/dctl, test/src/ai/traversal/international/fmjd.cpp.
        // W:B12,13,14,16,18,19,21,23,24,26:W25,27,28,30,32,33,34,35,37,38
        {"Woldouby",
         "000000000002220202202022121101011110110000000000007",
         HumanSide,
         11,
         {6, 12, 30, 73, 215, 590, 1944, 6269, 22369, 88050, 377436, 1910989, 9872645, 58360286,
          346184885}},
        // rhalbersma/dctl, test/src/ai/traversal/international/fmjd.cpp.
        // B:BK17,K24:W6,9,10,11,20,21,22,23,30,K31,33,37,41,42,43,44,46
        {"Random178",
         "000001001110000040011114000001301000100011110100007",
         ComputerSide,
         6,
         {14, 55, 1168, 5432, 87195, 629010, 9041010, 86724219, 1216917193}},
        // rhalbersma/dctl, test/src/ai/traversal/international/fmjd.cpp (its case
        // is commented out there; the counts come from the same forum thread).
        // W:WK31,K32,K33,K34,K35,K36,K37,K38,K39,K40,K41,K42,K43,K44,K45,K46,K47,K48,K49,K50
        //  :BK1,K2,K3,K4,K5,K6,K7,K8,K9,K10,K11,K12,K13,K14,K15,K16,K17,K18,K19,K20
        {"AllKings",
         "444444444444444444440000000000333333333333333333337",
         HumanSide,
         7,
         {17, 79, 352, 1399, 7062, 37589, 217575, 1333217, 8558321, 58381162, 417920283}},
        // rhalbersma/dctl, test/src/ai/traversal/international/fmjd.cpp (commented
        // out there as well).
        // W:W6,7,8,9,10:B41,42,43,44,45
        {"AlmostPromotion",
         "000001111100000000000000000000000000000022222000007",
         HumanSide,
         6,
         {9, 81, 795, 7578, 86351, 936311, 11448262, 138362698, 1799526674}},
    };
    return positions;
}

struct Row {
    int position;
    int depth;
};

void PrintTo(const Row& row, std::ostream* os) {
    *os << PublishedPositions()[row.position].name << " depth " << row.depth;
}

std::vector<Row> Rows() {
    std::vector<Row> rows;
    const auto& positions = PublishedPositions();
    for (int p = 0; p < static_cast<int>(positions.size()); ++p)
        for (int d = 1; d <= positions[p].testedDepth; ++d) rows.push_back({p, d});
    return rows;
}

class PublishedPerft : public testing::TestWithParam<Row> {};

TEST_P(PublishedPerft, MatchesTheTable) {
    const Published& p = PublishedPositions()[GetParam().position];
    const int depth = GetParam().depth;
    Board b;
    ASSERT_TRUE(BoardFromText(p.text, b)) << p.name;
    bool overflowed = true;
    EXPECT_EQ(Perft(b, p.side, depth, &overflowed), p.counts[depth - 1]);
    EXPECT_FALSE(overflowed);
}

INSTANTIATE_TEST_SUITE_P(Positions, PublishedPerft, testing::ValuesIn(Rows()),
                         [](const testing::TestParamInfo<Row>& info) {
                             return std::string(PublishedPositions()[info.param.position].name) +
                                    "_depth" + std::to_string(info.param.depth);
                         });

}  // namespace
