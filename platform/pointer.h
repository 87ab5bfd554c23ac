// The pointer over the window, in framebuffer pixels whatever the scale.
// With no pointer every operation does nothing and the buttons read 0.
#pragma once

#include <cstdint>

namespace platform {

void PointerShow();
void PointerHide();
// Bit 0 left, bit 1 right, bit 2 middle.
void PointerRead(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
// Reads the pointer: true when the read took a new press of the left button
// (a click, or a tap), with the place where it was pressed.
bool PointerClicked(std::int16_t& x, std::int16_t& y);
void PointerMoveTo(std::int16_t x, std::int16_t y);
void PointerSetRange(std::int16_t maxX, std::int16_t maxY);

}  // namespace platform
