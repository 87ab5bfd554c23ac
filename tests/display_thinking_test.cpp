// The thinking display drawn again over itself: what a later drawing must
// not keep of an earlier one.
#include <gtest/gtest.h>

#include "display_support.h"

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
    for (const char* adapter : {"vga", "ega", "cga"}) {
        SCOPED_TRACE(adapter);
        OpenScreen(adapter);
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

}  // namespace
