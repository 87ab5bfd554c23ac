// Colours and pens, the pieces and the board, the side panel and the move
// list, the title screen and the pointer, checked on the pixels and texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "display/layout.h"
#include "display_support.h"
#include "engine/settings.h"
#include "game/main_loop.h"
#include "game/move_entry.h"
#include "game/panels.h"
#include "game/session.h"
#include "platform/headless.h"
#include "platform/pointer.h"
#include "platform/random.h"

using namespace display_test;
using display::PaintSquare;
using display::ShowSquare;

namespace {

// Counts the pixels of each colour in a rectangle.
std::set<int> ColoursIn(int x1, int y1, int x2, int y2) {
    std::set<int> colours;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) colours.insert(Pixel(x, y));
    return colours;
}

// A test with a session of its own, new for each test; its screens opened
// as start-up opens them, the match as a new game starts it.
class Screen : public ::testing::Test {
  protected:
    void Open(std::string_view adapter) { OpenScreen(adapter, *session); }
    void BeginDefaultGame() { display_test::BeginDefaultGame(*session); }

    std::unique_ptr<game::Session> session = std::make_unique<game::Session>();
    game::Match& match = session->match;
};

using SchemeColours = Screen;
using BoardBackground = Screen;
using Pieces = Screen;
using SquareNumbers = Screen;
using Title = Screen;
using Mouse = Screen;

// ---------------------------------------------------------------- schemes

TEST_F(SchemeColours, EachSchemeSetsItsThreeColours) {
    struct Case {
        std::int16_t scheme;
        int outline, starter, frame;
    };
    for (Case c : {Case{0, 0, 1, 1}, Case{1, 2, 14, 15}, Case{2, 12, 14, 15}, Case{4, 2, 1, 1},
                   Case{3, 0, 1, 1}, Case{5, 0, 1, 1}}) {
        display::SetSchemeColours(c.scheme);
        EXPECT_EQ(display::Drawing.OutlineColour, c.outline) << "scheme " << c.scheme;
        EXPECT_EQ(display::Drawing.StarterColour, c.starter) << "scheme " << c.scheme;
        EXPECT_EQ(display::Drawing.FrameColour, c.frame) << "scheme " << c.scheme;
    }
    // A scheme with no row leaves the colours as they are.
    display::SetSchemeColours(2);
    display::SetSchemeColours(9);
    EXPECT_EQ(display::Drawing.OutlineColour, 12);
}

TEST_F(SchemeColours, PensGiveTheirRoleColourInEveryScheme) {
    Open("vga");  // sixteen colours: what SetColor keeps is the index itself
    struct Case {
        std::int16_t scheme;
        int frame, outline, empty, blink, starter;
    };
    for (Case c : {Case{0, 0, 1, 0, 1, 1}, Case{1, 3, 2, 1, 3, 14}, Case{2, 15, 12, 10, 13, 14},
                   Case{4, 0, 2, 1, 2, 1}, Case{5, 0, 1, 0, 1, 1}, Case{3, 0, 1, 0, 1, 1}}) {
        display::SetSchemeColours(c.scheme);
        const int expected[6] = {c.frame, c.outline, c.empty, c.blink, -1, c.starter};
        for (std::uint8_t role : {0, 1, 2, 3, 5}) {
            platform::SetColor(7);
            display::SelectPen(role, 0, c.scheme);
            EXPECT_EQ(platform::GetColor(), expected[role])
                << "scheme " << c.scheme << " role " << int(role);
        }
        // Role 4 is no pen: the colour stays.
        platform::SetColor(7);
        display::SelectPen(4, 0, c.scheme);
        EXPECT_EQ(platform::GetColor(), 7);
    }
}

TEST_F(SchemeColours, PenThicknessSetsTheLineWidth) {
    Open("vga");
    ClearScreen();
    display::SelectPen(display::FramePen, 1, 2);
    platform::Rectangle(20, 20, 60, 60);
    EXPECT_EQ(Pixel(19, 40), 15);
    EXPECT_EQ(Pixel(21, 40), 15);
    EXPECT_EQ(Pixel(22, 40), 0);
    // Any thickness but 0 and 1 leaves the line style alone.
    display::SelectPen(display::FramePen, 7, 2);
    platform::Rectangle(100, 20, 140, 60);
    EXPECT_EQ(Pixel(101, 40), 15);
    display::SelectPen(display::FramePen, 0, 2);
    platform::Rectangle(200, 20, 240, 60);
    EXPECT_EQ(Pixel(199, 40), 0);
    EXPECT_EQ(Pixel(200, 40), 15);
    EXPECT_EQ(Pixel(201, 40), 0);
}

