// Texts and frames show on what they are drawn over, whatever pen a caller
// left: the rule of the scheme, applied by the drawing layer to every text.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "display_support.h"
#include "game/dialogs.h"
#include "game/saved_games.h"
#include "game/session.h"

using namespace display_test;

namespace {

int LitIn(int x1, int y1, int x2, int y2, int background) {
    int n = 0;
    for (std::uint8_t p : Region(x1, y1, x2, y2)) n += p != background;
    return n;
}

struct Case {
    const char* adapter;
    int pen, background;  // a pen that equals the background on that screen
};

TEST(ContrastRule, ATextInItsBackgroundsColourSwitchesToOneThatShows) {
    const auto session = std::make_unique<game::Session>();
    for (const Case c :
         {Case{"herc", 0, 0}, Case{"mcga", 4, 0}, Case{"cga", 4, 0}, Case{"cga", 3, 3},
          Case{"mcga", 1, 3}, Case{"ega", 3, 3}, Case{"vga", 2, 2}}) {
        SCOPED_TRACE(std::string(c.adapter) + " pen " + std::to_string(c.pen) + " on " +
                     std::to_string(c.background));
        OpenScreen(c.adapter, *session);
        const std::int16_t scheme = display::Layout.GraphMode;
        platform::SetFillPattern(display::SolidPattern, c.background);
        platform::Bar(0, 0, 200, 20);
        const int shown = platform::GetPixel(0, 0);
        platform::SetColor(c.pen);
        platform::ClearTextLog();
        platform::OutTextXY(4, 4, "Fichier invalide");
        EXPECT_GT(LitIn(4, 4, 4 + 16 * 8 - 1, 11, shown), 0);
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(Texts()[0].colour, display::VisibleOn(c.pen, c.background, scheme));
        EXPECT_EQ(platform::GetColor(), c.pen & (display::ColourCount(scheme) - 1))
            << "the pen itself stays";
    }
}

TEST(ContrastRule, ATextThatShowsKeepsItsColour) {
    const auto session = std::make_unique<game::Session>();
    OpenScreen("vga", *session);
    ClearScreen();
    platform::SetColor(4);
    platform::ClearTextLog();
    platform::OutTextXY(4, 4, "Nom refusé");
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].colour, 4);
    const std::vector<std::uint8_t> pixels = Region(4, 4, 83, 11);
    EXPECT_GT(std::count(pixels.begin(), pixels.end(), 4), 0);
}

// The panel's frame drawn with the pen the two-colour schemes use for
// frames (black) still shows on the black screen.
TEST(ContrastRule, AFrameShowsOnTheScreensBackground) {
    const auto session = std::make_unique<game::Session>();
    for (const char* adapter : {"herc", "mcga", "cga"}) {
        SCOPED_TRACE(adapter);
        OpenScreen(adapter, *session);
        ClearScreen();
        display::SelectPen(display::FramePen, 0, display::Layout.GraphMode);
        const int pen = platform::GetColor();
        display::DrawFrame(10, 10, 60, 40);
        EXPECT_NE(platform::GetPixel(10, 25), 0);
        EXPECT_NE(platform::GetPixel(35, 40), 0);
        EXPECT_EQ(platform::GetColor(), pen);
    }
}

}  // namespace

namespace {

// The file chooser on the two-colour screens: its frame differs from its
// fill and its edge from the screen's black (there the frame, black, stands a
// pixel inside an edge of the fill's colour), its fill has no holes where the
// setup texts were, and its box holds its five lines.
TEST(ContrastRule, TheChoosersFrameShowsOnItsFillAndTheBoxHoldsItsLines) {
    struct Case {
        const char* adapter;
        int inset;
    };
    const auto session = std::make_unique<game::Session>();
    for (const Case c : {Case{"herc", 1}, Case{"mcga", 1}, Case{"ega", 0}}) {
        const char* adapter = c.adapter;
        SCOPED_TRACE(adapter);
        OpenScreen(adapter, *session);
        ClearScreen();
        const int w = display::Layout.CellWidth, h = display::Layout.CellHeight;
        // Setup texts in the frame's colour where the box will stand.
        platform::SetColor(1);
        for (int y = h; y < 3 * h; y += 10)
            platform::OutTextXY(10 * w + 2, y, "Taper le N du niveau");
        session->KeyCode = platform::keys::Escape;
        // A folder that holds one saved game: a list of a name of eight
        // letters, in the box that holds such names.
        const auto old = std::filesystem::current_path();
        char folder[] = "/tmp/orvande-contrast-XXXXXX";
        ASSERT_NE(::mkdtemp(folder), nullptr);
        std::filesystem::current_path(folder);
        std::ofstream("abcdefgh.orv") << "x";
        game::ChooseAndLoadFile(*session);
        std::filesystem::current_path(old);
        std::filesystem::remove_all(folder);
        const int left = 12 * w - 5, right = (27 * w) / 2, top = (3 * h) / 2;
        const int bottom = game::ChooserBottom();
        EXPECT_GE(bottom, top + 5 * 10 + 12);
        const int fill = Pixel(left + 3, top + 3);
        EXPECT_NE(Pixel(left + c.inset, top + 20), fill);
        EXPECT_NE(Pixel(right - c.inset, bottom - 2), fill);
        EXPECT_NE(Pixel(left, top + 20), 0);
        EXPECT_NE(Pixel(right, bottom - 2), 0);
        // The fill is whole under the cursor's bar (only its line has a text).
        const std::vector<std::uint8_t> inside =
            Region(left + 1 + c.inset, top + 20, right - 1 - c.inset, bottom - 1 - c.inset);
        EXPECT_EQ(std::count(inside.begin(), inside.end(), fill), static_cast<long>(inside.size()));
    }
}

}  // namespace
