// The raster operations pixel by pixel, the font, images, clipping, colours
// and the adapters.
#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless.h"

using namespace platform;

namespace {

// Draws on an in-memory screen and compares the pixels read back with hand-computed sets, counts
// and sample points. Fill pattern, draw colour and line style are state that one call sets and
// later drawing calls use, so each check depends on the setters before it. The fixture starts a
// vga screen and clears it to 0 before each of its tests, which lets a count over the whole screen
// expose stray pixels. The adapter tests do without the fixture and choose their own screens.
// Expected letter shapes come from the system's console font, not from the drawing code under
// test.
constexpr FillPattern Solid{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
constexpr FillPattern Stripes{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
constexpr FillPattern Halftone{0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
constexpr FillPattern Empty{};

class PlatformRaster : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no test draws on a screen
        // that did not start.
        ASSERT_TRUE(headless::Start("vga"));
        SetFillPattern(Solid, 0);
        Bar(0, 0, GetMaxX(), GetMaxY());
    }
    // Pixels of colour c within a box.
    static std::set<std::pair<int, int>> PixelsOf(int c, int x1 = 0, int y1 = 0, int x2 = 639,
                                                  int y2 = 479) {
        // A set ignores drawing order and pixels painted twice, so a shape can be compared as a
        // whole with an expected set.
        std::set<std::pair<int, int>> out;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (GetPixel(x, y) == c) out.insert({x, y});
        return out;
    }
    // Reads the framebuffer directly over the whole screen, so it also catches pixels a test did
    // not think to look at. Each comparison adds 0 or 1.
    static int Count(int c) {
        int n = 0;
        for (std::uint8_t p : Screen().pixels) n += p == c;
        return n;
    }
};

TEST_F(PlatformRaster, BarIncludesBothCornersAndNothingBeyond) {
    SetFillPattern(Solid, 5);
    Bar(10, 20, 13, 22);
    // Both ends count: x 10 to 13 is 4 columns and y 20 to 22 is 3 rows.
    EXPECT_EQ(Count(5), 4 * 3);
    for (auto [x, y] : {std::pair{10, 20}, {13, 20}, {10, 22}, {13, 22}})
        EXPECT_EQ(GetPixel(x, y), 5);
    for (auto [x, y] : {std::pair{9, 20}, {14, 22}, {10, 19}, {13, 23}})
        EXPECT_EQ(GetPixel(x, y), 0);
    // Corners in the other order make the same bar.
    SetFillPattern(Solid, 6);
    Bar(13, 22, 10, 20);
    EXPECT_EQ(Count(6), 12);
    // A single pixel.
    Bar(100, 100, 100, 100);
    EXPECT_EQ(GetPixel(100, 100), 6);
}

TEST_F(PlatformRaster, FillPatternsAreAlignedToTheScreen) {
    // The layer of colour 1 shows that clear pattern bits are painted as 0. If they were skipped,
    // odd columns would still read 1 below.
    SetFillPattern(Solid, 1);
    Bar(0, 0, 40, 40);
    SetFillPattern(Stripes, 14);
    // Starting at the odd column 3 tells screen alignment from alignment to the bar: 0xAA has bit
    // 7 set, which is x mod 8 == 0, so colour 14 must fall on even screen columns.
    Bar(3, 5, 20, 12);
    for (int y = 5; y <= 12; ++y)
        for (int x = 3; x <= 20; ++x)
            EXPECT_EQ(GetPixel(x, y), x % 2 == 0 ? 14 : 0) << x << "," << y;
    SetFillPattern(Halftone, 9);
    Bar(1, 1, 17, 17);
    for (int y = 1; y <= 17; ++y)
        for (int x = 1; x <= 17; ++x) EXPECT_EQ(GetPixel(x, y), (x + y) % 2 == 0 ? 9 : 0);
    // An irregular pattern: bit 7 of byte y mod 8 is the pixel at x mod 8 == 0.
    SetFillPattern({0x80, 0x01, 0, 0, 0, 0, 0, 0xC0}, 2);
    // Byte 0 (0x80) lights x = 8 and 16 on row 8, byte 1 (0x01) lights x = 15 on row 9, and byte 7
    // (0xC0) lights x = 8 and 9 on row 15.
    Bar(8, 8, 23, 15);
    EXPECT_EQ(GetPixel(8, 8), 2);
    EXPECT_EQ(GetPixel(16, 8), 2);
    EXPECT_EQ(GetPixel(9, 8), 0);
    EXPECT_EQ(GetPixel(15, 9), 2);
    EXPECT_EQ(GetPixel(14, 9), 0);
    EXPECT_EQ(GetPixel(8, 15), 2);
    EXPECT_EQ(GetPixel(9, 15), 2);
    EXPECT_EQ(GetPixel(10, 15), 0);
    // Colour 0 clears whatever the pattern.
    SetFillPattern(Stripes, 0);
    // Covers every bar drawn so far in this test, so the whole screen must be back to 0.
    Bar(0, 0, 40, 40);
    EXPECT_EQ(Count(0), 640 * 480);
    SetFillPattern(Empty, 12);
    Bar(0, 0, 10, 10);
    EXPECT_EQ(Count(12), 0);
}

TEST_F(PlatformRaster, ThinRectangleIsTheOutlineOnly) {
    SetColor(15);
    SetLineStyle(SolidLn, 0, NormWidth);
    Rectangle(10, 10, 20, 15);
    // The four corners are inserted twice, but the set keeps each once: 22 + 12 - 4 = 30 pixels.
    std::set<std::pair<int, int>> expected;
    for (int x = 10; x <= 20; ++x) expected.insert({x, 10}), expected.insert({x, 15});
    for (int y = 10; y <= 15; ++y) expected.insert({10, y}), expected.insert({20, y});
    EXPECT_EQ(PixelsOf(15), expected);
}

TEST_F(PlatformRaster, ThickRectangleIsCentredOnTheOutline) {
    SetColor(12);
    SetLineStyle(SolidLn, 0, ThickWidth);
    Rectangle(10, 10, 30, 25);
    std::set<std::pair<int, int>> expected;
    for (int y = 9; y <= 26; ++y)
        for (int x = 9; x <= 31; ++x) {
            // A thick line is three pixels wide, one to each side of the nominal line: the left
            // edge at 10 covers 9 to 11 and the bottom edge at 25 covers 24 to 26. The loops
            // already stop at the outer edge, so only the inner one is tested here.
            const bool band = x <= 11 || x >= 29 || y <= 11 || y >= 24;
            if (band) expected.insert({x, y});
        }
    EXPECT_EQ(PixelsOf(12), expected);
    // Back to thin lines.
    SetLineStyle(SolidLn, 0, NormWidth);
    SetColor(3);
    Rectangle(100, 100, 102, 102);
    // A 3 by 3 outline without its centre. A line style still thick would paint far more.
    EXPECT_EQ(Count(3), 8);
}

TEST_F(PlatformRaster, EllipseArcRunsCounterClockwiseFromStartToEnd) {
    SetColor(14);
    // A quarter from 0 (right) to 90 (up).
    Ellipse(100, 100, 0, 90, 30, 20);
    EXPECT_EQ(GetPixel(130, 100), 14);
    EXPECT_EQ(GetPixel(100, 80), 14);
    EXPECT_EQ(GetPixel(70, 100), 0);
    EXPECT_EQ(GetPixel(100, 120), 0);
    for (auto [x, y] : PixelsOf(14)) {
        EXPECT_GE(x, 100);
        EXPECT_LE(y, 100);
    }
    // 160 to 20 passes through 270: the lower part.
    SetColor(10);
    Ellipse(300, 200, 160, 20, 40, 30);
    EXPECT_EQ(GetPixel(300, 230), 10);  // 270
    EXPECT_EQ(GetPixel(300, 170), 0);   // 90 is not on it
    const double r160 = 160 * M_PI / 180, r20 = 20 * M_PI / 180;
    // The arc's ends must be painted too: 160 degrees gives x = 300 - 38 = 262 and y = 200 - 10 =
    // 190, and 20 degrees gives (338, 190).
    EXPECT_EQ(GetPixel(300 + int(std::lround(40 * std::cos(r160))),
                       200 - int(std::lround(30 * std::sin(r160)))),
              10);
    EXPECT_EQ(GetPixel(300 + int(std::lround(40 * std::cos(r20))),
                       200 - int(std::lround(30 * std::sin(r20)))),
              10);
    // The ends lie 30 * sin(20°), about 10.3, above the centre. The limit of 11 leaves room for
    // rounding, while the upper part of the ellipse would break it.
    for (auto [x, y] : PixelsOf(10)) EXPECT_GE(y, 200 - 11) << x << "," << y;
}

TEST_F(PlatformRaster, CircleIsClosedAndSymmetric) {
    SetColor(9);
    Circle(50, 60, 10);
    const auto pixels = PixelsOf(9);
    for (auto [x, y] : {std::pair{60, 60}, {40, 60}, {50, 50}, {50, 70}})
        EXPECT_TRUE(pixels.count({x, y}));
    EXPECT_EQ(GetPixel(50, 60), 0);
    for (auto [x, y] : pixels) {
        // Mirroring about the centre (50, 60) maps x to 100 - x and y to 120 - y.
        EXPECT_TRUE(pixels.count({100 - x, y}));
        EXPECT_TRUE(pixels.count({x, 120 - y}));
        const double d = std::hypot(x - 50, y - 60);
        EXPECT_NEAR(d, 10, 0.8);
    }
    // Closed: a flood inside stays inside.
    SetFillPattern(Solid, 4);
    FloodFill(50, 60, 9);
    EXPECT_EQ(GetPixel(0, 0), 0);
    EXPECT_EQ(GetPixel(50, 60), 4);
}

TEST_F(PlatformRaster, FloodFillStopsAtTheBorderAndPaintsThePattern) {
    SetColor(12);
    Rectangle(20, 20, 40, 30);
    SetColor(7);
    Rectangle(0, 0, 10, 10);  // another colour is no border
    SetFillPattern(Halftone, 3);
    FloodFill(25, 25, 12);
    for (int y = 21; y <= 29; ++y)
        for (int x = 21; x <= 39; ++x) EXPECT_EQ(GetPixel(x, y), (x + y) % 2 == 0 ? 3 : 0);
    // The border is intact: two rows of 21 pixels and two columns of 9 between them, 60 in all.
    EXPECT_EQ(PixelsOf(12).size(), 2u * 21 + 2u * 9);
    EXPECT_EQ(GetPixel(19, 25), 0);
    EXPECT_EQ(GetPixel(45, 25), 0);
    EXPECT_EQ(Count(7), 40);
}

TEST_F(PlatformRaster, FloodFillEndsWhenThePatternWritesTheBorderColour) {
    SetColor(2);
    Rectangle(50, 50, 60, 60);
    SetFillPattern(Solid, 2);
    FloodFill(55, 55, 2);
    // The 9 by 9 inside plus the 40 outline pixels. Each painted pixel now looks like border, and
    // the fill must still reach the whole inside.
    EXPECT_EQ(Count(2), 11 * 11);
    // From a border pixel nothing happens.
    SetFillPattern(Solid, 5);
    FloodFill(50, 55, 2);
    EXPECT_EQ(Count(5), 0);
    // Outside the screen nothing happens.
    FloodFill(-1, 5, 2);
    FloodFill(640, 5, 2);
    EXPECT_EQ(Count(5), 0);
    // No border anywhere: the whole screen except the square.
    FloodFill(0, 0, 2);
    // The square's 121 pixels all have colour 2, the border colour, so the fill goes round them.
    EXPECT_EQ(Count(5), 640 * 480 - 121);
}

TEST_F(PlatformRaster, FloodFillIsFourConnected) {
    // A diagonal line of single pixels lets no fill through.
    SetColor(6);
    Rectangle(99, 99, 121, 121);
    // The diagonal x + y = 220 joins two corners of the frame's inside. Its pixels touch only at
    // their corners, so a fill that also stepped diagonally would slip through.
    for (int i = 0; i <= 20; ++i) PutPixel(100 + i, 120 - i, 6);
    SetFillPattern(Solid, 1);
    FloodFill(101, 101, 6);  // above the diagonal
    EXPECT_EQ(GetPixel(101, 101), 1);
    // (110, 109) and (111, 110) are diagonal neighbours on either side of the line, just where an
    // eight-connected fill would cross.
    EXPECT_EQ(GetPixel(110, 109), 1);
    EXPECT_EQ(GetPixel(111, 110), 0);  // below it
    EXPECT_EQ(GetPixel(120, 120), 0);
}

// The glyph of a code page 850 code, read from the console font itself.
std::array<std::uint8_t, 8> FontGlyph(int code) {
    std::array<std::uint8_t, 8> glyph{};
    gzFile f = gzopen("/usr/share/consolefonts/cp850-8x8.psf.gz", "rb");
    // ASSERT macros need a function returning void, so a failed open is recorded here and the
    // blank glyph returned by hand.
    EXPECT_NE(f, nullptr);
    if (!f) return glyph;
    // A header of 4 bytes, then 256 glyphs of 8 rows, one byte each. Code 0x82 (130) starts at 4 +
    // 130 * 8 = 1044.
    std::vector<std::uint8_t> data(4 + 256 * 8);
    EXPECT_EQ(gzread(f, data.data(), static_cast<unsigned>(data.size())),
              static_cast<int>(data.size()));
    gzclose(f);
    for (int r = 0; r < 8; ++r) glyph[r] = data[4 + code * 8 + r];
    return glyph;
}

// Checks all 64 pixels of a cell: set bits, leftmost first, must have the text colour, and clear
// bits must still show what was there before.
void ExpectGlyphAt(int x, int y, int code, int colour, int background) {
    const auto glyph = FontGlyph(code);
    int on = 0;
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
            const bool bit = (glyph[r] >> (7 - c)) & 1;
            on += bit;
            EXPECT_EQ(GetPixel(x + c, y + r), bit ? colour : background)
                << "code " << code << " at " << c << "," << r;
        }
    // A blank glyph, such as FontGlyph returns when the font cannot be opened, would match an
    // empty cell and prove nothing.
    EXPECT_GT(on, 0) << "glyph " << code << " is blank";
}

TEST_F(PlatformRaster, TextPaintsOnlyTheGlyphsPixels) {
    SetFillPattern(Solid, 1);
    Bar(0, 0, 100, 30);
    SetColor(14);
    OutTextXY(10, 5, "Aé°?");
    ExpectGlyphAt(10, 5, 'A', 14, 1);
    ExpectGlyphAt(18, 5, 0x82, 14, 1);  // é
    ExpectGlyphAt(26, 5, 0xF8, 14, 1);  // °
    ExpectGlyphAt(34, 5, '?', 14, 1);
    // Four characters end at x = 10 + 4 * 8 - 1 = 41. é and ° take two bytes each in UTF-8, so
    // advancing by bytes would overshoot.
    EXPECT_EQ(GetPixel(42, 5), 1);
    ASSERT_EQ(TextLog().size(), 1u);
    EXPECT_EQ(TextLog()[0].text, "Aé°?");
    EXPECT_EQ(TextLog()[0].x, 10);
    EXPECT_EQ(TextLog()[0].y, 5);
    EXPECT_EQ(TextLog()[0].colour, 14);
}

TEST_F(PlatformRaster, TextMapsTheGamesAccentsAndMarksUnknownCharacters) {
    // The last three have no place in the code page or, like the lone byte 0xFF, can never occur
    // in valid UTF-8.
    const std::pair<const char*, int> table[] = {
        {"é", 0x82}, {"è", 0x8A}, {"à", 0x85}, {"ù", 0x97}, {"ç", 0x87}, {"ê", 0x88},   {"â", 0x83},
        {"ô", 0x93}, {"î", 0x8C}, {"É", 0x90}, {"°", 0xF8}, {"€", '?'},  {"\xff", '?'}, {"中", '?'},
    };
    int x = 0;
    SetColor(15);
    for (auto [text, code] : table) {
        OutTextXY(x, 100, text);
        ExpectGlyphAt(x, 100, code, 15, 0);
        x += 16;
    }
}

// The Dutch IJ and ij, which the code page lacks, are one letter each: one
// cell wide, the text they were read from again, and a glyph of their own,
// neither the '?' of an unknown letter nor the code page's picture of the
// code they take.
TEST_F(PlatformRaster, TheDutchIjIsOneLetterOfItsOwn) {
    EXPECT_EQ(TextWidth("PĲLTJES"), 7 * 8);
    EXPECT_EQ(TextWidth("partĳ"), 5 * 8);
    // Collects the drawn shapes. Two equal ones would leave a single entry.
    std::set<std::array<std::uint8_t, 8>> drawn;
    for (const char* letter : {"Ĳ", "ĳ"}) {
        const std::vector<std::uint8_t> codes = detail::Utf8ToCodePage(letter);
        ASSERT_EQ(codes.size(), 1u) << letter;
        EXPECT_NE(codes[0], '?') << letter;
        EXPECT_EQ(detail::CodePageToUtf8(codes[0]), letter);
        SetFillPattern(Solid, 1);
        // Wipes the previous letter, so that the rows read back hold only the current one.
        Bar(0, 0, 20, 10);
        SetColor(14);
        OutTextXY(4, 1, letter);
        std::array<std::uint8_t, 8> rows{};
        // Rebuilds the cell as bytes with the leftmost pixel in bit 7, the layout FontGlyph
        // returns, so the two compare directly.
        for (int r = 0; r < 8; ++r)
            for (int k = 0; k < 8; ++k)
                if (GetPixel(4 + k, 1 + r) == 14) rows[r] |= static_cast<std::uint8_t>(0x80 >> k);
        EXPECT_EQ(GetPixel(12, 1), 1) << letter << " runs past its cell";
        EXPECT_NE(rows, (std::array<std::uint8_t, 8>{})) << letter << " is blank";
        EXPECT_NE(rows, FontGlyph('?')) << letter;
        EXPECT_NE(rows, FontGlyph(codes[0])) << letter;
        drawn.insert(rows);
    }
    EXPECT_EQ(drawn.size(), 2u) << "IJ and ij drawn alike";
}

TEST_F(PlatformRaster, GetImageThenPutImageRestoresTheRegion) {
    // 23 and 17 share no factor, so the 200 steps hit 200 different pixels, all inside the region
    // saved below. For i = 25 that is (32, 45) in colour 9.
    for (int i = 0; i < 200; ++i) PutPixel(30 + i % 23, 40 + (i * 7) % 17, i % 16);
    SetColor(11);
    Circle(40, 48, 6);
    Image saved;
    GetImage(30, 40, 52, 56, saved);
    EXPECT_EQ(saved.size(), ImageSize(30, 40, 52, 56));
    std::vector<int> before;
    // The box is one pixel larger than the image on each side, so a restore that spills over its
    // edge is noticed as well.
    for (int y = 39; y <= 57; ++y)
        for (int x = 29; x <= 53; ++x) before.push_back(GetPixel(x, y));
    SetFillPattern(Halftone, 13);
    Bar(30, 40, 52, 56);
    PutImage(30, 40, saved, 0);
    std::vector<int> after;
    for (int y = 39; y <= 57; ++y)
        for (int x = 29; x <= 53; ++x) after.push_back(GetPixel(x, y));
    EXPECT_EQ(before, after);
    // Put elsewhere, it is the same picture.
    PutImage(300, 300, saved, 0);
    for (int y = 0; y <= 16; ++y)
        for (int x = 0; x <= 22; ++x)
            EXPECT_EQ(GetPixel(300 + x, 300 + y), GetPixel(30 + x, 40 + y));
}

TEST_F(PlatformRaster, NothingIsWrittenOutsideTheScreen) {
    // The sanitizer build turns any stray write here into a failure.
    SetColor(15);
    SetFillPattern(Solid, 15);
    SetLineStyle(SolidLn, 0, ThickWidth);
    Bar(-1000, -1000, -1, 5000);
    Bar(640, 0, 30000, 479);
    EXPECT_EQ(Count(15), 0);
    // Even three pixels wide, this frame stays off the screen: its nearest columns are -4 and 643.
    Rectangle(-5, -5, 644, 484);
    // The thick frame just outside the screen shows its inner line only.
    Rectangle(-1, -1, 640, 480);
    // The left line covers x = -2 to 0 and the right one 639 to 641, so just columns 0 and 639
    // show.
    EXPECT_EQ(GetPixel(0, 240), 15);
    EXPECT_EQ(GetPixel(1, 240), 0);
    EXPECT_EQ(GetPixel(639, 0), 15);
    Rectangle(-30000, -30000, 30000, 30000);
    Circle(0, 0, 50);
    Circle(639, 479, 30000);
    Ellipse(-10, 300, 0, 360, 100, 600);
    OutTextXY(-4, -4, "AB");
    OutTextXY(636, 476, "AB");
    OutTextXY(-30000, 30000, "AB");
    PutPixel(-1, 0, 15);
    PutPixel(640, 0, 15);
    PutPixel(0, 480, 15);
    // Reading outside the screen gives 0, although the pixels nearest the edge are painted.
    EXPECT_EQ(GetPixel(-1, 0), 0);
    EXPECT_EQ(GetPixel(640, 479), 0);
    Image image;
    // The box runs past the right and bottom edges, so reading has to be clipped as well as
    // writing.
    GetImage(620, 460, 700, 500, image);
    PutImage(600, 470, image, 0);
    PutImage(-50, -50, image, 0);
    Image bogus{200, 0, 200, 0, 1, 2, 3};  // claims more pixels than it holds
    PutImage(10, 10, bogus, 0);
    SetFillPattern(Solid, 3);
    FloodFill(320, 240, 15);
    EXPECT_EQ(GetPixel(-1, 0), 0);
    EXPECT_GT(Count(15), 0);
}

// What one adapter must report. The colour count is a power of two, so colours - 1 serves as a bit
// mask, and the cell sizes are the results of the two layout divisions in the test.
struct AdapterCase {
    const char* name;
    int driver, mode, maxX, maxY, colours, cellWidth, cellHeight;
};

TEST(PlatformAdapters, ReportTheirDriverModeResolutionAndLayoutUnits) {
    const AdapterCase cases[] = {
        {"vga", VGA, 2, 639, 479, 16, 44, 41},     {"ega", EGA, 1, 639, 349, 16, 44, 30},
        {"ega64", EGA64, 1, 639, 349, 16, 44, 30}, {"herc", HercMono, 0, 719, 347, 2, 51, 30},
        {"cga", CGA, 4, 319, 199, 4, 18, 17},      {"mcga", MCGA, 5, 639, 479, 2, 44, 41},
    };
    for (const AdapterCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(headless::Start(c.name));
        // Detect leaves the choice to InitGraph, which writes the driver it picked back into the
        // variable.
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), GrOk);
        EXPECT_EQ(driver, c.driver);
        DetectGraph(driver, mode);
        EXPECT_EQ(driver, c.driver);
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(GetMaxX(), c.maxX);
        EXPECT_EQ(GetMaxY(), c.maxY);
        int maxX = GetMaxX(), maxY = GetMaxY();
        if (driver == CGA) {
            // Start-up's limits for this screen; drawing at them is clipped.
            SetGraphMode(2);
            maxX = 320;
            maxY = 200;
            EXPECT_EQ(GetMaxX(), 319);
            SetFillPattern(Solid, 1);
            Bar(0, 0, maxX, maxY);
            EXPECT_EQ(GetPixel(319, 199), 1);
        }
        // Integer division drops the rest: vga gives 539 / 12 = 44 and 4790 / 115 = 41, cga with
        // its limits of 320 and 200 gives 18 and 17.
        EXPECT_EQ((maxX - 100) / 12, c.cellWidth);
        EXPECT_EQ((maxY * 10) / 115, c.cellHeight);
        // Colours beyond the screen's are cut to its bits.
        SetColor(15);
        EXPECT_EQ(GetColor(), c.colours - 1);
        PutPixel(0, 0, 14);
        // 14 is 1110 in binary: it stays 14 with 16 colours, becomes 2 with 4 and 0 with 2.
        EXPECT_EQ(GetPixel(0, 0), 14 & (c.colours - 1));
    }
    EXPECT_FALSE(SelectAdapter("svga"));
    EXPECT_FALSE(headless::Start("svga"));
    // Adapter names are accepted in capitals too.
    EXPECT_TRUE(SelectAdapter("EGA"));
}