TEST_F(BoardBackground, OutlinesTheBoardAndFloodsItWithTheLightColour) {
    struct Case {
        const char* adapter;
        int outline;
    };
    for (Case c : {Case{"vga", 12}, Case{"ega", 2}, Case{"herc", 1}, Case{"cga", 2}}) {
        Open(c.adapter);
        ClearScreen();
        const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
        display::DrawBoardBackground();
        const int light = 3 & (display::ColourCount(display::Layout.GraphMode) - 1);
        EXPECT_EQ(Pixel(0, 0), c.outline) << c.adapter;
        EXPECT_EQ(Pixel(10 * W, 10 * H), c.outline) << c.adapter;
        EXPECT_EQ(Pixel(5 * W, 10 * H), c.outline) << c.adapter;
        EXPECT_EQ(ColoursIn(1, 1, 10 * W - 1, 10 * H - 1), std::set<int>{light}) << c.adapter;
        EXPECT_EQ(Pixel(10 * W + 1, 5 * H), 0) << c.adapter << ": the flood stays inside";
    }
}

TEST_F(BoardBackground, CoversWhatTheLastGameLeftOnTheBoard) {
    Open("herc");
    MakeSquareImages();
    ClearScreen();
    BeginDefaultGame();
    DrawEmptyBoard();
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    // Light squares white, dark squares black inside their white frames.
    EXPECT_EQ(ColoursIn(1, 1, W - 1, H - 1), std::set<int>{1});
    EXPECT_EQ(ColoursIn(W + 1, 1, 2 * W - 1, H - 1), std::set<int>{0});
}

// ------------------------------------------------------------ the pieces

class VgaSquares : public Screen {
  protected:
    void SetUp() override {
        Open("vga");
        ClearScreen();
    }
};

TEST_F(VgaSquares, ManFaceHasItsRadiiAndCentre) {
    // Row 2, column 3: corner (132, 82). Face 14 x 10 about (155, 99).
    PaintSquare("1", 2, 3);
    const Corner c = SquareCorner(2, 3);
    const int cx = c.x + 23, cy = c.y + 17;
    EXPECT_EQ(Pixel(cx + 14, cy), 12);
    EXPECT_EQ(Pixel(cx - 14, cy), 12);
    EXPECT_EQ(Pixel(cx, cy - 10), 12);
    EXPECT_EQ(Pixel(cx + 15, cy), 0);
    EXPECT_EQ(Pixel(cx - 15, cy), 0);
    EXPECT_EQ(Pixel(cx, cy - 11), 0);
    // The inner ring (8 x 5) is filled red, the ring round it left black.
    EXPECT_EQ(Pixel(cx + 8, cy), 12);
    EXPECT_EQ(Pixel(cx + 6, cy), 4);
    EXPECT_EQ(Pixel(cx - 6, cy), 4);
    EXPECT_EQ(Pixel(cx + 11, cy), 0);
    // The rim 7 below the face, and the band between them shaded magenta.
    EXPECT_EQ(Pixel(cx, cy + 7 + 10), 12);
    EXPECT_EQ(ColoursIn(cx - 2, cy + 12, cx + 2, cy + 13), (std::set<int>{0, 5}));
    // The "+" mark in the outline colour.
    bool plus = false;
    for (const auto& t : Texts())
        if (t.text == "+" && t.x == c.x + 19 && t.y == c.y + 14 && t.colour == 12) plus = true;
    EXPECT_TRUE(plus);
    // The thin frame in the frame colour, and the drawing state left.
    EXPECT_EQ(Pixel(c.x, c.y + 20), 15);
    EXPECT_EQ(Pixel(c.x + 44, c.y + 20), 15);
    EXPECT_EQ(Pixel(c.x + 20, c.y + 41), 15);
    EXPECT_EQ(platform::GetColor(), 15);
}

TEST_F(VgaSquares, StarterPiecesAreDrawnAndFilledInTheStarterColour) {
    PaintSquare("2", 0, 1);
    const Corner c = SquareCorner(0, 1);
    const int cx = c.x + 23, cy = c.y + 17;
    EXPECT_EQ(Pixel(cx + 14, cy), 14);
    EXPECT_EQ(Pixel(cx, cy), 14);
    EXPECT_EQ(Pixel(cx + 11, cy), 0);
    EXPECT_EQ(ColoursIn(cx - 2, cy + 12, cx + 2, cy + 13), (std::set<int>{0, 14}));
    // Nothing leaks out of the square.
    EXPECT_EQ(ColoursIn(0, 0, c.x - 1, 41), std::set<int>{0});
    EXPECT_EQ(ColoursIn(c.x + 45, 0, 200, 41), std::set<int>{0});
    bool mark = false;
    for (const auto& t : Texts()) mark = mark || t.text == "+";
    EXPECT_FALSE(mark) << "the starter's pieces have no mark";
}

TEST_F(VgaSquares, KingsAreTwoDiscsStacked) {
    PaintSquare("3", 4, 1);
    Corner c = SquareCorner(4, 1);
    int cx = c.x + 23, b = c.y + 479 / 25;
    EXPECT_EQ(Pixel(cx, b - 7 - 10), 12);  // the face one layer up
    EXPECT_EQ(Pixel(cx, b + 10), 12);      // first rim
    EXPECT_EQ(Pixel(cx, b + 7 + 10), 12);  // second rim
    EXPECT_EQ(Pixel(cx + 5, b - 7), 4);    // inner ring filled
    EXPECT_EQ(Pixel(cx, b + 13), 4);       // the lower band solid
    EXPECT_EQ(ColoursIn(cx - 2, b + 4, cx + 2, b + 5), (std::set<int>{0, 5}));  // upper band shaded
    PaintSquare("4", 4, 3);
    c = SquareCorner(4, 3);
    cx = c.x + 23;
    b = c.y + 479 / 27;
    EXPECT_EQ(Pixel(cx - 14, b - 7), 14);
    EXPECT_EQ(Pixel(cx, b + 7 + 10), 14);
    EXPECT_EQ(Pixel(cx, b + 13), 14);
    EXPECT_EQ(ColoursIn(cx - 2, b + 4, cx + 2, b + 5), (std::set<int>{0, 14}));
}

