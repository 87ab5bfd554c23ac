// The keyboard queue with its DOS codes, delays, and the text console drawn
// into the graphics screen in 8 x 8 character cells.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Extended keys arrive as 0 followed by their second code.
namespace keys {
constexpr std::uint8_t Extended = 0;
constexpr std::uint8_t Backspace = 8, Tab = 9, Enter = 13, Escape = 27, Space = 32;
constexpr std::uint8_t F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                       F9 = 67, F10 = 68, F11 = 133;
constexpr std::uint8_t Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                       PgDn = 81;
}  // namespace keys

// True when a key code is waiting. Handles window events; sleeps a little
// when nothing is waiting, so that polling loops do not spin a core. A poll
// that follows an empty one with no delay between (a loop that only waits)
// sleeps in the window until an input comes or the clock's next second.
bool KeyPressed();
// Whether an input (a key or a click) is waiting, as the last events
// handled (PumpEvents) left it; never sleeps, so that a long computation can
// look now and then. Headless, what the script gives without a wait.
bool InputWaiting();
// Waits for and takes the next code.
std::uint8_t ReadKey();
// Empties the key queue.
void FlushKeys();

// A key, or a press of the pointer's left button (a click, a tap): what the
// waits take that a tap ends as well as a key.
struct KeyOrClick {
    bool clicked = false;
    int x = 0, y = 0;       // where the click was pressed
    std::uint8_t code = 0;  // else the key: an extended key's second code,
    bool extended = false;  // with this set
};
// Waits for a key or a click, whichever comes first; with no pointer (no
// window), for a key.
KeyOrClick ReadKeyOrClick();
// The same, taking one code as ReadKey does: an extended key gives 0 and
// leaves its second code waiting.
KeyOrClick ReadCodeOrClick();

void Delay(int milliseconds);

// Text console: 1-based columns and rows of 8 x 8 cells.
void ClrScr();
void TextColor(int colour);
void GotoXY(int column, int row);
// One line of input with echo at the text cursor; Backspace edits, Enter ends,
// Esc clears the line. At most maxLength characters are kept.
std::string ReadLine(int maxLength = 80);

// A screenshot of the framebuffer into the current directory under a new
// name; returns the name, or an empty text on failure.
std::string SaveScreenshot();
// Whether a screenshot was asked for (F12) since the last call, with the
// name it was saved under, empty when it could not be.
bool TakeScreenshotReport(std::string& name);

}  // namespace platform
