// Which backend shows the framebuffer and feeds the input: the SDL2 window,
// or the headless backend of the tests and the screenshot option, whose keys,
// clicks and clock are scripted.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

enum class Backend { Window, Headless };

// Chosen before InitGraph; the window is the default.
void UseBackend(Backend backend);
Backend CurrentBackend();

// Thrown by the headless backend when the program waits for input and the
// script has nothing more to give: the scripted run is over.
struct ScriptEnded : std::runtime_error {
    ScriptEnded() : std::runtime_error("script ended") {}
};

// Thrown to end the program with an exit code: the window was closed, or the
// person left through the quit prompt. The entry point catches it.
struct ProgramExit {
    int code;
};

// Handles pending window events (redraw, resize, close). Cheap; long loops
// that read no key or clock call it now and then to keep the window alive.
void PumpEvents();

namespace headless {

// Scripted input, taken in order.
void PushKey(std::uint8_t code);             // a plain key's character code
void PushExtendedKey(std::uint8_t second);   // 0 then the second code
void PushText(std::string_view characters);  // one plain key per character
// Pointer moves to (x, y) with these buttons down, then (when release) up.
void PushClick(int x, int y, int buttons = 1, bool release = true);
// Nothing arrives for this long (clock milliseconds).
void PushWait(int milliseconds);
// The framebuffer is written here when this point of the script is reached.
void PushScreenshot(const std::string& path);

// Reads a script text, one item a line: key NAME|CODE, text CHARS,
// click X Y [BUTTONS], wait MS, shot FILE. Returns false with a message.
bool LoadScript(std::string_view script, std::string* error);

// The controlled clock: starts at this time of day and advances only by
// Delay, waits and idle polls; frozen, it never advances.
void SetClock(int hour, int minute, int second);
void FreezeClock(bool frozen);
void AdvanceClock(int milliseconds);

// Forgets all queued input and pointer state.
void Reset();

}  // namespace headless

}  // namespace platform
