// Placeholder until the presentation lands: nothing is drawn.
#include "display/display.h"

namespace display {

std::uint8_t OutlineColour = 0;
std::uint8_t StarterColour = 0;
std::uint8_t FrameColour = 0;
// These keep their zero start value here: the mouse functions below do not write to them.
std::int16_t MouseX = 0, MouseY = 0, MouseButtons = 0;

void SetSchemeColours(std::int16_t) {}
void SelectPen(std::uint8_t, std::uint8_t, std::int16_t) {}
void DrawBoardBackground(std::int16_t, std::int16_t, std::int16_t) {}
void MouseShow() {}
void MouseHide() {}
// Only the buttons are written, so a caller that polls sees none pressed. The two coordinates keep
// whatever the caller had in them, so a caller that uses them must give them a value before the
// call.
void MouseRead(std::int16_t&, std::int16_t&, std::int16_t& buttons) { buttons = 0; }
void MouseMoveTo(const std::int16_t&, const std::int16_t&) {}
void MouseSetRange(std::int16_t, std::int16_t) {}
void PaintSquare(std::string_view, std::uint8_t, std::uint8_t) {}
void ShowSquare(std::string_view, std::uint8_t, std::uint8_t) {}
void RedrawBoard() {}
void DrawSquareNumbers(std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t, std::int16_t) {}
void DrawSideLabels(std::uint8_t, std::int16_t, std::int16_t) {}
void DrawMoveList() {}
void ShowEditorPanel() {}
void TitleScreen(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t) {}

}  // namespace display
