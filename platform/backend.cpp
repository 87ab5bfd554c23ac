// Which backend shows the framebuffer and feeds the input.
#include "platform/backend.h"

#include "platform/internal.h"

namespace platform {

namespace {
#ifdef __EMSCRIPTEN__
Backend backend = Backend::Browser;
#else
Backend backend = Backend::Window;
#endif
}  // namespace

void UseBackend(Backend b) { backend = b; }
Backend CurrentBackend() { return backend; }

namespace {
bool fullScreen = false;
}  // namespace

void SetFullScreen(bool on) {
    fullScreen = on;
    if (backend == Backend::Window) detail::WindowFullScreen(on);
}

bool FullScreen() { return fullScreen; }

void SetGameInProgress(bool inProgress) {
    if (backend == Backend::Browser) detail::BrowserGameInProgress(inProgress);
}

void PumpEvents() {
    if (backend == Backend::Window) detail::WindowPump();
    if (backend == Backend::Browser) detail::BrowserPump(true);
}

}  // namespace platform
