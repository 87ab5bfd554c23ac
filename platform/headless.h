// The headless backend of the tests and the screenshot option: scripted keys,
// clicks, waits and screenshots, and a controlled clock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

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
// click X Y [BUTTONS], wait MS, shot FILE, close (the program exits as by
// the window's close button); blank lines and lines starting with # are
// skipped. NAME is one of Enter Esc Space Backspace Tab F1..F12
// Up Down Left Right Home End PgUp PgDn Ins Del (any case; F12 takes a
// numbered screenshot as in the window), CODE a plain code 0..255; text
// types every character after "text " (UTF-8), blanks included. The items
// are appended to what is queued. Returns false with "line N: why".
//
// Input is handed out only when the program asks for it. Each idle poll
// (KeyPressed finding nothing) lets 10 ms pass on the clock and in a wait.
// A click holds its buttons until the program has read the pointer once
// and polls again (or has read it 50 times, polling nothing else); a key
// flush lets go of a click already handed out, as of the keys.
// When the script is exhausted ReadKey throws ScriptEnded at once, and
// KeyPressed after 100 further empty polls, PointerRead after 1000 reads.
bool LoadScript(std::string_view script, std::string* error);
// The longest line a script may have, in bytes, its line end aside.
constexpr std::size_t MaxScriptLine = 4096;

// The controlled clock: starts at this time of day and advances only by
// Delay, waits and idle polls; frozen, it never advances.
void SetClock(int hour, int minute, int second);
void FreezeClock(bool frozen);
void AdvanceClock(int milliseconds);

// Forgets all queued input and pointer state.
void Reset();

// For tests: the headless backend on a fresh screen of this adapter (Reset,
// SelectAdapter, InitGraph; the text log emptied, the clock unfrozen at
// 12:00:00). Returns false for an unknown adapter.
bool Start(std::string_view adapter = "vga");

}  // namespace headless

}  // namespace platform
