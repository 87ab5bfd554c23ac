// Colours, fill patterns, pens and screen regions; the pointer; the board and
// its pieces; the side panel and move list; the title screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/graphics.h"

namespace display {

extern std::uint8_t OutlineColour;
extern std::uint8_t StarterColour;
extern std::uint8_t FrameColour;

constexpr platform::FillPattern EmptyPattern{0, 0, 0, 0, 0, 0, 0, 0};
constexpr platform::FillPattern StripePattern{0xAA, 0xAA, 0xAA, 0xAA,
                                              0xAA, 0xAA, 0xAA, 0xAA};
constexpr platform::FillPattern HalftonePattern{0xAA, 0x55, 0xAA, 0x55,
                                                0xAA, 0x55, 0xAA, 0x55};
constexpr platform::FillPattern SolidPattern{0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF};

// Pen roles.
constexpr std::uint8_t FramePen = 0, SecondOutlinePen = 1, EmptySquarePen = 2,
                       SecondBlinkPen = 3, StarterOutlinePen = 5;

void SetSchemeColours(std::int16_t scheme);
void SelectPen(std::uint8_t role, std::uint8_t thickness, std::int16_t scheme);
void DrawBoardBackground(std::int16_t scheme, std::int16_t cellWidth, std::int16_t cellHeight);

// The colour a pen role gives in a scheme, or -1 when it sets none.
int PenColour(std::uint8_t role, std::int16_t scheme);
// How many colours the scheme's screen shows (2, 4 or 16); colour indices
// are taken modulo this count.
int ColourCount(std::int16_t scheme);
// The colour itself when it shows on the background in the scheme, else the
// colour most unlike the background.
int VisibleOn(int colour, int background, std::int16_t scheme);

// The pointer.
extern std::int16_t MouseX, MouseY, MouseButtons;
void MouseShow();
void MouseHide();
void MouseRead(std::int16_t& x, std::int16_t& y, std::int16_t& buttons);
void MouseMoveTo(const std::int16_t& x, const std::int16_t& y);
void MouseSetRange(std::int16_t maxX, std::int16_t maxY);
// A click the board takes: the left button alone, on the board.
bool IsBoardClick(std::int16_t x, std::int16_t y, std::int16_t buttons);

// Board and pieces. The code is a one-character piece text ("0".."5").
// SquareImages[code] is the empty square (0) and the four pieces (1..4),
// each a copy of one dark square with its frame, made by the title screen.
extern std::array<platform::Image, 5> SquareImages;
extern unsigned SquareImageSize;
void PaintSquare(std::string_view code, std::uint8_t row, std::uint8_t column);
void ShowSquare(std::string_view code, std::uint8_t row, std::uint8_t column);
void RedrawBoard();
void DrawSquareNumbers(std::uint8_t atBottom, std::uint8_t inverted, std::uint8_t cellWidth,
                       std::uint8_t cellHeight, std::int16_t scheme);

// Side panel.
void DrawSideLabels(std::uint8_t atBottom, std::int16_t cellWidth, std::int16_t cellHeight);
void DrawMoveList();
void ShowEditorPanel();

// Title screen; also makes the square images every later board copies.
void TitleScreen(std::int16_t cellWidth, std::int16_t cellHeight, std::int16_t screenMaxX,
                 std::int16_t screenMaxY, std::int16_t scheme);

}  // namespace display