TEST_F(VgaSquares, EmptySquareIsBlackInsideItsFrame) {
    platform::SetFillPattern(display::SolidPattern, 9);
    platform::Bar(0, 0, 200, 100);
    PaintSquare("0", 1, 2);
    const Corner c = SquareCorner(1, 2);
    EXPECT_EQ(ColoursIn(c.x + 1, c.y + 1, c.x + 43, c.y + 40), std::set<int>{0});
    EXPECT_EQ(ColoursIn(c.x, c.y, c.x + 44, c.y), std::set<int>{15});
    EXPECT_EQ(Pixel(c.x - 1, c.y + 10), 9);
}

TEST_F(Pieces, InSchemesOneAndFourAManIsUnshadedAndAKingShaded) {
    for (const char* adapter : {"ega", "cga"}) {
        Open(adapter);
        ClearScreen();
        const int H = display::Layout.CellHeight, maxX = display::Layout.ScreenMaxX,
                  maxY = display::Layout.ScreenMaxY;
        const int t = maxY / 60, u = maxY / 100;
        PaintSquare("1", 2, 1);
        PaintSquare("2", 2, 3);
        PaintSquare("3", 2, 5);
        const int y0 = 2 * H;
        for (int column : {1, 3}) {
            const int cx = column * display::Layout.CellWidth + maxX / 27, cy = y0 + maxY / 27;
            EXPECT_EQ(ColoursIn(cx - 1, cy + t + u, cx + 1, cy + t + u), std::set<int>{0})
                << adapter << " man in column " << column;
        }
        const int cx = 5 * display::Layout.CellWidth + maxX / 27, b = y0 + maxY / 25;
        EXPECT_GT(ColoursIn(cx - 2, b + u - 1, cx + 2, b + u).size(), 1u) << adapter << " king";
    }
}

// In every scheme the two sides, men and kings, never share a picture, and
// the starter's side is drawn in its own colour.
TEST_F(Pieces, TheFiveImagesDifferOnEveryAdapter) {
    for (const char* adapter : {"vga", "ega", "herc", "cga", "mcga"}) {
        Open(adapter);
        MakeSquareImages();
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b)
                EXPECT_NE(ImagePixels(display::Drawing.SquareImages[a]),
                          ImagePixels(display::Drawing.SquareImages[b]))
                    << adapter << " images " << a << " and " << b;
        // Inside the frame the second side's pieces show none of the
        // starter's colour, except on two colours, where the starter's are
        // filled and the other's hollow.
        if (display::ColourCount(display::Layout.GraphMode) > 2) {
            const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
            for (int code : {1, 3}) {
                const auto pixels = ImagePixels(display::Drawing.SquareImages[code]);
                int starterPixels = 0;
                for (int y = 1; y < H; ++y)
                    for (int x = 1; x < W; ++x)
                        starterPixels += pixels[static_cast<std::size_t>(y) * (W + 1) + x] ==
                                         display::Drawing.StarterColour;
                EXPECT_EQ(starterPixels, 0) << adapter << " code " << code;
            }
        } else {
            const auto count = [](int code) {
                const auto pixels = ImagePixels(display::Drawing.SquareImages[code]);
                return std::count(pixels.begin(), pixels.end(), 1);
            };
            EXPECT_GT(count(2), count(1) + 40) << adapter;
            EXPECT_GT(count(4), count(3) + 40) << adapter;
        }
    }
}

// ------------------------------------------------------- showing squares

class ShownSquares : public Screen {
  protected:
    void SetUp() override {
        Open("vga");
        MakeSquareImages();
        ClearScreen();
    }
};

TEST_F(ShownSquares, TheSquareImagesHoldTheFiveSampleSquares) {
    const unsigned expected = 4 + 45 * 42;
    EXPECT_EQ(display::Drawing.SquareImageSize, expected);
    for (const auto& image : display::Drawing.SquareImages) EXPECT_EQ(image.size(), expected);
    for (int code = 0; code < 5; ++code) {
        ClearScreen();
        const char text[2] = {static_cast<char>('0' + code), 0};
        PaintSquare(text, 3, 4);
        EXPECT_EQ(SquarePixels(3, 4), ImagePixels(display::Drawing.SquareImages[code])) << code;
    }
}

