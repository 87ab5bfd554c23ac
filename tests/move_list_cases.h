// The move lists of the rules' cases: position, side to move and the list in
// the order of the generation, shared by the generation's tests and the
// searches' (each must answer with one of the moves listed).
#pragma once

#include <cstdint>
#include <vector>

#include "rules/board.h"
#include "rules/moves.h"

namespace move_cases {

using Path = std::vector<int>;
using Paths = std::vector<Path>;

struct Piece {
    int square;
    char code;
};

constexpr char HM = rules::HumanMan, CM = rules::ComputerMan, HK = rules::HumanKing,
               CK = rules::ComputerKing;

// The cases of the rules: position, side, the list in order, and the number of
// capture steps recorded (-1: not checked).
struct ListCase {
    const char* name;
    std::vector<Piece> pieces;
    std::uint8_t side;
    Paths expected;
    int candidates;
};

inline std::vector<Piece> OpeningPieces() {
    std::vector<Piece> p;
    for (int s = 1; s <= 20; ++s) p.push_back({s, CM});
    for (int s = 31; s <= 50; ++s) p.push_back({s, HM});
    return p;
}

// clang-format off: a case a few lines, its lists in rows.
inline const std::vector<ListCase>& MoveListCaseTable() {
    using rules::ComputerSide;
    using rules::HumanSide;
    static const std::vector<ListCase> cases = {
        ListCase{"OpeningHuman",
                 OpeningPieces(),
                 HumanSide,
                 {{31, 0, 26},
                  {31, 0, 27},
                  {32, 0, 27},
                  {32, 0, 28},
                  {33, 0, 28},
                  {33, 0, 29},
                  {34, 0, 29},
                  {34, 0, 30},
                  {35, 0, 30}},
                 0},
        ListCase{"OpeningComputer",
                 OpeningPieces(),
                 ComputerSide,
                 {{16, 0, 21},
                  {17, 0, 22},
                  {17, 0, 21},
                  {18, 0, 23},
                  {18, 0, 22},
                  {19, 0, 24},
                  {19, 0, 23},
                  {20, 0, 25},
                  {20, 0, 24}},
                 0},
        ListCase{"LoneKingOn1",
                 {{1, HK}},
                 HumanSide,
                 {{1, 0, 7},
                  {1, 0, 12},
                  {1, 0, 18},
                  {1, 0, 23},
                  {1, 0, 29},
                  {1, 0, 34},
                  {1, 0, 40},
                  {1, 0, 45},
                  {1, 0, 6}},
                 0},
        ListCase{"LoneKingOn23",
                 {{23, CK}},
                 ComputerSide,
                 {{23, 0, 18},
                  {23, 0, 12},
                  {23, 0, 7},
                  {23, 0, 1},
                  {23, 0, 19},
                  {23, 0, 14},
                  {23, 0, 10},
                  {23, 0, 5},
                  {23, 0, 29},
                  {23, 0, 34},
                  {23, 0, 40},
                  {23, 0, 45},
                  {23, 0, 28},
                  {23, 0, 32},
                  {23, 0, 37},
                  {23, 0, 41},
                  {23, 0, 46}},
                 0},
        ListCase{"ManTakesTwo",
                 {{32, HM}, {45, HM}, {27, CM}, {17, CM}},
                 HumanSide,
                 {{32, 27, 21, 17, 12}},
                 2},
        ListCase{"BackwardCapture", {{28, HM}, {33, CM}}, HumanSide, {{28, 33, 39}}, 1},
        ListCase{"ComputerManBackward", {{28, CM}, {23, HK}}, ComputerSide, {{28, 23, 19}}, 1},
        ListCase{"CircleRoundFour",
                 {{28, HM}, {22, CM}, {12, CM}, {13, CM}, {23, CM}},
                 HumanSide,
                 {{28, 22, 17, 12, 8, 13, 19, 23, 28}, {28, 23, 19, 13, 8, 12, 17, 22, 28}},
                 8},
        ListCase{"KingTwoPiecesNineCandidates",
                 {{46, HK}, {37, CM}, {24, CM}},
                 HumanSide,
                 {{46, 37, 19, 24, 30}, {46, 37, 19, 24, 35}},
                 9},
        ListCase{"KingSameDiagonalNineMoves",
                 {{46, HK}, {37, CM}, {19, CM}},
                 HumanSide,
                 {{46, 37, 32, 19, 14},
                  {46, 37, 32, 19, 10},
                  {46, 37, 32, 19, 5},
                  {46, 37, 28, 19, 14},
                  {46, 37, 28, 19, 10},
                  {46, 37, 28, 19, 5},
                  {46, 37, 23, 19, 14},
                  {46, 37, 23, 19, 10},
                  {46, 37, 23, 19, 5}},
                 12},
        ListCase{"KingBeatsMan",
                 {{42, HM}, {50, HK}, {37, CM}, {44, CM}},
                 HumanSide,
                 {{50, 44, 28, 37, 41}, {50, 44, 28, 37, 46}},
                 -1},
        ListCase{"ManAndKingEqual",
                 {{42, HM}, {46, HK}, {37, CM}},
                 HumanSide,
                 {{42, 37, 31},
                  {46, 37, 32},
                  {46, 37, 28},
                  {46, 37, 23},
                  {46, 37, 19},
                  {46, 37, 14},
                  {46, 37, 10},
                  {46, 37, 5}},
                 8},
        ListCase{"KingTakesKing",
                 {{1, CK}, {12, HK}, {50, HM}},
                 ComputerSide,
                 {{1, 12, 18}, {1, 12, 23}, {1, 12, 29}, {1, 12, 34}, {1, 12, 40}, {1, 12, 45}},
                 6},
        // Two pieces in a row, an own piece, a piece at the edge: no capture.
        ListCase{"NoCaptureThroughTwoOrOwnOrEdge",
                 {{46, HK}, {37, CM}, {32, CM}, {50, HK}, {44, HM}, {6, HM}, {1, CM}},
                 HumanSide,
                 {{44, 0, 39}, {44, 0, 40}, {46, 0, 41}, {50, 0, 45}},
                 0},
        ListCase{"OnlyBlockedPieces",
                 {{6, HM},
                  {1, CM},
                  {46, HK},
                  {41, CM},
                  {37, CM},
                  {50, HM},
                  {44, CM},
                  {45, CM},
                  {39, CM}},
                 HumanSide,
                 {},
                 0},
        ListCase{"CapturingManCrossesTopRowAsMan",
                 {{13, HM}, {8, CM}, {7, CM}},
                 HumanSide,
                 {{13, 8, 2, 7, 11}},
                 2}};
    return cases;
}
// clang-format on

inline rules::Board BoardOf(const std::vector<Piece>& pieces) {
    rules::Board b;
    rules::ClearBoard(b);
    for (const Piece& p : pieces) b[p.square] = p.code;
    return b;
}

}  // namespace move_cases
