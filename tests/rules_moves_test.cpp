#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/settings.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "rules/internal.h"
#include "rules/moves.h"
#include "rules/perft.h"
#include "rules/stack.h"
#include "tests/move_list_cases.h"
#include "tests/orvande_command.h"

using namespace rules;
using namespace move_cases;

namespace {

Board MakeBoard(std::initializer_list<Piece> pieces) {
    Board b;
    ClearBoard(b);
    for (Piece p : pieces) b[p.square] = p.code;
    return b;
}

// The list of Ply as paths: indices 0 to CaptureSlots + 1 of every record.
Paths ListedMoves(const SearchStack& stack) {
    Paths out;
    for (int i = 1; i <= stack.MoveCount; ++i) {
        Path p;
        for (int k = 0; k <= stack.CaptureSlots[stack.Ply] + 1; ++k)
            p.push_back(stack.PlyMoveLists[stack.Ply][i][k]);
        out.push_back(p);
    }
    return out;
}

Paths Generate(SearchStack& stack, const Board& b, std::uint8_t side, std::uint8_t ply = 0) {
    stack.Ply = ply;
    stack.BoardStack[ply] = b;
    GenerateMoves(stack, side);
    return ListedMoves(stack);
}

// Each test its own search stack, zeroed as a new search's.
class StackTest : public ::testing::Test {
  protected:
    std::unique_ptr<SearchStack> owned = std::make_unique<SearchStack>();
    SearchStack& stack = *owned;
};

// An independent generator on row and column coordinates, in the order the
// game lists moves: captures by origin square, then direction 0..3, nearer
// landing squares first, each followed by its continuations; only the
// longest captures kept; quiet moves when there is none.
struct Reference {
    char cell[10][10];
    bool human;
    Paths captures;
    std::size_t longest = 0;
    // Inside the search: a capture step begins only while fewer than 40
    // steps have been recorded, a quiet origin is examined only while fewer
    // than 40 moves have been found.
    bool limited = false;
    int steps = 0;

    static constexpr int dr[4] = {-1, -1, 1, 1};
    static constexpr int dc[4] = {-1, 1, 1, -1};

    static int SquareOf(int r, int c) { return 5 * r + c / 2 + 1; }
    static bool Inside(int r, int c) { return r >= 0 && r < 10 && c >= 0 && c < 10; }

    Reference(const Board& b, bool humanSide) : human(humanSide) {
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) cell[r][c] = ' ';
        for (int s = 1; s <= 50; ++s) {
            const int r = (s - 1) / 5, c = 2 * ((s - 1) % 5) + (r % 2 == 0 ? 1 : 0);
            cell[r][c] = b[s];
        }
    }
    bool Enemy(char x) const {
        return human ? (x == ComputerMan || x == ComputerKing) : (x == HumanMan || x == HumanKing);
    }
    void Keep(const Path& p) {
        if (p.size() > longest) {
            longest = p.size();
            captures.clear();
        }
        if (p.size() == longest) captures.push_back(p);
    }
    void Continue(int r, int c, bool king, Path& path) {
        if (limited && steps >= 40) return;
        for (int d = 0; d < 4; ++d) {
            int pr = r + dr[d], pc = c + dc[d];
            if (king)
                while (Inside(pr, pc) && cell[pr][pc] == EmptySquare) pr += dr[d], pc += dc[d];
            if (!Inside(pr, pc) || !Enemy(cell[pr][pc])) continue;
            int lr = pr + dr[d], lc = pc + dc[d];
            if (!Inside(lr, lc) || cell[lr][lc] != EmptySquare) continue;
            const char jumped = cell[pr][pc];
            cell[pr][pc] = 'x';
            while (Inside(lr, lc) && cell[lr][lc] == EmptySquare) {
                path.push_back(SquareOf(pr, pc));
                path.push_back(SquareOf(lr, lc));
                ++steps;
                Keep(path);
                Continue(lr, lc, king, path);
                path.resize(path.size() - 2);
                if (!king) break;
                lr += dr[d], lc += dc[d];
            }
            cell[pr][pc] = jumped;
        }
    }
    Paths Moves() {
        const char man = human ? HumanMan : ComputerMan, king = human ? HumanKing : ComputerKing;
        for (int s = 1; s <= 50; ++s) {
            const int r = (s - 1) / 5, c = 2 * ((s - 1) % 5) + (r % 2 == 0 ? 1 : 0);
            if (cell[r][c] != man && cell[r][c] != king) continue;
            const char piece = cell[r][c];
            cell[r][c] = EmptySquare;
            Path path{s};
            Continue(r, c, piece == king, path);
            cell[r][c] = piece;
        }
        if (!captures.empty()) return captures;
        Paths quiet;
        for (int s = 1; s <= 50; ++s) {
            if (limited && quiet.size() >= 40) break;
            const int r = (s - 1) / 5, c = 2 * ((s - 1) % 5) + (r % 2 == 0 ? 1 : 0);
            if (cell[r][c] == man) {
                for (int d : human ? std::vector<int>{0, 1} : std::vector<int>{2, 3}) {
                    const int tr = r + dr[d], tc = c + dc[d];
                    if (Inside(tr, tc) && cell[tr][tc] == EmptySquare)
                        quiet.push_back({s, 0, SquareOf(tr, tc)});
                }
            } else if (cell[r][c] == king) {
                for (int d = 0; d < 4; ++d)
                    for (int tr = r + dr[d], tc = c + dc[d];
                         Inside(tr, tc) && cell[tr][tc] == EmptySquare; tr += dr[d], tc += dc[d])
                        quiet.push_back({s, 0, SquareOf(tr, tc)});
            }
        }
        return quiet;
    }
};

