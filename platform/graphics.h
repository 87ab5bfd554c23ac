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
constexpr int Detect = 0, CGA = 1, MCGA = 2, EGA = 3, EGA64 = 4, EGAMono = 5,
              IBM8514 = 6, HercMono = 7, ATT400 = 8, VGA = 9, PC3270 = 10;

// GraphResult values.
constexpr int GrOk = 0, GrNotDetected = -2, GrInvalidMode = -10;

constexpr int SolidLn = 0;
constexpr int NormWidth = 1, ThickWidth = 3;

using FillPattern = std::array<std::uint8_t, 8>;

// The adapter is chosen by ORVANDE_ADAPTER (vga, ega, ega64, herc, cga, mcga)
// or by SelectAdapter before InitGraph; VGA otherwise. An unknown name makes
// InitGraph fail, and GraphErrorText says why.
bool SelectAdapter(std::string_view name);
void InitGraph(int& driver, int& mode, const char* path);
void DetectGraph(int& driver, int& mode);
int GraphResult();
std::string GraphErrorText();
int GetMaxX();
int GetMaxY();
void SetGraphMode(int mode);
void CloseGraph();

void SetColor(int colour);
int GetColor();
void SetLineStyle(int style, unsigned pattern, int thickness);
void SetFillPattern(const FillPattern& pattern, int colour);

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);

void Bar(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int radius);
void Ellipse(int x, int y, int startAngle, int endAngle, int xRadius, int yRadius);
void FloodFill(int x, int y, int border);
// UTF-8 text in the 8 x 8 font; only the glyphs' own pixels are painted.
void OutTextXY(int x, int y, std::string_view text);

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

// Writes the framebuffer as a PNG in its own resolution.
bool WritePng(const std::string& path, std::string* error = nullptr);

// Every text written, for tests that read the screen without matching pixels.
struct TextEvent {
    int x, y, colour;
    std::string text;
};
const std::vector<TextEvent>& TextLog();
void ClearTextLog();

}  // namespace platform