TEST(PlatformAdapters, PalettesAreTheStandardOnes) {
    ASSERT_TRUE(headless::Start("vga"));
    const auto& vga = Screen().palette;
    // Brown is the exception in the 16-colour palette: its green is 0x55, where the regular scheme
    // would give a dark yellow with 0xAA.
    EXPECT_EQ(vga[6].r, 0xAA);
    EXPECT_EQ(vga[6].g, 0x55);
    EXPECT_EQ(vga[6].b, 0x00);
    EXPECT_EQ(vga[9].b, 0xFF);
    EXPECT_EQ(vga[14].r + vga[14].g + vga[14].b, 0xFF + 0xFF + 0x55);
    ASSERT_TRUE(headless::Start("cga"));
    const auto& cga = Screen().palette;
    EXPECT_EQ(cga[1].g, 0xAA);  // green
    EXPECT_EQ(cga[1].r, 0x00);
    EXPECT_EQ(cga[2].r, 0xAA);  // red
    EXPECT_EQ(cga[2].g, 0x00);
    EXPECT_EQ(cga[3].g, 0x55);  // brown
    ASSERT_TRUE(headless::Start("herc"));
    EXPECT_EQ(Screen().palette[1].r, 0xFF);
    EXPECT_EQ(Screen().palette[1].b, 0xFF);
}

TEST(PlatformAdapters, AnUnknownAdapterInTheEnvironmentFailsWithItsName) {
    // Sets the backend directly, because headless::Start would name an adapter itself.
    UseBackend(Backend::Headless);
    ASSERT_TRUE(SelectAdapter(""));
    setenv("ORVANDE_ADAPTER", "plasma", 1);
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    // Removed before the checks, so the bad name cannot reach a later InitGraph in this process.
    unsetenv("ORVANDE_ADAPTER");
    EXPECT_NE(GraphResult(), GrOk);
    EXPECT_NE(GraphErrorText().find("plasma"), std::string::npos) << GraphErrorText();
    setenv("ORVANDE_ADAPTER", "herc", 1);
    // A failed start must not stick: the next call with a valid name succeeds and resets the
    // result.
    InitGraph(driver, mode, "");
    unsetenv("ORVANDE_ADAPTER");
    EXPECT_EQ(GraphResult(), GrOk);
    EXPECT_EQ(driver, HercMono);
    EXPECT_EQ(GetMaxX(), 719);
}

}  // namespace
