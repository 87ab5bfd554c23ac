// The computer's last move kept in sight: its origin and final squares keep a
// thin inner frame, the shape of the cursor's mark one pixel thick, until the
// game takes the mark away or the whole board is redrawn.
#pragma once

#include <cstdint>

#include "display/layout.h"

namespace display {

// The squares framed (internal numbers), 0 for none.
struct LastMoveMark {
    std::uint8_t Origin = 0;
    std::uint8_t Final = 0;
};
extern LastMoveMark LastMove;

bool IsLastMoveSquare(std::uint8_t s);
// The frame's colour in a scheme: unlike the cursor's wherever the screen has
// more than two colours; on the two-colour screens only its thickness differs.
int LastMoveColour(std::int16_t scheme);
// Draws the thin frame inside square s as the board stands.
void DrawLastMoveFrame(std::uint8_t s, const BoardView& view);

}  // namespace display
