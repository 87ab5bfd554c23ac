// The board: one dark square painted from shapes, the saved square images,
// the whole board from Board 0 and the square numbers.
#include <string>

#include "display/display.h"
#include "display/last_move.h"
#include "platform/console.h"
#include "rules/board.h"

namespace display {

namespace {

using platform::Ellipse;
using platform::FloodFill;
using platform::SetFillPattern;

// The light squares.
constexpr int LightColour = 3;

// Colour 5 of the second side's shading is colour 1 on the four-colour
// screen, the starter's green: there the shading stays in the side's red.
int SecondShadeColour() { return Layout.GraphMode == 4 ? 2 : 5; }

}  // namespace

void PaintSquare(std::string_view code, std::uint8_t row, std::uint8_t column) {
    // A square and its piece are drawn in their roles' own colours: the
    // blink draws in the background's on purpose.
    const NoContrastRule own;
    const int W = Layout.CellWidth, H = Layout.CellHeight;
    const int maxX = Layout.ScreenMaxX, maxY = Layout.ScreenMaxY;
    const std::int16_t scheme = Layout.GraphMode;
    const int x0 = column * W, y0 = row * H, x1 = (column + 1) * W, y1 = (row + 1) * H;
    const int cx = x0 + maxX / 27;
    const int rx = W / 3, ry = H / 4, ix = W / 5, iy = H / 8;
    const int t = maxY / 60, u = maxY / 100;
    const char kind = code.empty() ? '\0' : code[0];

    SetSchemeColours(scheme);
    SetFillPattern(EmptyPattern, 2);
    switch (kind) {
        case '1': {  // the second side's man
            platform::Bar(x0, y0, x1, y1);
            SelectPen(SecondOutlinePen, 0, scheme);
            SetFillPattern(EmptyPattern, 2);
            const int cy = y0 + maxY / 27;
            Ellipse(cx, cy, 0, 360, rx, ry);
            Ellipse(cx, cy, 0, 360, ix, iy);
            Ellipse(cx, cy + t, 160, 20, rx, ry);
            SetFillPattern(SolidPattern, 4);
            FloodFill(cx, cy, Drawing.OutlineColour);
            SetFillPattern(HalftonePattern, SecondShadeColour());
            if (Drawing.OutlineColour != 2) FloodFill(cx, cy + t + u, Drawing.OutlineColour);
            platform::OutTextXY(x0 + maxX / 33, y0 + maxY / 33, "+");
            break;
        }
        case '2': {  // the starter's man
            platform::Bar(x0, y0, x1, y1);
            SelectPen(StarterOutlinePen, 0, scheme);
            const int cy = y0 + maxY / 27;
            Ellipse(cx, cy, 0, 360, rx, ry);
            Ellipse(cx, cy, 0, 360, ix, iy);
            Ellipse(cx, cy + t, 160, 20, rx, ry);
            SetFillPattern(SolidPattern, Drawing.StarterColour);
            FloodFill(cx, cy, Drawing.StarterColour);
            SetFillPattern(HalftonePattern, Drawing.StarterColour);
            if (Drawing.OutlineColour != 2) FloodFill(cx, cy + t + u, Drawing.StarterColour);
            break;
        }
        case '3': {  // the second side's king
            platform::Bar(x0, y0, x1, y1);
            SelectPen(SecondOutlinePen, 0, scheme);
            const int b = y0 + maxY / 25;
            Ellipse(cx, b - t, 0, 360, rx, ry);
            Ellipse(cx, b - t, 0, 360, ix, iy);
            Ellipse(cx, b, 160, 20, rx, ry);
            Ellipse(cx, b + t, 160, 20, rx, ry);
            SetFillPattern(SolidPattern, 4);
            FloodFill(cx, b - t, Drawing.OutlineColour);
            FloodFill(cx, b + t + u, Drawing.OutlineColour);
            SetFillPattern(HalftonePattern, SecondShadeColour());
            FloodFill(cx, b + u, Drawing.OutlineColour);
            platform::OutTextXY(x0 + maxX / 33, y0 + maxY / 50, "+");
            break;
        }
        case '4': {  // the starter's king
            platform::Bar(x0, y0, x1, y1);
            SelectPen(StarterOutlinePen, 0, scheme);
            const int b = y0 + maxY / 27;
            Ellipse(cx, b - t, 0, 360, rx, ry);
            Ellipse(cx, b - t, 0, 360, ix, iy);
            Ellipse(cx, b, 160, 20, rx, ry);
            Ellipse(cx, b + t, 160, 20, rx, ry);
            SetFillPattern(SolidPattern, Drawing.StarterColour);
            FloodFill(cx, b - t, Drawing.StarterColour);
            FloodFill(cx, b + t + u, Drawing.StarterColour);
            SetFillPattern(HalftonePattern, Drawing.StarterColour);
            FloodFill(cx, b + u, Drawing.StarterColour);
            break;
        }
        case '0':
            SetFillPattern(HalftonePattern, 0);
            SelectPen(EmptySquarePen, 0, scheme);
            platform::Bar(x0, y0, x1, y1);
            break;
        case '5':  // the blink: only the inner frame changes
            for (int i = 0; i < 4; ++i) {
                SelectPen(EmptySquarePen, 1, scheme);
                platform::Rectangle(x0 + 3, y0 + 3, x1 - 3, y1 - 3);
                platform::Delay(50);
                SelectPen(SecondBlinkPen, 1, scheme);
                platform::Rectangle(x0 + 3, y0 + 3, x1 - 3, y1 - 3);
                platform::Delay(50);
            }
            break;
        default: break;
    }
    SetFillPattern(HalftonePattern, 0);
    SelectPen(FramePen, 0, scheme);
    platform::SetColor(Drawing.FrameColour);
    platform::Rectangle(x0, y0, x1, y1);
}

void ShowSquare(std::string_view code, std::uint8_t row, std::uint8_t column,
                const BoardView& view) {
    char kind = code.empty() ? '\0' : code[0];
    if (!view.computerStarts) {
        switch (kind) {
            case '1': kind = '2'; break;
            case '2': kind = '1'; break;
            case '3': kind = '4'; break;
            case '4': kind = '3'; break;
            default: break;
        }
    }
    if (view.computerAtBottom) {
        row = static_cast<std::uint8_t>(9 - row);
        column = static_cast<std::uint8_t>(9 - column);
    }
    if (kind >= '0' && kind <= '4') {
        const platform::Image& image = Drawing.SquareImages[kind - '0'];
        if (!image.empty())
            platform::PutImage(column * Layout.CellWidth, row * Layout.CellHeight, image, 0);
    } else if (kind == '5') {
        PaintSquare("5", row, column);
    }
}

void RedrawBoard(const BoardView& view) {
    const int W = Layout.CellWidth, H = Layout.CellHeight;
    // A board drawn anew no longer shows the computer's last move.
    if (view.lastMove) *view.lastMove = {};
    platform::Bar(0, 0, 10 * W, (43 * H) / 4);
    // The outline bounds the flood, so it is drawn in the flood's border
    // colour whatever pen the caller left.
    const int penColour = platform::GetColor();
    platform::SetColor(15);
    platform::Rectangle(0, 0, 10 * W, 10 * H);
    SetFillPattern(SolidPattern, LightColour);
    FloodFill(1, 1, platform::GetColor());
    platform::SetColor(penColour);
    for (int s = 1; s <= 50; ++s) ShowBoardSquare(static_cast<std::uint8_t>(s), view);
    SetFillPattern(StripePattern, 0);
    DrawSquareNumbers(view);
}

void DrawSquareNumbers(const BoardView& view) {
    const int cellWidth = Layout.CellWidth, cellHeight = Layout.CellHeight;
    const std::int16_t scheme = Layout.GraphMode;
    if (scheme != 4) {
        const int penColour = platform::GetColor();
        for (int s = 1; s <= 50; ++s) {
            const int n = view.numbersInverted ? 51 - s : s;
            const int row = rules::RowOfSquare[s];
            // Rows 0 to 8 write into a light square, the bottom row under the
            // board; the number must show on either.
            platform::SetColor(VisibleOn(penColour, row < 9 ? LightColour : 0, scheme));
            platform::OutTextXY(rules::ColumnOfSquare[s] * cellWidth + 6,
                                (row + 1) * cellHeight + 2, std::to_string(n));
        }
        platform::SetColor(penColour);
    }
    DrawSideLabels(view.computerAtBottom);
}

void ShowBoardSquare(std::uint8_t s, const BoardView& view) {
    if (s < 1 || s > 50) return;
    const char code[2] = {view.board ? (*view.board)[s] : rules::EmptySquare, 0};
    ShowSquare(code, rules::RowOfSquare[s], rules::ColumnOfSquare[s], view);
    // The cursor or a blink passing over the computer's last move leaves its
    // frame behind.
    if (IsLastMoveSquare(s, view)) DrawLastMoveFrame(s, view);
}

void MarkBoardSquare(std::uint8_t s, const BoardView& view) {
    if (s < 1 || s > 50) return;
    ShowSquare("5", rules::RowOfSquare[s], rules::ColumnOfSquare[s], view);
}

void BlankArea(int x1, int y1, int x2, int y2) {
    platform::SetFillPattern(SolidPattern, 0);
    platform::Bar(x1, y1, x2, y2);
}

}  // namespace display
