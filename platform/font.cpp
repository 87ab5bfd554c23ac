// The 8 x 8 font in code page 850 order, with the letters the translations
// need that the code page lacks, and the mapping of UTF-8 texts to its
// glyphs. Any other character the code page lacks is drawn as '?'.
#include <array>
#include <cstdint>

#include "platform/font.h"
#include "platform/internal.h"

namespace platform::fontdata {
extern const std::array<std::array<std::uint8_t, 8>, 256> Glyphs;
}

namespace platform::detail {

namespace {

// Code points of the code page's upper half, codes 128 to 255.
constexpr std::array<char32_t, 128> UpperHalf{
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

// The Dutch IJ and ij as one letter each, drawn in the style of the font's
// I, J, i and j, on two codes that no text gives (the control codes, whose
// pictures the game never draws).
struct ExtraGlyph {
    char32_t codePoint;
    std::uint8_t code;
    std::array<std::uint8_t, 8> rows;
};
constexpr std::array<ExtraGlyph, 2> ExtraGlyphs{{
    {0x0132, 0x1E, {0xDE, 0xC6, 0xC6, 0xC6, 0xC6, 0xD6, 0xCC, 0x00}},
    {0x0133, 0x1F, {0x66, 0x00, 0xE6, 0x66, 0x66, 0x66, 0xF6, 0x0C}},
}};

std::uint8_t CodeOf(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint8_t>(c);
    for (const ExtraGlyph& extra : ExtraGlyphs)
        if (extra.codePoint == c) return extra.code;
    for (std::size_t i = 0; i < UpperHalf.size(); ++i)
        if (UpperHalf[i] == c) return static_cast<std::uint8_t>(128 + i);
    return '?';
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::vector<std::uint8_t> Utf8ToCodePage(std::string_view text) {
    std::vector<std::uint8_t> codes;
    codes.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto b = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t c = 0;
        if (b < 0x80) {
            length = 1;
            c = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
            c = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
            c = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
            c = b & 0x07;
        }
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto t = static_cast<unsigned char>(text[i + k]);
            if ((t & 0xC0) != 0x80) valid = false;
            else c = (c << 6) | (t & 0x3F);
        }
        if (!valid) {
            // A stray byte is one unknown character.
            codes.push_back('?');
            ++i;
            continue;
        }
        codes.push_back(CodeOf(c));
        i += length;
    }
    return codes;
}

std::string CodePageToUtf8(std::uint8_t code) {
    std::string out;
    for (const ExtraGlyph& extra : ExtraGlyphs)
        if (extra.code == code) {
            AppendUtf8(out, extra.codePoint);
            return out;
        }
    if (code < 0x80) out += static_cast<char>(code);
    else AppendUtf8(out, UpperHalf[code - 128]);
    return out;
}

void DrawGlyph(int x, int y, std::uint8_t code, int colour, int background) {
    Framebuffer& f = Frame();
    const auto* glyph = &fontdata::Glyphs[code];
    for (const ExtraGlyph& extra : ExtraGlyphs)
        if (extra.code == code) glyph = &extra.rows;
    for (int row = 0; row < 8; ++row) {
        const int py = y + row;
        if (py < 0 || py >= f.height) continue;
        for (int col = 0; col < 8; ++col) {
            const int px = x + col;
            if (px < 0 || px >= f.width) continue;
            const bool on = ((*glyph)[row] >> (7 - col)) & 1;
            if (on)
                f.pixels[static_cast<std::size_t>(py) * f.width + px] =
                    static_cast<std::uint8_t>(colour);
            else if (background >= 0)
                f.pixels[static_cast<std::size_t>(py) * f.width + px] =
                    static_cast<std::uint8_t>(background);
        }
    }
    FrameChanged();
}

}  // namespace platform::detail
