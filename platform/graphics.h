// Raster graphics on an in-memory, palette-indexed framebuffer, with the
// adapters of the game and one drawing state (colour, fill, line style).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Driver numbers.
constexpr int Detect = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMono = 5, IBM8514 = 6,
              HercMono = 7, ATT400 = 8, VGA = 9, PC3270 = 10;

// GraphResult values.
constexpr int GrOk = 0, GrNotDetected = -2, GrInvalidMode = -10;

constexpr int SolidLn = 0;
constexpr int NormWidth = 1, ThickWidth = 3;

using FillPattern = std::array<std::uint8_t, 8>;

// The adapter is chosen by ORVANDE_ADAPTER (vga, ega, ega64, herc, cga, mcga)
// or by SelectAdapter before InitGraph; VGA otherwise. An unknown name makes
// InitGraph fail, and GraphErrorText says why. SelectAdapter returns false
// for an unknown name; an empty name goes back to ORVANDE_ADAPTER.
//   vga   driver 9 mode 2, 640 x 480, 16 colours (the default)
//   ega   driver 3 mode 1, 640 x 350, 16 colours; ega64 driver 4, the same
//   herc  driver 7 mode 0, 720 x 348, 2 colours
//   cga   driver 1 mode 4, 320 x 200, 4 colours (0 black, 1 green, 2 red,
//         3 brown); SetGraphMode keeps that screen
//   mcga  driver 2 mode 5, 640 x 480, 2 colours
// Colours: the standard default 16-colour palette; 2-colour screens 0 black,
// 1 white. A colour beyond the screen's colours is kept as the hardware
// would: its low bits only (colour & (colours - 1)).
// In the window backend InitGraph opens the window; with no display it
// fails (GraphResult non-zero, GraphErrorText saying why).
bool SelectAdapter(std::string_view name);
void InitGraph(int& driver, int& mode, const char* path);
void DetectGraph(int& driver, int& mode);
int GraphResult();
std::string GraphErrorText();
int GetMaxX();
int GetMaxY();
void SetGraphMode(int mode);
void CloseGraph();

// The drawing state after InitGraph and SetGraphMode: the highest colour,
// a solid fill in it, solid lines one pixel wide.
void SetColor(int colour);
int GetColor();
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillPattern(const FillPattern& pattern, int colour);

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);

// Fill patterns are aligned to the screen: bit 7 of byte (y mod 8) is the
// pixel with x mod 8 == 0; 1 bits in the fill colour, 0 bits in colour 0.
// Bar: both corners included, no outline.
void Bar(int x1, int y1, int x2, int y2);
// Thick (3-pixel) lines are centred on the outline, corners filled.
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
// From startAngle to endAngle counter-clockwise in degrees, 0 pointing
// right and 90 up (y grows downward); 0 to 360 is the whole ellipse. Thick
// lines draw the outline with a 3-pixel plus.
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
// Paints the current fill over the 4-connected area around (x, y) whose
// pixels are not of the border colour; nothing when (x, y) is of it.
void FloodFill(int x, int y, int border);
// UTF-8 text in the 8 x 8 font; only the glyphs' own pixels are painted,
// in the colour the contrast rule gives for the pen on the colour most of
// the text's cells hold (the pen itself without a rule).
void OutTextXY(int x, int y, std::string_view text);
// The width OutTextXY gives the text, in pixels.
int TextWidth(std::string_view text);
// The rule a text's colour follows: from the pen and the background, the
// colour to draw in. The display installs its scheme's; nullptr for none.
using ContrastRule = int (*)(int pen, int background);
void SetContrastRule(ContrastRule rule);
ContrastRule GetContrastRule();

// An image holds its width and height (two little-endian 16-bit words) and
// one palette index a pixel. PutImage ops: 0 copy, 1 xor, 2 or, 3 and, 4 not.
using Image = std::vector<std::uint8_t>;
unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, Image& buffer);
void PutImage(int x, int y, const Image& buffer, int op);

struct Rgb {
    std::uint8_t r, g, b;
};

// The framebuffer as it stands: width x height palette indices, row by row.
struct Framebuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::array<Rgb, 16> palette{};
};
const Framebuffer& Screen();

// Every text written, for tests that read the screen without matching pixels
// (the oldest half is dropped once it holds 65536 texts).
struct TextEvent {
    int x, y, colour;
    std::string text;
};
const std::vector<TextEvent>& TextLog();
void ClearTextLog();

}  // namespace platform