TEST_F(ShownSquares, TheStarterOwnsTheStarterColour) {
    struct Case {
        std::uint8_t computerStarts;
        char piece;
        int image;
    };
    for (Case c :
         {Case{1, '1', 1}, Case{1, '2', 2}, Case{1, '3', 3}, Case{1, '4', 4}, Case{0, '1', 2},
          Case{0, '2', 1}, Case{0, '3', 4}, Case{0, '4', 3}, Case{0, '0', 0}, Case{1, '0', 0}}) {
        match.Settings.ComputerStarts = c.computerStarts;
        ClearScreen();
        const char text[2] = {c.piece, 0};
        display::ShowSquare(text, 5, 2, session->View());
        EXPECT_EQ(SquarePixels(5, 2), ImagePixels(display::Drawing.SquareImages[c.image]))
            << "starts " << int(c.computerStarts) << " piece " << c.piece;
    }
}

TEST_F(ShownSquares, TheHalfTurnShowsSquareOneWhereFiftyStands) {
    match.Settings.ComputerAtBottom = true;
    display::ShowSquare("2", rules::RowOfSquare[1], rules::ColumnOfSquare[1], session->View());
    EXPECT_EQ(SquarePixels(9, 8), ImagePixels(display::Drawing.SquareImages[2]));
    EXPECT_EQ(ColoursIn(0, 0, 200, 41), std::set<int>{0});
    // The blink of square 1 flashes there too.
    display::ShowSquare("5", rules::RowOfSquare[1], rules::ColumnOfSquare[1], session->View());
    EXPECT_EQ(Pixel(8 * 44 + 3, 9 * 41 + 20), 13);
    EXPECT_EQ(ColoursIn(0, 0, 200, 41), std::set<int>{0});
}

