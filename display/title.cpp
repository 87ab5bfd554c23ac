// The title screen: pieces fall on a board, the five sample squares are
// painted and kept as the square images, then the title box waits for a key.
#include <algorithm>
#include <string_view>

#include "display/display.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "rules/board.h"

namespace display {

namespace {

constexpr int AnimationSteps = 500;

// The title board is the game board two columns right and one row down.
std::uint8_t TitleRow(int s) { return static_cast<std::uint8_t>(rules::RowOfSquare[s] + 1); }
std::uint8_t TitleColumn(int s) { return static_cast<std::uint8_t>(rules::ColumnOfSquare[s] + 2); }

}  // namespace

void TitleScreen() {
    const int W = Layout.CellWidth, H = Layout.CellHeight;
    const int screenMaxX = Layout.ScreenMaxX, screenMaxY = Layout.ScreenMaxY;
    const std::int16_t scheme = Layout.GraphMode;

    platform::SetFillPattern(SolidPattern, 3);
    SetSchemeColours(scheme);
    // Any colour but the flood's border lets the flood cover the screen.
    platform::SetColor(Drawing.OutlineColour);
    platform::Rectangle(1, 1, screenMaxX, screenMaxY);
    platform::FloodFill(1, 1, Drawing.StarterColour);

    // A key, or a tap, ends the falling pieces and the title together.
    bool tapped = false;
    for (int step = 1; step <= AnimationSteps; ++step) {
        bool last = platform::KeyPressed();
        if (!last) {
            std::int16_t x = 0, y = 0;
            last = tapped = platform::PointerClicked(x, y);
        }
        const int s = static_cast<int>(platform::RandomReal() * 50) + 1;
        int v = static_cast<int>(platform::RandomReal() * 15);
        if (v > 8) v = 0;
        if (v > 6) v = 2;
        if (v > 4) v = 1;
        const char code[2] = {static_cast<char>('0' + v), 0};
        PaintSquare(code, TitleRow(s), TitleColumn(s));
        platform::Delay(10);
        if (last) break;
    }

    // Squares 1 to 4 give the images of codes 1 to 4, square 5 the empty one.
    constexpr const char* SampleCodes[6] = {"", "1", "2", "3", "4", "0"};
    for (int k = 1; k <= 5; ++k) PaintSquare(SampleCodes[k], TitleRow(k), TitleColumn(k));

    Drawing.SquareImageSize = platform::ImageSize(W, H, 2 * W, 2 * H);
    for (int k = 1; k <= 5; ++k) {
        platform::Image& image = Drawing.SquareImages[k == 5 ? 0 : k];
        image.assign(Drawing.SquareImageSize, 0);
        const int column = rules::ColumnOfSquare[k], row = rules::RowOfSquare[k];
        platform::GetImage((column + 2) * W, (row + 1) * H, (column + 3) * W, (row + 2) * H, image);
    }

    platform::SetFillPattern(SolidPattern, Drawing.StarterColour);
    platform::Bar(3 * W, 4 * H, 11 * W, 7 * H);
    platform::SetColor(Drawing.OutlineColour);
    platform::Rectangle(3 * W, 4 * H, 11 * W, 7 * H);
    platform::OutTextXY(6 * W, (9 * H) / 2, "ORVANDE");
    // Inside the box, where 23/4 units would push it out (320 wide).
    const std::string_view Version = Say(TextId::Version);
    const int versionX = std::min((23 * W) / 4, 11 * W - 2 - platform::TextWidth(Version));
    platform::OutTextXY(versionX, 5 * H, Version);

    if (!tapped) platform::ReadCodeOrClick();
}

}  // namespace display
