// The thinking display drawn again over itself: what a later drawing must
// not keep of an earlier one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "display_support.h"
#include "game/session.h"

using namespace display_test;

namespace {

int LitPixels(int x1, int y1, int x2, int y2) {
    int n = 0;
    for (std::uint8_t p : Region(x1, y1, x2, y2)) n += p != 0;
    return n;
}

// The indicator counts its dots one, two, three, then one again: the dots of
// "JE REFLECHIS..." must not stay when "JE REFLECHIS." follows.
TEST(ThinkingIndicator, TheDotsCountAgainAfterThree) {
    const auto session = std::make_unique<game::Session>();
    for (const char* adapter : {"vga", "ega", "cga"}) {
        SCOPED_TRACE(adapter);
        OpenScreen(adapter, *session);
        ClearScreen();
        platform::SetColor(display::VisibleOn(15, 0, display::Layout.GraphMode));
        const int u = display::Layout.CellWidth, v = display::Layout.CellHeight;
        const int x = 10 * u + 5, y = 6 * v;
        // The places of the text's 13th character and of its two last dots.
        auto dotsOneAndTwoLater = [&] { return LitPixels(x + 13 * 8, y, x + 15 * 8 - 1, y + 7); };
        display::DrawThinkingIndicator(2);
        ASSERT_GT(dotsOneAndTwoLater(), 0);
        display::DrawThinkingIndicator(3);
        EXPECT_EQ(dotsOneAndTwoLater(), 0);
        EXPECT_GT(LitPixels(x + 12 * 8, y, x + 13 * 8 - 1, y + 7), 0);  // the one dot
        display::DrawThinkingIndicator(4);
        EXPECT_GT(LitPixels(x + 13 * 8, y, x + 14 * 8 - 1, y + 7), 0);
        EXPECT_EQ(LitPixels(x + 14 * 8, y, x + 15 * 8 - 1, y + 7), 0);
    }
}

// A black pen left on a two-colour screen (the frame pen after a load)
// hides neither the indicator's text nor its face.
TEST(ThinkingIndicator, ShowsWithABlackPenOnTheTwoColourScreens) {
    const auto session = std::make_unique<game::Session>();
    for (const char* adapter : {"herc", "mcga"}) {
        SCOPED_TRACE(adapter);
        OpenScreen(adapter, *session);
        ClearScreen();
        platform::SetColor(0);
        display::DrawThinkingIndicator(1);
        const int u = display::Layout.CellWidth, v = display::Layout.CellHeight;
        EXPECT_GT(LitPixels(10 * u + 5, 6 * v, 10 * u + 5 + 14 * 8 - 1, 6 * v + 7), 0);
        // The face's circle: its leftmost point.
        EXPECT_NE(Pixel(11 * u + 7 - 13, 8 * v + 1), 0);
    }
}

// The iterations of levels 6 to 9: the last ones that stand above the
// indicator's strip, one a line in order, each inside the panel on every
// screen with its depth, score, speed and at least the first move of its
// line; the 320-wide screen's scores have one decimal.
TEST(IterationLines, TheLastOnesInsideThePanel) {
    const auto session = std::make_unique<game::Session>();
    std::vector<display::IterationLine> lines;
    for (int d = 1; d <= 22; ++d) {
        display::IterationLine line;
        line.depth = d;
        line.score = d == 22 ? 29990 : -1234 + 111 * d;
        line.won = d == 22;
        line.positionsPerSecond = 1000.0 * d * d * d;
        line.moves = {"45-50", "28x19", "5-10", "33-29"};
        lines.push_back(line);
    }
    for (const char* adapter : {"vga", "ega", "herc", "cga", "mcga"}) {
        SCOPED_TRACE(adapter);
        OpenScreen(adapter, *session);
        ClearScreen();
        platform::ClearTextLog();
        display::DrawIterationLines(lines);
        const int u = display::Layout.CellWidth, v = display::Layout.CellHeight;
        const bool narrow = std::string(adapter) == "cga";
        int rows = 0;
        std::vector<int> depths;
        for (const auto& e : platform::TextLog()) {
            EXPECT_LE(e.x + platform::TextWidth(e.text) - 1, display::Layout.ScreenMaxX - 2)
                << e.text;
            EXPECT_GE(e.x, 10 * u + 4) << e.text;
            EXPECT_LE(e.y + 8, 5 * v) << e.text;
            if (e.x <= 10 * u + 12) {
                ++rows;
                depths.push_back(std::stoi(e.text));
            }
            if (e.text.starts_with("45-50")) {
                EXPECT_EQ(e.text == "45-50", narrow) << e.text;
            }
        }
        ASSERT_GT(rows, 0);
        // The newest last, none missing between.
        EXPECT_EQ(depths.back(), 22);
        for (std::size_t k = 1; k < depths.size(); ++k) EXPECT_EQ(depths[k], depths[k - 1] + 1);
        EXPECT_EQ(display::IterationScoreText(lines[20], narrow), narrow ? "+11" : "+11.0");
        EXPECT_EQ(display::IterationScoreText(lines[10], narrow), narrow ? "-0.1" : "-0.13");
    }
    display::IterationLine level;
    level.score = -4;
    EXPECT_EQ(display::IterationScoreText(level, true), "+0.0");
    EXPECT_EQ(display::IterationScoreText(level, false), "-0.04");
    EXPECT_EQ(display::IterationScoreText(lines[21], false), "GAIN");
    EXPECT_EQ(display::SpeedText(850e3), "850k");
    EXPECT_EQ(display::SpeedText(2.34e6), "2.3M");
    EXPECT_EQ(display::SpeedText(12.6e6), "13M");
}

// A root loop of 17 moves with the thinking display: every root line that
// was drawn is whole when the loop ends, not cut by the indicator, its text
// or its face drawn further down before the next move.
TEST(ThinkingIndicator, LeavesTheRootLinesWhole) {
    const auto session = std::make_unique<game::Session>();
    for (const char* adapter : {"vga", "ega", "cga"}) {
        SCOPED_TRACE(adapter);
        OpenScreen(adapter, *session);
        ClearScreen();
        platform::SetColor(display::VisibleOn(15, 0, display::Layout.GraphMode));
        const int u = display::Layout.CellWidth;
        auto line = [&](int i) { display::DrawRootMoveLine(i, 30 + i, 25 + i, 100 + i, 7, true); };
        auto pixels = [&](int i) {
            const int y = 10 * i + 40;
            return Region(10 * u + 4, y, 10 * u + 90 + 3 * 8 - 1, y + 7);
        };
        platform::ClearTextLog();
        for (int i = 1; i <= 17; ++i) {
            display::DrawThinkingIndicator(i);
            line(i);
        }
        std::vector<int> drawn;
        for (const auto& t : Texts())
            if (t.x == 10 * u + 4) drawn.push_back((t.y - 40) / 10);
        ASSERT_GE(drawn.size(), 3u);
        std::vector<std::vector<std::uint8_t>> atTheEnd;
        for (int i : drawn) atTheEnd.push_back(pixels(i));
        for (std::size_t k = 0; k < drawn.size(); ++k) {
            ClearScreen();
            line(drawn[k]);
            EXPECT_EQ(atTheEnd[k], pixels(drawn[k])) << "root line " << drawn[k];
        }
    }
}

}  // namespace

