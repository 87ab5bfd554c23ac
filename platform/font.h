// The 8 x 8 font of the platform layer, in code page 850 order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::detail {

// Font: UTF-8 to the font's code page, and back.
std::vector<std::uint8_t> Utf8ToCodePage(std::string_view text);
std::string CodePageToUtf8(std::uint8_t code);
// Paints one glyph's 1 bits in the colour (and its 0 bits in background
// unless background < 0), clipped to the screen.
void DrawGlyph(int x, int y, std::uint8_t code, int colour, int background = -1);

}  // namespace platform::detail
