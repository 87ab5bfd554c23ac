// The pointer: one state fed by the window's events or by the script, held
// to the range the program sets, with the driver's show/hide counter.
#include "platform/pointer.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/internal.h"

namespace platform {

namespace {

int px = 0, py = 0, pbuttons = 0;
int rangeX = -1, rangeY = -1;  // largest x and y; -1: the screen's
int shown = -1;                // 0 visible, below hidden
int pressTaken = 0;            // the button of the press the last read took

int Clamp(int v, int range, int size) {
    const int top = range >= 0 ? range : std::max(size - 1, 0);
    return std::clamp(v, 0, top);
}

void ShowCursor(bool shown) {
    if (CurrentBackend() == Backend::Browser) detail::BrowserShowCursor(shown);
    else detail::WindowShowCursor(shown);
}

}  // namespace

namespace detail {

void SetPointerState(int x, int y, int buttons) {
    px = x;
    py = y;
    pbuttons = buttons;
}

void ResetPointer() {
    px = py = pbuttons = 0;
    rangeX = rangeY = -1;
    shown = -1;
}

}  // namespace detail

void PointerShow() {
    if (shown < 0 && ++shown == 0) ShowCursor(true);
}

void PointerHide() {
    if (--shown == -1) ShowCursor(false);
}

void PointerRead(std::int16_t& x, std::int16_t& y, std::int16_t& buttons) {
    pressTaken = 0;
    if (CurrentBackend() == Backend::Browser) {
        std::int16_t bx = static_cast<std::int16_t>(px), by = static_cast<std::int16_t>(py), bb = 0;
        pressTaken = detail::BrowserPointer(bx, by, bb);
        detail::SetPointerState(bx, by, bb);
    }
    if (CurrentBackend() == Backend::Window) {
        if (!detail::WindowIsOpen()) {
            buttons = 0;  // no pointer
            return;
        }
        std::int16_t wx = static_cast<std::int16_t>(px), wy = static_cast<std::int16_t>(py), wb = 0;
        pressTaken = detail::WindowPointer(wx, wy, wb);
        detail::SetPointerState(wx, wy, wb);
    }
    const Framebuffer& f = detail::Frame();
    px = Clamp(px, rangeX, f.width);
    py = Clamp(py, rangeY, f.height);
    x = static_cast<std::int16_t>(px);
    y = static_cast<std::int16_t>(py);
    buttons = static_cast<std::int16_t>(pbuttons);
    if (CurrentBackend() == Backend::Headless && detail::HeadlessPointerRead(pbuttons))
        pressTaken = pbuttons;
}

bool PointerClicked(std::int16_t& x, std::int16_t& y) {
    std::int16_t buttons = 0;
    PointerRead(x, y, buttons);
    return (pressTaken & 1) != 0;
}

void PointerMoveTo(std::int16_t x, std::int16_t y) {
    const Framebuffer& f = detail::Frame();
    px = Clamp(x, rangeX, f.width);
    py = Clamp(y, rangeY, f.height);
}

void PointerSetRange(std::int16_t maxX, std::int16_t maxY) {
    // The pointer stays within 0..max - 1.
    rangeX = std::max(maxX - 1, 0);
    rangeY = std::max(maxY - 1, 0);
    px = std::min(px, rangeX);
    py = std::min(py, rangeY);
}

}  // namespace platform