TEST_F(ShownSquares, ABlinkRecoloursOnlyTheInnerFrameAndLastsFourHundredMs) {
    display::ShowSquare("2", 0, 1, session->View());
    const auto before = SquarePixels(0, 1);
    const platform::ClockTime start = platform::GetTime();
    display::ShowSquare("5", 0, 1, session->View());
    const platform::ClockTime end = platform::GetTime();
    const auto after = SquarePixels(0, 1);
    const auto hundredths = [](platform::ClockTime t) {
        return ((t.hour * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
    };
    EXPECT_EQ(hundredths(end) - hundredths(start), 40);
    ASSERT_EQ(before.size(), after.size());
    int changed = 0;
    for (int y = 0; y <= 41; ++y)
        for (int x = 0; x <= 44; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * 45 + x;
            // The ring three pixels wide, centred three pixels inside the edge.
            const bool ring =
                x >= 2 && x <= 42 && y >= 2 && y <= 39 && (x <= 4 || x >= 40 || y <= 4 || y >= 37);
            if (ring) {
                EXPECT_EQ(after[i], 13) << x << "," << y;
            } else {
                EXPECT_EQ(after[i], before[i]) << x << "," << y;
            }
            changed += after[i] != before[i];
        }
    EXPECT_GT(changed, 0);
    // Showing the square again restores it from its image.
    display::ShowSquare("2", 0, 1, session->View());
    EXPECT_EQ(SquarePixels(0, 1), before);
}

TEST_F(ShownSquares, ShowSquareLeavesTheDrawingStateAlone) {
    platform::SetColor(9);
    display::ShowSquare("3", 1, 0, session->View());
    EXPECT_EQ(platform::GetColor(), 9);
}

// --------------------------------------------------------------- the board

class VgaBoard : public Screen {
  protected:
    void SetUp() override {
        Open("vga");
        MakeSquareImages();
        ClearScreen();
        BeginDefaultGame();
    }
};

TEST_F(VgaBoard, LightSquaresAreColourThree) {
    for (int row = 0; row < 10; ++row)
        for (int column = (row + 1) % 2 == 1 ? 0 : 1; column < 10; column += 2) {
            ASSERT_EQ((row + column) % 2, 0);
            const Corner c = SquareCorner(row, column);
            EXPECT_EQ(ColoursIn(c.x + 2, c.y + 12, c.x + 42, c.y + 39), std::set<int>{3})
                << row << "," << column;
        }
}

TEST_F(VgaBoard, TheOpeningShowsTheComputerAtTheTopInTheStarterColour) {
    for (int s = 1; s <= 50; ++s) {
        const int image = s <= 20 ? 2 : s <= 30 ? 0 : 1;
        EXPECT_EQ(SquarePixels(rules::RowOfSquare[s], rules::ColumnOfSquare[s]),
                  ImagePixels(display::Drawing.SquareImages[image]))
            << "square " << s;
    }
}

TEST_F(VgaBoard, NumbersStandUnderTheLeftOfEachDarkSquare) {
    struct Case {
        std::uint8_t atBottom, inverted;
    };
    for (Case c : {Case{0, 1}, Case{0, 0}, Case{1, 0}, Case{1, 1}}) {
        match.Settings.ComputerAtBottom = c.atBottom;
        match.Settings.NumbersInverted = c.inverted;
        platform::ClearTextLog();
        platform::SetColor(15);
        display::RedrawBoard(session->View());
        for (int s = 1; s <= 50; ++s) {
            const int x = rules::ColumnOfSquare[s] * 44 + 6,
                      y = (rules::RowOfSquare[s] + 1) * 41 + 2;
            const int n = c.inverted ? 51 - s : s;
            EXPECT_TRUE(HasText(x, y, std::to_string(n))) << "square " << s;
        }
        // Whoever stands where square 1 is drawn is numbered as the person sees it.
        const int shownAt = c.atBottom ? 50 : 1;
        const int x = rules::ColumnOfSquare[shownAt] * 44 + 6;
        const int y = (rules::RowOfSquare[shownAt] + 1) * 41 + 2;
        bool found = false;
        for (const auto& t : Texts())
            if (t.x == x && t.y == y) found = t.text == std::to_string(match.ShownNumber(1));
        EXPECT_TRUE(found) << int(c.atBottom) << int(c.inverted);
    }
    // The digits are in the light square under the dark one: square 6 at
    // row 1, column 0, its number 6 at (6, 84) with the defaults' 45.
    const std::set<int> colours = ColoursIn(6, 84, 13, 91);
    EXPECT_TRUE(colours.count(3) && colours.size() == 2) << "digits over the light colour";
}

TEST_F(VgaBoard, RedrawBoardHonoursTheOrientationAndTheStarter) {
    match.Settings.ComputerAtBottom = true;
    match.Settings.ComputerStarts = false;
    platform::SetColor(15);
    display::RedrawBoard(session->View());
    // Square 1 (a computer man) is drawn where square 50 stands, as the
    // second side's man since the person starts.
    EXPECT_EQ(SquarePixels(9, 8), ImagePixels(display::Drawing.SquareImages[1]));
    EXPECT_EQ(SquarePixels(0, 1), ImagePixels(display::Drawing.SquareImages[2]));
    EXPECT_EQ(SquarePixels(4, 1), ImagePixels(display::Drawing.SquareImages[0]));
    EXPECT_TRUE(HasText(10 * 44 + 11, 410, "ORVAND"));
    EXPECT_TRUE(HasText(10 * 44 + 11, 0, "VOUS"));
}

TEST_F(VgaBoard, RedrawBoardKeepsItsFloodOnTheBoardWhateverPenIsLeft) {
    // The file chooser's callers leave the frame pen, colour 3 on EGA.
    Open("ega");
    MakeSquareImages();
    ClearScreen();
    BeginDefaultGame();
    display::SelectPen(display::FramePen, 0, display::Layout.GraphMode);
    platform::SetFillPattern(display::SolidPattern, 0);
    display::RedrawBoard(session->View());
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    EXPECT_EQ(ColoursIn(10 * W + 4, 15, display::Layout.ScreenMaxX - 2, 10 * H - 1),
              std::set<int>{0});
    EXPECT_EQ(ColoursIn(0, 10 * H + 12, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY),
              std::set<int>{0});
    // The numbers still show on the light squares.
    EXPECT_GT(ColoursIn(6, H + 2, 13, H + 9).size(), 1u);
}

TEST_F(SquareNumbers, CgaHasNoNumbersButTheLabels) {
    Open("cga");
    MakeSquareImages();
    ClearScreen();
    BeginDefaultGame();
    platform::ClearTextLog();
    display::RedrawBoard(session->View());
    std::set<std::string> texts;
    for (const auto& t : Texts()) texts.insert(t.text);
    EXPECT_EQ(texts, (std::set<std::string>{"ORVAND", "VOUS"}));
}

TEST_F(SquareNumbers, MonochromeNumbersShowOnWhiteAndOnBlack) {
    Open("herc");
    MakeSquareImages();
    ClearScreen();
    BeginDefaultGame();
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    // Square 6's number in the white light square below it, square 46's
    // under the board on black: both have pixels of both colours.
    EXPECT_EQ(ColoursIn(6, 2 * H + 2, 13, 2 * H + 9), (std::set<int>{0, 1}));
    EXPECT_EQ(ColoursIn(6, 10 * H + 2, 13, 10 * H + 9), (std::set<int>{0, 1}));
    (void)W;
}

// ------------------------------------------------------------- side panel

class Panel : public Screen {
  protected:
    void SetUp() override {
        Open("vga");
        ClearScreen();
        platform::SetColor(15);
        platform::ClearTextLog();
    }
    // The move numbers listed, in their order, with their y.
    static std::vector<std::pair<int, int>> ListedMoves() {
        std::vector<std::pair<int, int>> moves;
        for (const auto& t : Texts())
            if (t.x == 445 && !t.text.empty() && t.text.back() == ':')
                moves.push_back({std::stoi(t.text), t.y});
        return moves;
    }
    void Record(int k, int a, int b, int c, int d) {
        match.GameRecord[k][1] = {0, static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)};
        match.GameRecord[k][2] = {0, static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(d)};
    }
};

TEST_F(Panel, LabelsNameThePlayerAtEachEnd) {
    // VGA: cells of 44 x 41 pixels.
    display::DrawSideLabels(false);
    EXPECT_TRUE(HasText(451, 0, "ORVAND"));
    EXPECT_TRUE(HasText(451, 410, "VOUS"));
    platform::ClearTextLog();
    display::DrawSideLabels(true);
    EXPECT_TRUE(HasText(451, 410, "ORVAND"));
    EXPECT_TRUE(HasText(451, 0, "VOUS"));
}

// Turning the board swaps the labels: the strips then show the new ones
// alone, also where the panel is narrow.
TEST_F(Panel, SwappedLabelsLeaveNothingOfTheOldOnes) {
    for (const char* adapter : {"vga", "cga"}) {
        Open(adapter);
        ClearScreen();
        platform::SetFillPattern(display::SolidPattern, 0);
        const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
        const int x = (41 * W) / 4;
        display::DrawSideLabels(false);
        display::DrawSideLabels(true);
        const auto top = Region(x - 5, 0, display::Layout.ScreenMaxX, 8);
        const auto bottom = Region(x - 5, 10 * H, display::Layout.ScreenMaxX, 10 * H + 8);
        ClearScreen();
        platform::SetFillPattern(display::SolidPattern, 0);
        display::DrawSideLabels(true);
        EXPECT_EQ(Region(x - 5, 0, display::Layout.ScreenMaxX, 8), top) << adapter;
        EXPECT_EQ(Region(x - 5, 10 * H, display::Layout.ScreenMaxX, 10 * H + 8), bottom) << adapter;
    }
}

TEST_F(Panel, NoMoveWritesNoLine) {
    platform::SetFillPattern(display::SolidPattern, 9);
    platform::Bar(441, 0, 639, 479);
    platform::SetFillPattern(display::SolidPattern, 0);
    match.MoveNumber = 0;
    game::ShowMoveList(*session);
    EXPECT_TRUE(ListedMoves().empty());
    EXPECT_EQ(Texts().size(), 2u);
    // Cleared from y = 30 down, inside and on the frame; the frame redrawn.
    EXPECT_EQ(ColoursIn(444, 30, 637, 409), std::set<int>{0});
    EXPECT_EQ(Pixel(443, 200), 15);
    EXPECT_EQ(Pixel(638, 200), 15);
    EXPECT_EQ(Pixel(600, 411), 15);
    EXPECT_EQ(Pixel(500, 20), 9) << "the clocks' strip stays";
}

TEST_F(Panel, TheListShowsTheLastElevenMovesAtMost) {
    for (int k = 1; k <= game::RecordedMoves; ++k) Record(k, k % 50 + 1, 1, 2, 3);
    struct Case {
        int moveNumber, first, last;
    };
    for (Case c : {Case{1, 1, 1}, Case{10, 1, 10}, Case{11, 1, 11}, Case{12, 2, 12},
                   Case{200, 190, 200}, Case{201, 190, 200}, Case{255, 190, 200}}) {
        platform::ClearTextLog();
        match.MoveNumber = static_cast<std::uint8_t>(c.moveNumber);
        game::ShowMoveList(*session);
        const auto moves = ListedMoves();
        ASSERT_EQ(moves.size(), static_cast<std::size_t>(c.last - c.first + 1)) << c.moveNumber;
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_EQ(moves[i].first, c.first + static_cast<int>(i)) << c.moveNumber;
            EXPECT_EQ(moves[i].second, 35 + 10 * static_cast<int>(i)) << c.moveNumber;
        }
    }
}

