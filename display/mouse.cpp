// The pointer: a thin layer over the platform's, in screen pixels.
#include "display/display.h"
#include "platform/pointer.h"

namespace display {

MouseState Mouse;

void MouseShow() { platform::PointerShow(); }

void MouseHide() { platform::PointerHide(); }

void MouseRead(std::int16_t& x, std::int16_t& y, std::int16_t& buttons) {
    platform::PointerRead(x, y, buttons);
}

void MouseMoveTo(const std::int16_t& x, const std::int16_t& y) { platform::PointerMoveTo(x, y); }

// The pointer is held to 0..maxX - 1 and 0..maxY - 1.
void MouseSetRange(std::int16_t maxX, std::int16_t maxY) { platform::PointerSetRange(maxX, maxY); }

bool IsBoardClick(std::int16_t x, std::int16_t y, std::int16_t buttons) {
    return buttons == 1 && x < 10 * Layout.CellWidth && y < 10 * Layout.CellHeight;
}

}  // namespace display