namespace {

// On the 320 x 200 screen the panel's texts keep to their own places.
class CgaLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        OpenScreen("cga", *session);
        ClearScreen();
        W = display::Layout.CellWidth;
        H = display::Layout.CellHeight;
    }
    int W = 0, H = 0;
    std::unique_ptr<game::Session> session = std::make_unique<game::Session>();
};

// The list shows as many of the last moves as stand above the help lines.
TEST_F(CgaLayout, TheMoveListStopsAboveTheHelpLines) {
    std::vector<display::RecordLine> record(201);
    for (int n = 1; n <= 30; ++n) record[n] = {{{0, 0, 0}, {0, 31, 26}, {0, 19, 23}}};
    platform::ClearTextLog();
    display::DrawMoveList(record, 30, false);
    int lowest = 0;
    bool lastShown = false;
    for (const auto& t : Texts()) {
        if (t.text.back() != ':') continue;
        lowest = std::max(lowest, t.y);
        lastShown |= t.text == "30:";
    }
    EXPECT_TRUE(lastShown);
    EXPECT_LE(lowest + 8, 7 * H);
}

// The labels' strips stop short of the board's right edge.
TEST_F(CgaLayout, TheLabelStripsLeaveTheBoardsEdge) {
    platform::SetColor(1);
    platform::Rectangle(0, 0, 10 * W, 10 * H);
    display::DrawSideLabels(false);
    for (int y = 0; y <= 6; ++y) EXPECT_EQ(Pixel(10 * W, y), 1) << y;
    for (int y = 10 * H; y <= 10 * H; ++y) EXPECT_EQ(Pixel(10 * W, y), 1) << y;
}

// The level's digit a blank after "NIVEAU :", not over it; the version
// inside the title box.
TEST_F(CgaLayout, TheLevelDigitAndTheVersionStandClear) {
    platform::ClearTextLog();
    display::ShowEditorPanel(3, display::BoardView{true, false, true});
    int labelEnd = -1, digitX = -1;
    for (const auto& t : Texts()) {
        if (t.text == "NIVEAU :  ") labelEnd = t.x + platform::TextWidth("NIVEAU : ");
        if (t.text == "3" && t.y == H / 2) digitX = t.x;
    }
    ASSERT_GE(labelEnd, 0);
    EXPECT_GE(digitX, labelEnd);

    platform::ClearTextLog();
    MakeSquareImages();
    bool found = false;
    for (const auto& t : Texts())
        if (t.text == "Version V 3.11") {
            found = true;
            EXPECT_GT(t.x, 3 * W);
            EXPECT_LT(t.x + platform::TextWidth(t.text), 11 * W);
        }
    EXPECT_TRUE(found);
}

}  // namespace