TEST_F(Panel, AMoveLineHasItsTextsAtFixedColumns) {
    for (int n = 1; n < 12; ++n) Record(n, 31, 27, 18, 22);
    Record(12, 32, 28, 19, 23);
    match.MoveNumber = 12;
    game::ShowMoveList(*session);
    const int y = 35 + 10 * 10;  // the eleventh line shown, from move 2 on
    for (auto [x, text] :
         {std::pair{445, "12:"}, {475, "32"}, {495, "- 28"}, {540, "19"}, {560, "- 23"}})
        EXPECT_TRUE(HasText(x, y, text)) << text;
}

TEST_F(Panel, AHalfPlayedPairShowsTheFirstHalfOnly) {
    Record(1, 32, 28, 19, 23);
    Record(2, 37, 32, 0, 0);
    match.MoveNumber = 2;
    game::ShowMoveList(*session);
    std::vector<std::string> line;
    for (const auto& t : Texts())
        if (t.y == 45) line.push_back(t.text);
    EXPECT_EQ(line, (std::vector<std::string>{"2:", "37", "- 32"}));
}

// A loaded game records nothing before its position: the list starts at its
// first recorded move, with no lines of zeros; an empty record shows no line,
// nor a move number that F2 moved on past the moves played.
TEST_F(Panel, TheListStartsAtTheFirstRecordedMove) {
    Record(7, 32, 28, 19, 23);
    Record(8, 37, 32, 0, 0);
    match.MoveNumber = 8;
    game::ShowMoveList(*session);
    std::vector<std::pair<int, std::string>> numbers;
    for (const auto& t : Texts())
        if (t.x == 445) numbers.emplace_back(t.y, t.text);
    EXPECT_EQ(numbers, (std::vector<std::pair<int, std::string>>{{35, "7:"}, {45, "8:"}}));

    match.MoveNumber = 9;
    platform::ClearTextLog();
    game::ShowMoveList(*session);
    numbers.clear();
    for (const auto& t : Texts())
        if (t.x == 445) numbers.emplace_back(t.y, t.text);
    EXPECT_EQ(numbers, (std::vector<std::pair<int, std::string>>{{35, "7:"}, {45, "8:"}}));

    Record(7, 0, 0, 0, 0);
    Record(8, 0, 0, 0, 0);
    platform::ClearTextLog();
    game::ShowMoveList(*session);
    for (const auto& t : Texts()) EXPECT_NE(t.x, 445) << t.text;
}