Paths ReferenceMoves(const Board& b, std::uint8_t side) {
    return Reference(b, side == HumanSide).Moves();
}

// The list below ply 0, and the number of capture steps recorded.
Paths LimitedReferenceMoves(const Board& b, std::uint8_t side, int* steps) {
    Reference r(b, side == HumanSide);
    r.limited = true;
    Paths moves = r.Moves();
    *steps = r.steps;
    return moves;
}

// Ten kings on an open board: 57 quiet moves; the king on 33 is examined
// with 34 moves found and brings 11 more.
Board ManyKings() {
    Board b;
    ClearBoard(b);
    for (int s : {1, 5, 13, 18, 23, 27, 33, 38, 46, 50}) b[s] = HumanKing;
    b[3] = ComputerMan;
    return b;
}

Board Opening() {
    Board b;
    SetOpeningPosition(b);
    return b;
}

class Captures : public StackTest {};
class GamePosition : public StackTest {};
class MoveListClear : public StackTest {};
class SearchPly : public StackTest {};

}  // namespace

class MoveListCases : public StackTest, public ::testing::WithParamInterface<ListCase> {};

TEST_P(MoveListCases, ListInGenerationOrderAndBoardUnchanged) {
    const ListCase& c = GetParam();
    Board b;
    ClearBoard(b);
    for (Piece p : c.pieces) b[p.square] = p.code;
    const Paths moves = Generate(stack, b, c.side);
    EXPECT_EQ(moves, c.expected);
    EXPECT_EQ(stack.BoardStack[0], b) << "generation changed the Board";
    if (c.candidates >= 0) {
        EXPECT_EQ(stack.Captures.CandidateCount, c.candidates);
    }
    if (c.expected.empty() || c.expected[0][1] == 0) {
        EXPECT_EQ(stack.CaptureSlots[0], 1);
        EXPECT_EQ(stack.CaptureFlag[0], 0);
    } else {
        const int slots = static_cast<int>(c.expected[0].size()) - 2;
        EXPECT_EQ(stack.CaptureSlots[0], slots);
        EXPECT_EQ(stack.CaptureFlag[0], slots);
    }
    EXPECT_EQ(moves, ReferenceMoves(b, c.side));
}

