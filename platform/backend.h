// Which backend shows the framebuffer and feeds the input: the SDL2 window,
// the headless backend of the tests and the screenshot option, whose keys,
// clicks and clock are scripted, or the canvas of a web page.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

enum class Backend { Window, Headless, Browser };

// Chosen before InitGraph; the window is the default, the page in a browser build.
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

// Whether the window covers the whole screen: asked for before it opens
// (--fullscreen), and switched by Alt+Enter. Nothing elsewhere.
void SetFullScreen(bool fullScreen);
bool FullScreen();

// Whether the game in progress has moves that ending the program now would
// cut short: the page asks the person before it is left. Nothing elsewhere.
void SetGameInProgress(bool inProgress);

// Handles pending window events (redraw, resize, close). Cheap; long loops
// that read no key or clock call it now and then to keep the window alive
// (in the browser, to give the page its turn now and then).
void PumpEvents();

}  // namespace platform
