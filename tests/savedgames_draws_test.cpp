// The draw counts after the last take-back board of a saved game: the reader
// of the layout without them still reads such a file as it did, and the
// section read back gives the counts again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "rules/draws.h"
#include "rules/moves.h"
#include "savedgames/savedgames.h"

using namespace savedgames;

namespace {

rules::Board KingBoard(int humanKing) {
    rules::Board b;
    rules::ClearBoard(b);
    b[humanKing] = rules::HumanKing;
    b[1] = rules::ComputerKing;
    b[31] = rules::HumanMan;
    b[16] = rules::ComputerMan;
    return b;
}

// A mid-count state: three king moves after the start.
rules::DrawState MidCount() {
    rules::DrawState s = rules::StartingDrawState(KingBoard(46), rules::HumanSide);
    const int squares[] = {41, 37, 32};
    std::uint8_t side = rules::HumanSide;
    for (int k : squares) {
        rules::RecordHalfMove(s, KingBoard(k), side, false, false);
        side = side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
    }
    return s;
}

// The most a state holds: 50 king moves since the last man's move.
rules::DrawState Full() {
    rules::DrawState s = rules::StartingDrawState(KingBoard(46), rules::HumanSide);
    std::uint8_t side = rules::HumanSide;
    for (int half = 0; half < rules::KingMovesLimit; ++half) {
        rules::RecordHalfMove(s, KingBoard(half % 2 ? 46 : 41), side, false, false);
        side = side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
    }
    return s;
}

// A saved game with `boards` take-back lines, then an empty line and the draw
// section, every line ended by CR LF as the file writer ends them.
std::string SavedGame(int boards, const rules::DrawState& draws) {
    std::string out;
    auto line = [&](std::string_view l) {
        out.append(l);
        out.append("\r\n");
    };
    line(KingBoard(46).Text());
    for (const char* n : {"3", "18", "12", "3", "0", "12", "5"}) line(n);
    line("00011110100");
    line("*");
    for (int i = 0; i < boards; ++i) line(KingBoard(i % 2 ? 41 : 46).Text());
    line("");
    const std::string section = rules::DrawStateText(draws);
    std::size_t start = 0;
    for (std::size_t end; (end = section.find('\n', start)) != std::string::npos; start = end + 1)
        line(std::string_view(section).substr(start, end - start));
    return out;
}

// What the reader that knows the section does: the lines after the first
// empty line behind the take-back boards.
std::string_view SectionOf(std::string_view file) {
    const std::size_t blank = file.find("\r\n\r\n");
    return blank == std::string_view::npos ? std::string_view{} : file.substr(blank + 4);
}

}  // namespace

TEST(SavedDrawCounts, TheLoaderReadsTheTakeBackBoardsAsBefore) {
    for (const rules::DrawState& draws : {MidCount(), Full()}) {
        for (int boards : {0, 5, 20, 21}) {
            SCOPED_TRACE(testing::Message()
                         << boards << " boards, " << int(draws.seenCount) << " positions");
            const std::string file = SavedGame(boards, draws);
            GameFile parsed;
            ASSERT_EQ(ParseGameFile(file, parsed), ReadStatus::Loaded);
            EXPECT_EQ(parsed.marker, Marker::SavedGame);
            // At most 20 entries are read; the empty line ends the list before.
            EXPECT_EQ(static_cast<int>(parsed.takeBack.size()),
                      std::min(boards, TakeBackLinesRead));
            for (std::size_t i = 0; i < parsed.takeBack.size(); ++i)
                EXPECT_EQ(parsed.takeBack[i], KingBoard(i % 2 ? 41 : 46)) << i;

            rules::DrawState read;
            ASSERT_TRUE(rules::DrawStateFromText(SectionOf(file), read));
            EXPECT_EQ(read, draws);
        }
    }
}
