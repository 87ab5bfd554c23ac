// The thin frame of the computer's last move.
#include "display/last_move.h"

#include <array>

#include "display/display.h"
#include "platform/graphics.h"
#include "rules/board.h"

namespace display {

bool IsLastMoveSquare(std::uint8_t s, const BoardView& view) {
    return s != 0 && view.lastMove != nullptr &&
           (s == view.lastMove->Origin || s == view.lastMove->Final);
}

int LastMoveColour(std::int16_t scheme) {
    // By scheme 0..5; the cursor is 1, 3, 13, 1, 2, 1. Light cyan and yellow
    // read on the black dark squares and are neither side's colour; the
    // four-colour screen has only the light squares' colour left.
    constexpr std::array<int, 6> Colours{1, 14, 11, 1, 3, 1};
    return scheme >= 0 && scheme < static_cast<int>(Colours.size()) ? Colours[scheme] : 1;
}

void DrawLastMoveFrame(std::uint8_t s, const BoardView& view) {
    if (s < 1 || s > 50) return;
    int row = rules::RowOfSquare[s], column = rules::ColumnOfSquare[s];
    if (view.computerAtBottom) {
        row = 9 - row;
        column = 9 - column;
    }
    const int W = Layout.CellWidth, H = Layout.CellHeight;
    const int x0 = column * W, y0 = row * H, x1 = (column + 1) * W, y1 = (row + 1) * H;
    // The cursor's thick frame on the same rectangle covers this one whole.
    const int pen = platform::GetColor();
    platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
    platform::SetColor(LastMoveColour(Layout.GraphMode));
    platform::Rectangle(x0 + 3, y0 + 3, x1 - 3, y1 - 3);
    platform::SetColor(pen);
}

}  // namespace display