TEST_F(Panel, EditorPanelShowsTheSettings) {
    session->engine.Settings().StartDepth = 3;
    match.Settings.ComputerStarts = true;
    match.Settings.ComputerAtBottom = false;
    game::ShowEditorPanel(*session);
    EXPECT_TRUE(HasText(442, 20, "NIVEAU :  "));
    EXPECT_TRUE(HasText(528, 20, "2"));
    EXPECT_TRUE(HasText(442, 41, "Taper le N° du niveau"));
    EXPECT_TRUE(HasText(442, 82, "(0 à 9)"));
    EXPECT_TRUE(HasText(445, 143, "ORVAND (jaune) COMMENCE"));
    EXPECT_TRUE(HasText(445, 246, "Ordinateur en haut"));
    EXPECT_TRUE(HasText(445, 389, "Sauver partie : F8"));
    EXPECT_TRUE(HasText(0, 445, "ESPACE POUR METTRE UN PION, LE CHANGER OU L'ENLEVER"));
    EXPECT_TRUE(HasText(0, 466, "FLECHES POUR SE DEPLACER, ENTRER POUR VALIDER"));
    EXPECT_TRUE(HasText(451, 0, "ORVAND"));
    platform::ClearTextLog();
    session->engine.Settings().StartDepth = 6;
    match.Settings.ComputerStarts = false;
    match.Settings.ComputerAtBottom = true;
    game::ShowEditorPanel(*session);
    EXPECT_TRUE(HasText(528, 20, "5"));
    EXPECT_TRUE(HasText(445, 143, "VOUS (jaune) COMMENCEZ"));
    EXPECT_TRUE(HasText(445, 246, "Ordinateur en bas"));
    EXPECT_TRUE(HasText(451, 0, "VOUS"));
}

TEST_F(Panel, TextsShowEvenWhenTheCallerLeftABlackPen) {
    Open("cga");
    ClearScreen();
    display::SelectPen(display::FramePen, 0, display::Layout.GraphMode);  // colour 0 on CGA
    display::DrawSideLabels(false);
    const int x = (41 * display::Layout.CellWidth) / 4;
    EXPECT_GT(ColoursIn(x, 0, x + 47, 7).size(), 1u);
    EXPECT_EQ(platform::GetColor(), 0) << "the caller's pen is given back";
}

// ------------------------------------------------------------ title screen

TEST_F(Title, BoxAndTextsStandWhereTheyShould) {
    Open("vga");
    MakeSquareImages();
    EXPECT_EQ(Pixel(132, 164), 12);
    EXPECT_EQ(Pixel(484, 287), 12);
    EXPECT_EQ(Pixel(300, 164), 12);
    EXPECT_EQ(Pixel(133, 250), 14);
    EXPECT_EQ(Pixel(131, 220), 3) << "the background";
    EXPECT_EQ(Pixel(485, 200), 3);
    bool title = false, version = false;
    for (const auto& t : Texts()) {
        title = title || (t.x == 264 && t.y == 184 && t.text == "ORVANDE" && t.colour == 12);
        version =
            version || (t.x == 253 && t.y == 205 && t.text == "Version V 3.11" && t.colour == 12);
    }
    EXPECT_TRUE(title);
    EXPECT_TRUE(version);
    // The five sample squares on row 1, in the title places of squares 1 to 5.
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(SquarePixels(1, 2 * k + 1), ImagePixels(display::Drawing.SquareImages[k % 5]))
            << k;
    // Every title place outside the board's dark squares keeps colour 3.
    EXPECT_EQ(ColoursIn(0, 0, 639, 40), std::set<int>{3});
    EXPECT_EQ(ColoursIn(529, 0, 639, 479), std::set<int>{3});
}

// The value the generator gives after this many draws from the seed: the
// animation makes two draws a step, so this counts its steps.
double RandomAfter(std::uint32_t seed, int draws) {
    platform::Randomize(seed);
    for (int i = 0; i < draws; ++i) platform::RandomReal();
    return platform::RandomReal();
}

TEST_F(Title, AKeyEndsTheAnimationAndTheTitleAtOnce) {
    Open("vga");
    const double afterOneStep = RandomAfter(7, 2);
    platform::Randomize(7);
    platform::headless::PushKey('x');
    platform::headless::PushKey('y');
    RunTitleScreen();
    EXPECT_EQ(platform::RandomReal(), afterOneStep) << "one step, then the title ends";
    // The key that ended it was read; the next one still waits.
    ASSERT_TRUE(platform::KeyPressed());
    EXPECT_EQ(platform::ReadKey(), 'y');
}

