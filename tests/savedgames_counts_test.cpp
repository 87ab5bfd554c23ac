// The draw counts a saved game brings into the game: kept when they end on
// its position, counted from that position otherwise, and given back to the
// take-back positions they reach.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/session.h"
#include "savedgames_snapshot.h"

using namespace savedgames;

namespace {

rules::Board With(std::initializer_list<std::pair<int, char>> pieces) {
    rules::Board b;
    rules::ClearBoard(b);
    for (auto [square, piece] : pieces) b[square] = piece;
    return b;
}

// The draw section as the writer makes it, CR LF lines.
std::string CountsLines(const rules::DrawState& draws) {
    std::string out;
    for (char c : rules::DrawStateText(draws)) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// A saved game of `board` with these take-back boards, then `after` behind
// the empty line (nothing at all when empty).
std::string File(const rules::Board& board, const std::vector<rules::Board>& takeBack,
                 const std::string& after, const std::string& flags = "00010100100") {
    std::string out(board.Text());
    out += "\r\n3\r\n18\r\n12\r\n3\r\n0\r\n30\r\n" + std::to_string(takeBack.size()) + "\r\n" +
           flags + "\r\n*\r\n";
    for (const auto& b : takeBack) out += std::string(b.Text()) + "\r\n";
    if (!after.empty()) out += "\r\n" + after;
    return out;
}

std::uint8_t Other(std::uint8_t side) {
    return side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
}

// A session for the files to load into.
class SavedCounts : public ::testing::Test {
  protected:
    std::unique_ptr<game::Session> session = std::make_unique<game::Session>();
    game::Match& match = session->match;
};

}  // namespace

TEST_F(SavedCounts, KeptWhenTheyEndOnThePositionElseCountedFromIt) {
    // A king each, three king moves after the start.
    const rules::Board start = With({{36, rules::HumanKing}, {5, rules::ComputerKing}});
    const rules::Board moved = With({{47, rules::HumanKing}, {5, rules::ComputerKing}});
    const rules::Board now = With({{47, rules::HumanKing}, {23, rules::ComputerKing}});
    rules::DrawState toHuman = rules::StartingDrawState(start, rules::HumanSide);
    rules::RecordHalfMove(toHuman, start, moved, rules::HumanSide);
    rules::RecordHalfMove(toHuman, moved, now, rules::ComputerSide);
    rules::DrawState toComputer = toHuman;
    rules::RecordHalfMove(toComputer, now, moved, rules::HumanSide);  // ends on `moved`

    struct Case {
        const char* name;
        rules::Board board;
        std::string after;
        const char* flags;
        rules::DrawState expected;
    };
    const char* const personPlays = "00010100100";
    const char* const personPasses = "00010100110";
    const Case cases[] = {
        {"the person to play, counts ending on the position", now, CountsLines(toHuman),
         personPlays, toHuman},
        {"counts ending on another position", moved, CountsLines(toHuman), personPlays,
         rules::StartingDrawState(moved, rules::HumanSide)},
        {"counts ending with the other side to play", now, CountsLines(toHuman), personPasses,
         rules::StartingDrawState(now, rules::ComputerSide)},
        {"the person passes, counts with the computer to play", moved, CountsLines(toComputer),
         personPasses, toComputer},
        {"no counts", now, "", personPlays, rules::StartingDrawState(now, rules::HumanSide)},
        {"no counts, the person passes", now, "", personPasses,
         rules::StartingDrawState(now, rules::ComputerSide)},
        {"lines that are not counts", now, "une note\r\n", personPlays,
         rules::StartingDrawState(now, rules::HumanSide)},
        {"counts refused by their reader", now, "=\r\n3 0 9\r\n", personPlays,
         rules::StartingDrawState(now, rules::HumanSide)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetDistinctiveGame(*session);
        ASSERT_EQ(LoadGameText(*session, File(c.board, {c.board}, c.after, c.flags)),
                  ReadStatus::Loaded);
        EXPECT_EQ(match.Board, c.board);
        EXPECT_EQ(match.Draws, c.expected);
    }
}

TEST_F(SavedCounts, EachTakeBackPositionGetsTheCountsItHadWhileThePositionsKeptReachIt) {
    // Two king moves, then the person's man moves: the positions kept begin
    // there. Three turns of the person follow, each saved for take-back with
    // the counts the game had then.
    rules::Board board = With({{46, rules::HumanKing},
                               {1, rules::ComputerKing},
                               {31, rules::HumanMan},
                               {16, rules::ComputerMan}});
    rules::DrawState draws = rules::StartingDrawState(board, rules::HumanSide);
    std::vector<std::pair<rules::Board, rules::DrawState>> turns;  // oldest first
    std::uint8_t side = rules::HumanSide;
    auto play = [&](int from, int to) {
        const rules::Board before = board;
        board[to] = board[from];
        board[from] = rules::EmptySquare;
        rules::RecordHalfMove(draws, before, board, side);
        side = Other(side);
        if (side == rules::HumanSide) turns.emplace_back(board, draws);
    };
    turns.emplace_back(board, draws);
    play(46, 41), play(1, 7);
    play(31, 27), play(7, 1);  // the man's move
    play(41, 46), play(1, 7);
    play(46, 41), play(7, 1);
    ASSERT_EQ(turns.size(), 5u);
    ASSERT_EQ(draws.kingMoves, 5);

    std::vector<rules::Board> takeBack;  // entry 0 the latest
    for (auto t = turns.rbegin(); t != turns.rend(); ++t) takeBack.push_back(t->first);
    SetDistinctiveGame(*session);
    ASSERT_EQ(LoadGameText(*session, File(board, takeBack, CountsLines(draws))),
              ReadStatus::Loaded);
    ASSERT_EQ(match.Draws, draws);
    for (int i = 0; i < 5; ++i) {
        const auto& [turnBoard, turnDraws] = turns[turns.size() - 1 - i];
        // Entries 0 to 2 came after the man's move; entries 3 and 4 before
        // it, where the file's positions do not reach.
        EXPECT_EQ(match.TakeBackDraws[i],
                  i <= 2 ? turnDraws : rules::StartingDrawState(turnBoard, rules::HumanSide))
            << "entry " << i;
    }
    for (int i = 5; i < game::TakeBackEntries; ++i)
        EXPECT_EQ(match.TakeBackDraws[i], rules::DrawState{}) << "entry " << i;
}

TEST_F(SavedCounts, ARefusedFileLeavesTheCountsAsTheyWere) {
    SetDistinctiveGame(*session);
    const GameSnapshot before = GameSnapshot::Take(*session);
    const rules::Board now = With({{47, rules::HumanKing}, {23, rules::ComputerKing}});
    std::string file = File(now, {now}, CountsLines(rules::StartingDrawState(now, 0)));
    file[3] = '9';  // not a piece: the board is refused
    EXPECT_EQ(LoadGameText(*session, file), ReadStatus::BadBoard);
    EXPECT_EQ(GameSnapshot::Take(*session), before);
}
