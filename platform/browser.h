// The backend of a web page: the framebuffer on its canvas, the page's keys
// and pointer, waits that hand the page its turn, and the game's folder kept
// in the browser's storage.
#pragma once

#include <string_view>

#include "platform/keymap.h"

namespace platform {

// A key-down of the page (KeyboardEvent.key, and whether Ctrl or Alt is
// held) to the DOS codes of the game: the names of the special keys as in
// MapKeyDown, one printed character as its code in the font's code page,
// Ctrl+letter 1..26. Ctrl with Alt is AltGr and types its character; Ctrl or
// Alt alone with another character is the browser's, and gives nothing, as
// do names the game has no code for ("Shift", "Dead", "Unidentified").
MappedKey MapBrowserKey(std::string_view key, bool ctrl, bool alt);

}  // namespace platform