TEST_F(Title, AKeyDuringTheAnimationEndsItAfterTheCurrentStep) {
    Open("cga");
    // Each step lets 20 ms pass (the poll and the pause): the key comes
    // during the 26th step.
    const double afterSteps = RandomAfter(11, 2 * 26);
    platform::Randomize(11);
    platform::headless::PushWait(500);
    platform::headless::PushKey('x');
    RunTitleScreen();
    EXPECT_EQ(platform::RandomReal(), afterSteps);
    EXPECT_THROW(platform::ReadKey(), platform::ScriptEnded) << "the key was read by the title";
}

// A tap is taken as a key: during the animation it ends the title with it;
// once the box is up it ends the wait. The keys after it still wait.
TEST_F(Title, ATapEndsTheTitleAsAKeyDoes) {
    Open("vga");
    const double afterOneStep = RandomAfter(7, 2);
    platform::Randomize(7);
    platform::headless::PushClick(100, 100);
    platform::headless::PushKey('y');
    RunTitleScreen();
    EXPECT_EQ(platform::RandomReal(), afterOneStep) << "one step, then the title ends";
    ASSERT_TRUE(platform::KeyPressed());
    EXPECT_EQ(platform::ReadKey(), 'y');

    Open("vga");
    platform::headless::PushWait(60000);  // the animation runs to its end
    platform::headless::PushClick(300, 200, 1);
    platform::headless::PushKey('z');
    RunTitleScreen();
    ASSERT_TRUE(platform::KeyPressed());
    EXPECT_EQ(platform::ReadKey(), 'z');

    // Another button is no tap: the key after it ends the title.
    Open("vga");
    platform::headless::PushWait(60000);
    platform::headless::PushClick(300, 200, 2);
    platform::headless::PushKey('w');
    RunTitleScreen();
    EXPECT_THROW(platform::ReadKey(), platform::ScriptEnded) << "the key was read by the title";
}

TEST_F(Title, AnExtendedKeyLeavesItsSecondCodeWaiting) {
    Open("vga");
    platform::headless::PushExtendedKey(platform::keys::F3);
    RunTitleScreen();
    ASSERT_TRUE(platform::KeyPressed());
    EXPECT_EQ(platform::ReadKey(), platform::keys::F3);
}

TEST_F(Title, WithoutAKeyTheAnimationStopsAfterFiveHundredSteps) {
    Open("cga");  // the smallest screen: the steps are the same everywhere
    const double afterSteps = RandomAfter(3, 2 * 500);
    platform::Randomize(3);
    platform::headless::PushWait(60000);
    platform::headless::PushKey(' ');
    RunTitleScreen();
    EXPECT_EQ(platform::RandomReal(), afterSteps);
}

// ----------------------------------------------------------------- pointer

TEST_F(Mouse, OnlyTheLeftButtonAloneOnTheBoardIsAClick) {
    Open("vga");
    struct Case {
        int x, y, buttons;
        bool click;
    };
    for (Case c : {Case{100, 100, 1, true}, Case{100, 100, 2, false}, Case{100, 100, 4, false},
                   Case{100, 100, 3, false}, Case{100, 100, 5, false}, Case{439, 409, 1, true},
                   Case{440, 100, 1, false}, Case{100, 410, 1, false}}) {
        platform::headless::PushClick(c.x, c.y, c.buttons, false);
        platform::headless::PushKey(' ');
        platform::ReadKey();  // the script reaches the press
        display::MouseRead(display::Mouse.MouseX, display::Mouse.MouseY,
                           display::Mouse.MouseButtons);
        EXPECT_EQ(display::Mouse.MouseX, c.x);
        EXPECT_EQ(display::Mouse.MouseY, c.y);
        EXPECT_EQ(display::Mouse.MouseButtons, c.buttons);
        EXPECT_EQ(display::IsBoardClick(display::Mouse.MouseX, display::Mouse.MouseY,
                                        display::Mouse.MouseButtons),
                  c.click)
            << c.x << "," << c.y << " buttons " << c.buttons;
    }
}

TEST_F(Mouse, ThePointerIsHeldToTheScreen) {
    Open("vga");
    display::MouseMoveTo(2000, 2000);
    std::int16_t x = 0, y = 0, buttons = 9;
    display::MouseRead(x, y, buttons);
    EXPECT_EQ(x, 638);
    EXPECT_EQ(y, 478);
    EXPECT_EQ(buttons, 0);
    Open("cga");
    display::MouseMoveTo(2000, 2000);
    display::MouseRead(x, y, buttons);
    EXPECT_EQ(x, 319);
    EXPECT_EQ(y, 199);
}

TEST_F(Mouse, ANewGamePutsThePointerInTheMiddleOfTheBoard) {
    Open("vga");
    platform::SelectAdapter("vga");
    // The title, the setup screen, then the game waits for the person.
    platform::headless::PushKey(platform::keys::Space);
    platform::headless::PushKey(platform::keys::Enter);
    try {
        game::RunGame(*session);
    } catch (const platform::ScriptEnded&) {
    }
    std::int16_t x = 0, y = 0, buttons = 0;
    platform::PointerRead(x, y, buttons);
    EXPECT_EQ(x, 220);
    EXPECT_EQ(y, 205);
    EXPECT_EQ(display::Mouse.MouseX, 220);
    EXPECT_EQ(display::Mouse.MouseY, 205);
}

}  // namespace