INSTANTIATE_TEST_SUITE_P(Rules, MoveListCases, ::testing::ValuesIn(MoveListCaseTable()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Captures, RepeatedGenerationDoesNotDependOnLeftovers) {
    // A long capture list first, then a position with a single short one.
    Generate(stack, MakeBoard({{28, HM}, {22, CM}, {12, CM}, {13, CM}, {23, CM}}), HumanSide);
    const Paths moves = Generate(stack, MakeBoard({{28, HM}, {33, CM}}), HumanSide);
    EXPECT_EQ(moves, (Paths{{28, 33, 39}}));
    EXPECT_EQ(stack.CaptureSlots[0], 1);
    EXPECT_EQ(stack.Captures.CandidateCount, 1);
}

TEST_F(Captures, OnePieceAtATimeIntoTheStore) {
    const Board b = MakeBoard({{32, HM}, {45, HM}, {27, CM}, {17, CM}, {46, HK}, {41, CM}});
    stack.Ply = 0;
    stack.BoardStack[0] = b;
    stack.CaptureSlots[0] = 0;
    stack.Captures.CandidateCount = 0;
    stack.Captures.KeptCandidates = 0;

    // A man with no capture changes nothing.
    stack.Captures.CapturingSquare = 45;
    stack.Captures.PathLength = 0;
    rules::detail::GenerateManCapturesHuman(stack);
    EXPECT_EQ(stack.Captures.CandidateCount, 0);
    EXPECT_EQ(stack.CaptureSlots[0], 0);

    // Two steps, (32, 27, 21) and (32, 27, 21, 17, 12); only the longer is kept.
    stack.Captures.CapturingSquare = 32;
    rules::detail::GenerateManCapturesHuman(stack);
    EXPECT_EQ(stack.Captures.CandidateCount, 2);
    EXPECT_EQ(stack.CaptureSlots[0], 3);
    ASSERT_EQ(stack.Captures.KeptCandidates, 1);
    EXPECT_EQ(stack.Captures.CandidateLengths[1], 4);
    EXPECT_EQ((Path(stack.Captures.CandidateCaptures[1].begin(),
                    stack.Captures.CandidateCaptures[1].begin() + 5)),
              (Path{32, 27, 21, 17, 12}));
    EXPECT_EQ(stack.Captures.CapturingSquare, 32);
    EXPECT_EQ(stack.Captures.PathLength, 0);
    EXPECT_EQ(stack.BoardStack[0], b);

    // The king on 46 takes the man on 41 and can land only on 37 (its own man
    // stands on 32): one piece, fewer than the capture kept, so counted only.
    stack.Captures.CapturingSquare = 46;
    rules::detail::GenerateKingCapturesHuman(stack);
    EXPECT_EQ(stack.Captures.CandidateCount, 3);
    EXPECT_EQ(stack.CaptureSlots[0], 3);
    EXPECT_EQ(stack.Captures.KeptCandidates, 1);
    EXPECT_EQ(stack.BoardStack[0], b);
}

TEST_F(Captures, KingRoundFourPiecesOverItsOrigin) {
    const Board b = MakeBoard({{28, HK}, {22, CM}, {12, CM}, {13, CM}, {23, CM}});
    const Paths moves = Generate(stack, b, HumanSide);
    ASSERT_FALSE(moves.empty());
    std::vector<int> finals;
    for (const Path& m : moves) {
        EXPECT_EQ(m.size(), 9u);
        finals.push_back(m.back());
    }
    std::sort(finals.begin(), finals.end());
    finals.erase(std::unique(finals.begin(), finals.end()), finals.end());
    EXPECT_EQ(finals, (std::vector<int>{28, 32, 33, 37, 39, 41, 44, 46, 50}));
    EXPECT_EQ(stack.BoardStack[0], b);
    EXPECT_EQ(moves, ReferenceMoves(b, HumanSide));
}

TEST_F(Captures, GenerateHumanCapturesListsCapturesOnly) {
    stack.Ply = 0;
    stack.BoardStack[0] = MakeBoard({{32, HM}, {45, HM}, {27, CM}, {17, CM}});
    GenerateHumanCaptures(stack);
    EXPECT_EQ(ListedMoves(stack), (Paths{{32, 27, 21, 17, 12}}));
    EXPECT_EQ(stack.CaptureSlots[0], 3);

    // No capture: the list stays as it was and the counts are 0.
    stack.BoardStack[0] = Opening();
    GenerateHumanCaptures(stack);
    EXPECT_EQ(stack.MoveCount, 0);
    EXPECT_EQ(stack.CaptureSlots[0], 0);
    EXPECT_EQ(stack.CaptureFlag[0], 0);
    EXPECT_EQ(stack.PlyMoveLists[0][1][0], 32);
    EXPECT_EQ(stack.PlyMoveLists[0][1][4], 12);

    stack.MoveCount = 0;
    GenerateQuietMovesHuman(stack);
    EXPECT_EQ(stack.MoveCount, 9);
    EXPECT_EQ(stack.QuietOrigins[1], 31);
    EXPECT_EQ(stack.QuietTargets[1], 26);
    EXPECT_EQ(stack.QuietOrigins[9], 35);
    EXPECT_EQ(stack.QuietTargets[9], 30);
}

TEST_F(Captures, ComputerMovesAgreeWithReferenceOnRandomPositions) {
    std::mt19937 rng(12345);
    const char codes[] = {HM, CM, HK, CK};
    for (int round = 0; round < 3000; ++round) {
        Board b;
        ClearBoard(b);
        const int pieces = 4 + static_cast<int>(rng() % 24);
        for (int i = 0; i < pieces; ++i) b[1 + rng() % 50] = codes[rng() % 4];
        for (std::uint8_t side : {HumanSide, ComputerSide}) {
            const Paths moves = Generate(stack, b, side);
            ASSERT_EQ(moves, ReferenceMoves(b, side)) << b.Text() << " side " << int(side);
            ASSERT_EQ(stack.BoardStack[0], b);
        }
    }
}

// Game positions are generated complete, however many moves there are.
TEST_F(GamePosition, MoreThanFiftyQuietMovesAllListed) {
    const Board b = ManyKings();
    const Paths moves = Generate(stack, b, HumanSide);
    EXPECT_GT(moves.size(), 50u);
    EXPECT_EQ(moves, ReferenceMoves(b, HumanSide));
}

TEST_F(GamePosition, MoreThanFortyCandidatesAllListed) {
    // Four kings each with a choice of landing squares behind two pieces.
    const Board b = MakeBoard({{46, HK},
                               {37, CM},
                               {19, CM},
                               {50, HK},
                               {44, CM},
                               {22, CM},
                               {5, HK},
                               {10, CM},
                               {1, HK},
                               {7, CM},
                               {29, CM}});
    const Paths moves = Generate(stack, b, HumanSide);
    EXPECT_GT(stack.Captures.CandidateCount, 40);
    EXPECT_EQ(moves, ReferenceMoves(b, HumanSide));
    EXPECT_EQ(stack.BoardStack[0], b);
}

TEST_F(GamePosition, ThousandsOfLongestCapturesAllListed) {
    // Kings of both sides; the human kings take fourteen pieces over many
    // landing squares, and every route is a move of its own.
    Board b;
    ASSERT_TRUE(BoardFromText("000000002420000000242023030002402400000044240004037", b));
    const Paths moves = Generate(stack, b, HumanSide);
    EXPECT_GT(moves.size(), 2000u);
    EXPECT_FALSE(stack.MovesDropped);
    EXPECT_EQ(moves, ReferenceMoves(b, HumanSide));
    EXPECT_EQ(stack.BoardStack[0], b);
}

// The clear of the search's lists leaves no byte of what generation wrote
// there, however long the lists were: quiet moves (a man's second record lies
// one past the last move), thousands of captures, short lists after long ones.
TEST_F(MoveListClear, NothingWrittenByGenerationSurvives) {
    Board many, captures, opening;
    ASSERT_TRUE(BoardFromText("000000002420000000242023030002402400000044240004037", captures));
    many = ManyKings();
    SetOpeningPosition(opening);
    const bool complete = stack.CompleteGeneration;
    stack.CompleteGeneration = true;
    for (std::uint8_t ply : {1, 7, 20}) {
        Generate(stack, captures, HumanSide, ply);
        Generate(stack, many, HumanSide, ply);
        Generate(stack, opening, ComputerSide, ply);
    }
    stack.CompleteGeneration = complete;
    ClearMoveLists(stack, 1, 20);
    for (int p = 1; p <= 20; ++p)
        for (int r = 0; r <= MaxMoves; ++r)
            for (Square x : stack.PlyMoveLists[p][r])
                ASSERT_EQ(x, 0) << "ply " << p << " record " << r;
    // A list written again after the clear is cleared again.
    Generate(stack, opening, HumanSide, 3);
    ClearMoveLists(stack, 1, 20);
    for (int r = 0; r <= MaxMoves; ++r)
        for (Square x : stack.PlyMoveLists[3][r]) ASSERT_EQ(x, 0) << "record " << r;
}

// Below ply 0 the limits of 40 select, as the search expects.
TEST_F(SearchPly, QuietLimitCountedPerOriginSquare) {
    const Board b = ManyKings();
    const Paths complete = Generate(stack, b, HumanSide, 0);
    const Paths limited = Generate(stack, b, HumanSide, 1);
    // The prefix of the complete list formed by the origins examined while
    // fewer than 40 moves were found.
    Paths expected;
    for (std::size_t i = 0; i < complete.size();) {
        if (expected.size() >= 40) break;
        const int origin = complete[i][0];
        while (i < complete.size() && complete[i][0] == origin) expected.push_back(complete[i++]);
    }
    ASSERT_LT(expected.size(), complete.size()) << "the case must exceed the limit";
    EXPECT_GT(expected.size(), 40u) << "the last origin carries the count past 40";
    EXPECT_EQ(limited, expected);

    // The same through the buffers of the quiet-move routine.
    stack.Ply = 1;
    stack.MoveCount = 0;
    GenerateQuietMovesHuman(stack);
    ASSERT_EQ(stack.MoveCount, static_cast<int>(expected.size()));
    for (int i = 1; i <= stack.MoveCount; ++i) {
        EXPECT_EQ(stack.QuietOrigins[i], expected[i - 1][0]);
        EXPECT_EQ(stack.QuietTargets[i], expected[i - 1][2]);
    }
}

TEST_F(SearchPly, LimitsAgreeWithReferenceOnCrowdedPositions) {
    // Many kings on both sides: long lists and many capture steps.
    std::mt19937 rng(2024);
    const char codes[] = {HM, CM, HK, CK, HK, CK};
    int limitedLists = 0;
    for (int round = 0; round < 2000; ++round) {
        Board b;
        ClearBoard(b);
        const int pieces = 6 + static_cast<int>(rng() % 22);
        for (int i = 0; i < pieces; ++i) b[1 + rng() % 50] = codes[rng() % 6];
        for (std::uint8_t side : {HumanSide, ComputerSide}) {
            int steps = 0;
            const Paths expected = LimitedReferenceMoves(b, side, &steps);
            const Paths moves = Generate(stack, b, side, 3);
            ASSERT_EQ(moves, expected) << b.Text() << " side " << int(side);
            if (stack.CaptureFlag[3] != 0) {
                ASSERT_EQ(stack.Captures.CandidateCount, steps) << b.Text();
            }
            ASSERT_EQ(stack.BoardStack[3], b);
            if (moves != ReferenceMoves(b, side)) ++limitedLists;
        }
    }
    EXPECT_GT(limitedLists, 20) << "the positions must reach the limits";
}

// Counting instead of listing: the same number and kind of list as the
// generation, the quiet records left as they were until they are asked for,
// then written as the generation writes them; with the limits below ply 0
// and without them at ply 0.
TEST_F(SearchPly, CountedMovesAreTheListedOnes) {
    std::mt19937 rng(77);
    const char codes[] = {HM, CM, HK, CK, HK, CK};
    constexpr Square Untouched = 99;
    int quietCounted = 0, cutByTheLimit = 0;
    for (int round = 0; round < 3000; ++round) {
        // Every other position a few kings on an open board: the quiet lists
        // that reach the limit.
        Board b = ManyKings();
        if (round > 0) {
            ClearBoard(b);
            const bool open = round % 2 == 0;
            const int pieces =
                open ? 4 + static_cast<int>(rng() % 8) : 2 + static_cast<int>(rng() % 26);
            for (int i = 0; i < pieces; ++i)
                b[1 + rng() % 50] = codes[open ? 2 + rng() % 4 : rng() % 6];
        }
        for (std::uint8_t side : {HumanSide, ComputerSide}) {
            for (std::uint8_t ply : {0, 3}) {
                const Paths listed = Generate(stack, b, side, ply);
                const int slots = stack.CaptureSlots[ply], flag = stack.CaptureFlag[ply];
                const bool dropped = stack.MovesDropped;
                for (int r = 1; r <= MaxMoves / 20; ++r) stack.PlyMoveLists[ply][r].fill(Untouched);
                CountMoves(stack, side);
                ASSERT_EQ(stack.MoveCount, static_cast<int>(listed.size()))
                    << b.Text() << " side " << int(side) << " ply " << int(ply);
                ASSERT_EQ(stack.CaptureSlots[ply], slots);
                ASSERT_EQ(stack.CaptureFlag[ply], flag);
                ASSERT_EQ(stack.MovesDropped, dropped);
                if (flag != 0) {
                    ASSERT_EQ(ListedMoves(stack), listed) << "captures are listed at once";
                    continue;
                }
                ++quietCounted;
                if (ply != 0 && listed.size() != ReferenceMoves(b, side).size()) ++cutByTheLimit;
                for (int r = 1; r <= MaxMoves / 20; ++r)
                    for (Square x : stack.PlyMoveLists[ply][r]) ASSERT_EQ(x, Untouched);
                ListCountedMoves(stack, side);
                ASSERT_EQ(stack.MoveCount, static_cast<int>(listed.size()));
                ASSERT_EQ(ListedMoves(stack), listed) << b.Text() << " side " << int(side);
                ASSERT_EQ(stack.BoardStack[ply], b);
            }
        }
    }
    EXPECT_GT(quietCounted, 2000);
    EXPECT_GT(cutByTheLimit, 40) << "the positions must reach the quiet moves' limit";
}

TEST_F(SearchPly, CandidateLimitStopsNewCaptureSteps) {
    // More than 40 capture steps in all: below ply 0 the steps already begun
    // are finished, no new one begins.
    const Board b = MakeBoard({{46, HK},
                               {37, CM},
                               {19, CM},
                               {50, HK},
                               {44, CM},
                               {22, CM},
                               {5, HK},
                               {10, CM},
                               {1, HK},
                               {7, CM},
                               {29, CM}});
    Generate(stack, b, HumanSide, 0);
    const int completeCount = stack.Captures.CandidateCount;
    const Paths limited = Generate(stack, b, HumanSide, 1);
    EXPECT_GE(stack.Captures.CandidateCount, CandidateLimit);
    EXPECT_LT(stack.Captures.CandidateCount, completeCount);
    EXPECT_EQ(stack.BoardStack[1], b);
    // Whatever is listed is a capture of the longest length found.
    for (const Path& m : limited) EXPECT_EQ(static_cast<int>(m.size()), stack.CaptureSlots[1] + 2);

    stack.CompleteGeneration = true;
    const Paths full = Generate(stack, b, HumanSide, 1);
    stack.CompleteGeneration = false;
    EXPECT_EQ(stack.Captures.CandidateCount, completeCount);
    EXPECT_EQ(full, ReferenceMoves(b, HumanSide));
}

// MakeMove.
class MakeMoveTest : public StackTest {
  protected:
    // The rules' move and the search's step after it, as the search makes
    // every position.
    void MakeSearchMove() { engine::SettingsAfterMove(settings, stack, MakeMove(stack)); }
    // Generates side's moves on b at ply 0 and makes the move `path` into ply 1.
    void Play(const Board& b, std::uint8_t side, const Path& path) {
        stack.Ply = 0;
        stack.BoardStack[0] = b;
        CountPieces(stack);
        stack.MaterialBalance[0] = static_cast<std::uint8_t>(
            100 + stack.ComputerMenCount[0] + 3 * stack.ComputerKingsCount[0] -
            stack.HumanMenCount[0] - 3 * stack.HumanKingsCount[0]);
        GenerateMoves(stack, side);
        const Paths moves = ListedMoves(stack);
        int index = 0;
        for (std::size_t i = 0; i < moves.size(); ++i)
            if (moves[i] == path) index = static_cast<int>(i) + 1;
        ASSERT_NE(index, 0) << "move not generated";
        stack.Ply = 1;
        stack.ParentPly = 0;
        stack.MoveIndex[1] = static_cast<std::uint8_t>(index);
        MakeSearchMove();
    }
    void ExpectCountsAgree() {
        const std::uint8_t saved = stack.Ply;
        const std::uint8_t balance = stack.MaterialBalance[stack.Ply];
        const auto hm = stack.HumanMenCount[stack.Ply], cm = stack.ComputerMenCount[stack.Ply];
        const auto hk = stack.HumanKingsCount[stack.Ply], ck = stack.ComputerKingsCount[stack.Ply];
        CountPieces(stack);
        EXPECT_EQ(stack.HumanMenCount[stack.Ply], hm);
        EXPECT_EQ(stack.ComputerMenCount[stack.Ply], cm);
        EXPECT_EQ(stack.HumanKingsCount[stack.Ply], hk);
        EXPECT_EQ(stack.ComputerKingsCount[stack.Ply], ck);
        EXPECT_EQ(balance, 100 + cm + 3 * ck - hm - 3 * hk);
        stack.Ply = saved;
    }

    engine::SearchSettings settings;
};

TEST_F(MakeMoveTest, QuietMoveFromTheOpening) {
    Play(Opening(), HumanSide, {32, 0, 28});
    Board expected = Opening();
    expected[32] = EmptySquare;
    expected[28] = HumanMan;
    EXPECT_EQ(stack.BoardStack[1], expected);
    EXPECT_EQ(stack.BoardStack[0], Opening());
    EXPECT_EQ(stack.HumanMenCount[1], 20);
    EXPECT_EQ(stack.ComputerMenCount[1], 20);
    EXPECT_EQ(stack.MaterialBalance[1], 100);
    EXPECT_EQ(settings.PositionsMade, 1);
    ExpectCountsAgree();
}

TEST_F(MakeMoveTest, CapturedPiecesRemovedAtTheEnd) {
    Play(MakeBoard({{32, HM}, {45, HM}, {27, CM}, {17, CM}, {5, CM}}), HumanSide,
         {32, 27, 21, 17, 12});
    EXPECT_EQ(stack.BoardStack[1], MakeBoard({{12, HM}, {45, HM}, {5, CM}}));
    EXPECT_EQ(stack.MaterialBalance[1], stack.MaterialBalance[0] - 2);
    EXPECT_EQ(stack.ComputerMenCount[1], stack.ComputerMenCount[0] - 2);
    ExpectCountsAgree();
}

TEST_F(MakeMoveTest, CircularCaptureEndsOnItsOrigin) {
    Play(MakeBoard({{28, HM}, {22, CM}, {12, CM}, {13, CM}, {23, CM}, {50, CM}}), HumanSide,
         {28, 22, 17, 12, 8, 13, 19, 23, 28});
    EXPECT_EQ(stack.BoardStack[1], MakeBoard({{28, HM}, {50, CM}}));
    EXPECT_EQ(stack.ComputerMenCount[1], 1);
    ExpectCountsAgree();
}

TEST_F(MakeMoveTest, CrowningOnTheFinalSquareOnly) {
    const Board tenMen = MakeBoard({{8, HM},
                                    {46, HM},
                                    {47, HM},
                                    {48, HM},
                                    {49, HM},
                                    {50, HM},
                                    {1, CM},
                                    {2, CM},
                                    {4, CM},
                                    {5, CM},
                                    {25, CM}});
    Play(tenMen, HumanSide, {8, 0, 3});
    EXPECT_EQ(stack.BoardStack[1][3], HumanKing);
    EXPECT_EQ(stack.MaterialBalance[1], stack.MaterialBalance[0] - 2);
    EXPECT_EQ(stack.HumanMenCount[1], stack.HumanMenCount[0] - 1);
    EXPECT_EQ(stack.HumanKingsCount[1], 1);
    EXPECT_EQ(settings.TensePosition, 1);
    ExpectCountsAgree();

    // A capture ending on the top row crowns.
    Play(MakeBoard({{13, HM}, {8, CM}, {40, HM}, {45, CM}}), HumanSide, {13, 8, 2});
    EXPECT_EQ(stack.BoardStack[1][2], HumanKing);
    EXPECT_EQ(stack.HumanKingsCount[1], 1);
    ExpectCountsAgree();

    // Over the top row and down again: still a man.
    Play(MakeBoard({{13, HM}, {8, CM}, {7, CM}, {40, HM}, {45, CM}}), HumanSide, {13, 8, 2, 7, 11});
    EXPECT_EQ(stack.BoardStack[1][11], HumanMan);
    EXPECT_EQ(stack.BoardStack[1][2], EmptySquare);
    EXPECT_EQ(stack.HumanKingsCount[1], 0);
    ExpectCountsAgree();

    // A king arriving on the top row stays a king, a computer man stays a man.
    Play(MakeBoard({{12, HK}, {40, HM}, {45, CM}}), HumanSide, {12, 0, 7});
    EXPECT_EQ(stack.MaterialBalance[1], stack.MaterialBalance[0]);
    Play(MakeBoard({{13, CM}, {8, HM}, {40, HM}}), ComputerSide, {13, 8, 2});
    EXPECT_EQ(stack.BoardStack[1][2], ComputerMan);

    // The computer crowns on 46..50.
    Play(MakeBoard({{42, CM}, {1, HM}, {2, HM}}), ComputerSide, {42, 0, 47});
    EXPECT_EQ(stack.BoardStack[1][47], ComputerKing);
    EXPECT_EQ(stack.MaterialBalance[1], stack.MaterialBalance[0] + 2);
    ExpectCountsAgree();
}

TEST_F(MakeMoveTest, KingCountsThreeAndManOne) {
    Play(MakeBoard({{28, CM}, {23, HK}, {1, CM}, {2, CM}, {45, HM}}), ComputerSide, {28, 23, 19});
    EXPECT_EQ(stack.MaterialBalance[1], stack.MaterialBalance[0] + 3);
    EXPECT_EQ(stack.HumanKingsCount[1], 0);
    ExpectCountsAgree();
    Play(MakeBoard({{28, HM}, {33, CM}, {1, CM}, {45, HM}}), HumanSide, {28, 33, 39});
    EXPECT_EQ(stack.MaterialBalance[1], stack.MaterialBalance[0] - 1);
    Play(MakeBoard({{28, HM}, {33, CK}, {1, CM}, {45, HM}}), HumanSide, {28, 33, 39});
    EXPECT_EQ(stack.MaterialBalance[1], stack.MaterialBalance[0] - 3);
    ExpectCountsAgree();
}

TEST_F(MakeMoveTest, TenseWhenMenNearTheCrowningRow) {
    // Enough men on the board that the few-men rule does not apply.
    std::vector<Piece> base;
    for (int s = 1; s <= 5; ++s) base.push_back({s, CM});
    for (int s = 46; s <= 50; ++s) base.push_back({s, HM});
    auto board = [&](std::initializer_list<Piece> extra) {
        Board b;
        ClearBoard(b);
        for (Piece p : base) b[p.square] = p.code;
        for (Piece p : extra) b[p.square] = p.code;
        return b;
    };
    Play(board({{17, HM}}), HumanSide, {17, 0, 12});
    EXPECT_EQ(settings.TensePosition, 1);
    Play(board({{34, CM}, {44, HM}}), ComputerSide, {34, 0, 39});
    EXPECT_EQ(settings.TensePosition, 1);
    Play(board({{44, HM}}), HumanSide, {44, 0, 39});
    EXPECT_EQ(settings.TensePosition, 0);
    EXPECT_EQ(settings.MaterialMargin, settings.LevelMaterialMargin);
    EXPECT_EQ(settings.SearchDepth, settings.BaseSearchDepth);
}

TEST_F(MakeMoveTest, FewMenRule) {
    settings.LevelMaterialMargin = 2;
    settings.BaseSearchDepth = 6;
    // Nine men after the move (kings do not count).
    std::vector<Piece> nine = {{46, HM}, {47, HM}, {48, HM}, {49, HM}, {50, HM}, {1, CM},
                               {2, CM},  {3, CM},  {36, HM}, {25, CK}, {24, HK}};
    Board b;
    ClearBoard(b);
    for (Piece p : nine) b[p.square] = p.code;
    Play(b, HumanSide, {36, 0, 31});
    EXPECT_EQ(settings.MaterialMargin, 2 + 3);
    EXPECT_EQ(settings.TensePosition, 1);
    EXPECT_EQ(settings.SearchDepth, 6) << "6 + 1 = 7, turned into 6";
    EXPECT_EQ(settings.WideThreshold, 16);
    EXPECT_EQ(settings.LevelPlyAllowance, 4);

    settings.BaseSearchDepth = 3;
    Play(MakeBoard({{46, HM}, {47, HM}, {1, CM}, {25, CK}, {24, HK}}), HumanSide, {47, 0, 41});
    EXPECT_EQ(settings.MaterialMargin, 2 + 7);
    EXPECT_EQ(settings.SearchDepth, 4);
    EXPECT_EQ(settings.WideThreshold, 14);
    EXPECT_EQ(settings.LevelPlyAllowance, 3);

    // Ten men: the margin of the level and the base depth.
    std::vector<Piece> ten = nine;
    ten.push_back({4, CM});
    ClearBoard(b);
    for (Piece p : ten) b[p.square] = p.code;
    Play(b, HumanSide, {36, 0, 31});
    EXPECT_EQ(settings.MaterialMargin, 2);
    EXPECT_EQ(settings.SearchDepth, 3);
    EXPECT_EQ(settings.WideThreshold, 12);
}

TEST_F(MakeMoveTest, SettingsRestoredFromSavedCopies) {
    settings.BaseSearchDepth = 3;
    settings.WideThresholdSaved = 99;
    settings.LevelPlyAllowanceSaved = 98;
    settings.WideThreshold = 1;
    // SearchDepth 3 gives 12 and 3 whatever was saved.
    Play(Opening(), HumanSide, {31, 0, 26});
    EXPECT_EQ(settings.WideThreshold, 12);
    EXPECT_EQ(settings.LevelPlyAllowance, 3);
    EXPECT_EQ(settings.WideThresholdSaved, 12);
    // A depth outside the table keeps the restored saved values.
    settings.BaseSearchDepth = 0;
    settings.WideThresholdSaved = 99;
    settings.LevelPlyAllowanceSaved = 98;
    Play(Opening(), HumanSide, {31, 0, 26});
    EXPECT_EQ(settings.WideThreshold, 99);
    EXPECT_EQ(settings.LevelPlyAllowance, 98);
}

TEST_F(MakeMoveTest, InPlaceOnTheGamePosition) {
    stack.Ply = 0;
    stack.BoardStack[0] = Opening();
    CountPieces(stack);
    stack.MaterialBalance[0] = 100;
    GenerateMoves(stack, ComputerSide);
    stack.ParentPly = 0;
    stack.MoveIndex[0] = 2;  // 17-22
    MakeSearchMove();
    EXPECT_EQ(stack.BoardStack[0][17], EmptySquare);
    EXPECT_EQ(stack.BoardStack[0][22], ComputerMan);
    EXPECT_EQ(stack.ComputerMenCount[0], 20);
}

// Perft: positions several plies ahead, identical moves counted once.
TEST(Perft, SameCaptureByTwoRoutesCountedOnce) {
    // Round the circle either way: two records, one move.
    EXPECT_EQ(Perft(MakeBoard({{28, HM}, {22, CM}, {12, CM}, {13, CM}, {23, CM}}), HumanSide, 1),
              1u);
    // Three intermediate squares for each of three final squares.
    EXPECT_EQ(Perft(MakeBoard({{46, HK}, {37, CM}, {19, CM}}), HumanSide, 1), 3u);
    // Different final squares stay different.
    EXPECT_EQ(Perft(MakeBoard({{46, HK}, {37, CM}, {24, CM}}), HumanSide, 1), 2u);
}

TEST(Perft, LimitsDoNotApplyAndOtherStacksKeepThem) {
    const auto owned = std::make_unique<SearchStack>();
    SearchStack& stack = *owned;
    const Board b = ManyKings();
    const std::uint64_t first = ReferenceMoves(b, HumanSide).size();
    EXPECT_GT(first, 50u);
    EXPECT_EQ(Perft(b, HumanSide, 1), first);
    // A search's own stack still generates below ply 0 with the limits.
    EXPECT_LT(Generate(stack, b, HumanSide, 1).size(), first);
    // Two plies: every reply of the lone man is counted.
    std::uint64_t expected = 0;
    Generate(stack, b, HumanSide, 0);
    const int count = stack.MoveCount;
    for (int i = 1; i <= count; ++i) {
        stack.Ply = 1;
        stack.ParentPly = 0;
        stack.MoveIndex[1] = static_cast<std::uint8_t>(i);
        MakeMove(stack);
        expected += ReferenceMoves(stack.BoardStack[1].ToBoard(), ComputerSide).size();
    }
    EXPECT_EQ(Perft(b, HumanSide, 2), expected);
}

TEST(Perft, ListsLongerThanAByteCountedWhole) {
    // Thousands of longest captures; the replies are counted from a Board
    // built here, each distinct capture once.
    Board b;
    ASSERT_TRUE(BoardFromText("000000002420000000242023030002402400000044240004037", b));
    const Paths moves = ReferenceMoves(b, HumanSide);
    ASSERT_GT(moves.size(), 255u);
    auto key = [](const Path& m) {
        std::vector<int> captured;
        for (std::size_t i = 1; i + 1 < m.size(); i += 2) captured.push_back(m[i]);
        std::sort(captured.begin(), captured.end());
        captured.push_back(m.front());
        captured.push_back(m.back());
        return captured;
    };
    std::vector<std::vector<int>> seen;
    std::uint64_t expected = 0;
    for (const Path& m : moves) {
        const std::vector<int> k = key(m);
        if (std::find(seen.begin(), seen.end(), k) != seen.end()) continue;
        seen.push_back(k);
        Board child = b;
        const char piece = child[m.front()];
        child[m.front()] = EmptySquare;
        for (std::size_t i = 1; i + 1 < m.size(); i += 2) child[m[i]] = EmptySquare;
        child[m.back()] = (piece == HumanMan && m.back() <= 5) ? HumanKing : piece;
        std::vector<std::vector<int>> replies;
        for (const Path& r : ReferenceMoves(child, ComputerSide))
            if (std::find(replies.begin(), replies.end(), key(r)) == replies.end())
                replies.push_back(key(r));
        expected += replies.size();
    }
    EXPECT_EQ(Perft(b, HumanSide, 1), seen.size());
    EXPECT_EQ(Perft(b, HumanSide, 2), expected);
}

// Settings.
TEST(Settings, SetDepthParametersTable) {
    struct Case {
        int depth, wide, allowance, depthAfter;
    };
    for (Case c : {Case{1, 8, 1, 1}, Case{2, 10, 2, 2}, Case{3, 12, 3, 3}, Case{4, 14, 3, 4},
                   Case{5, 15, 4, 5}, Case{6, 16, 4, 6}, Case{7, 16, 4, 6}, Case{8, 16, 4, 8}}) {
        engine::SearchSettings settings;
        settings.WideThresholdSaved = 0;
        settings.LevelPlyAllowanceSaved = 0;
        settings.SearchDepth = static_cast<std::uint8_t>(c.depth);
        engine::SetDepthParameters(settings);
        EXPECT_EQ(settings.WideThreshold, c.wide) << c.depth;
        EXPECT_EQ(settings.LevelPlyAllowance, c.allowance) << c.depth;
        EXPECT_EQ(settings.WideThresholdSaved, c.wide) << c.depth;
        EXPECT_EQ(settings.LevelPlyAllowanceSaved, c.allowance) << c.depth;
        EXPECT_EQ(settings.SearchDepth, c.depthAfter) << c.depth;
    }
    for (int depth : {0, 9}) {
        engine::SearchSettings settings;
        settings.SearchDepth = static_cast<std::uint8_t>(depth);
        settings.WideThreshold = 33;
        settings.LevelPlyAllowance = 44;
        settings.WideThresholdSaved = 0;
        settings.LevelPlyAllowanceSaved = 0;
        engine::SetDepthParameters(settings);
        EXPECT_EQ(settings.WideThreshold, 33);
        EXPECT_EQ(settings.LevelPlyAllowance, 44);
        EXPECT_EQ(settings.WideThresholdSaved, 33);
        EXPECT_EQ(settings.LevelPlyAllowanceSaved, 44);
        EXPECT_EQ(settings.SearchDepth, depth);
    }
}

TEST(Settings, LevelTable) {
    const int depth[] = {1, 2, 3, 4, 5, 6}, seconds[] = {5, 10, 15, 25, 50, 90};
    for (int level = 0; level < 6; ++level) {
        EXPECT_EQ(engine::LevelTable[level].startDepth, depth[level]);
        EXPECT_EQ(engine::LevelTable[level].timeBudget, seconds[level]);
    }
    const engine::SearchSettings settings;
    EXPECT_EQ(settings.StartDepth, 3);
    EXPECT_EQ(settings.LevelTimeBudget, 15);
    EXPECT_EQ(settings.MaxQuietLevels, 19);
    EXPECT_EQ(settings.CaptureHorizon, 18);
}

TEST(Settings, ReadClockGivesSecondsSinceMidnight) {
    platform::UseBackend(platform::Backend::Headless);
    platform::headless::SetClock(1, 2, 5);
    platform::headless::FreezeClock(true);
    engine::ClockState clock;
    engine::ReadClock(clock, 0);
    EXPECT_EQ(clock.TimeOfDay, 1 * 3600 + 2 * 60 + 5);
    EXPECT_EQ(clock.ClockHours, 1);
    EXPECT_EQ(clock.ClockMinutes, 2);
    EXPECT_EQ(clock.ClockSeconds, 5);
    platform::headless::FreezeClock(false);
}

// The command-line tools, as other programs read them.

TEST(Commands, MovesPrintsRecordsInOrder) {
    CommandRun r = RunOrvande("moves start --side human");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out,
              "31 0 26\n31 0 27\n32 0 27\n32 0 28\n33 0 28\n33 0 29\n34 0 29\n34 0 30\n35 0 30\n");
    EXPECT_EQ(r.err, "");

    Board b = MakeBoard({{32, HM}, {45, HM}, {27, CM}, {17, CM}});
    r = RunOrvande("moves " + std::string(b.Text()) + " --side human");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "32 27 21 17 12\n");

    b = MakeBoard({{46, HK}, {41, CM}, {37, CM}});
    r = RunOrvande("moves " + std::string(b.Text()) + " --side human");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "");

    r = RunOrvande("moves start --side computer");
    EXPECT_EQ(r.out.substr(0, 16), "16 0 21\n17 0 22\n");
}

TEST(Commands, PerftPrintsTheCount) {
    CommandRun r = RunOrvande("perft start 3 --side human");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "658\n");
    r = RunOrvande("perft start 0 --side computer");
    EXPECT_EQ(r.out, "1\n");
}

TEST(Commands, BadArgumentsGiveOneLineAndExitTwo) {
    for (const char* arguments :
         {"moves", "moves start", "moves start --side", "moves start --side black",
          "moves nowhere --side human", "moves 0000 --side human",
          "moves 2222222222222222222200000000001111111111111111111118 --side human",
          "moves 2222222222222222222200000000001111111111111111111197 --side human",
          "moves start extra --side human", "moves start --side human --fast",
          "perft start --side human", "perft start x --side human", "perft start -1 --side human",
          "perft start 99 --side human", "perft start 3", "perft start 3 4 --side human"}) {
        const CommandRun r = RunOrvande(arguments);
        EXPECT_EQ(r.code, 2) << arguments;
        EXPECT_EQ(r.out, "") << arguments;
        EXPECT_FALSE(r.err.empty()) << arguments;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << arguments << ": " << r.err;
    }
}
