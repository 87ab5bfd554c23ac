// Window key events to the DOS key codes of the game: a pure mapping, so that
// the table can be tested without a window.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

struct MappedKey {
    int count = 0;                        // codes to queue: 0, 1 or 2
    std::array<std::uint8_t, 2> codes{};  // a plain code, or 0 and the second code
    bool screenshot = false;              // F12: a screenshot, no key
    bool fullScreen = false;              // Alt+Enter: full screen or back, no key
};

// A plain code, and an extended key: 0 then its second code.
inline MappedKey Plain(std::uint8_t code) { return {1, {code, 0}, false, false}; }
inline MappedKey Extended(std::uint8_t second) { return {2, {0, second}, false, false}; }

// A key-down event (SDL keycode and modifier mask). Printable characters give
// nothing here: they arrive as text input. Enter 13, Esc 27, Backspace 8,
// Tab 9; F1-F10 0 then 59..68, F11 0 133; the cursor keys and, with NumLock
// off, the keypad digits 0 then 71..83; Ctrl+letter 1..26. Alt+Enter is
// the window's own: full screen and back.
MappedKey MapKeyDown(std::int32_t keycode, std::uint16_t modifiers);

// A text-input event: each character as its code in the font's code page
// (so "é" gives 130); characters it lacks give '?'; control characters none.
std::vector<std::uint8_t> MapTextInput(std::string_view utf8);

}  // namespace platform
