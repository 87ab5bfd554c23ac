// The computer's last move kept in sight: its origin and final squares keep a
// thin inner frame, the shape of the cursor's mark one pixel thick, until the
// game takes the mark away or the whole board is redrawn.
#pragma once

#include <cstdint>

#include "display/layout.h"

namespace display {

// Whether square s is framed in the view.
bool IsLastMoveSquare(std::uint8_t s, const BoardView& view);
// The frame's colour in a scheme: unlike the cursor's wherever the screen has
// more than two colours; on the two-colour screens only its thickness differs.
int LastMoveColour(std::int16_t scheme);
// Draws the thin frame inside square s as the board stands.
void DrawLastMoveFrame(std::uint8_t s, const BoardView& view);

}  // namespace display
