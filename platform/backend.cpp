// Which backend shows the framebuffer and feeds the input.
#include "platform/backend.h"

#include "platform/internal.h"

namespace platform {

namespace {
Backend backend = Backend::Window;
}  // namespace

void UseBackend(Backend b) { backend = b; }
Backend CurrentBackend() { return backend; }

void PumpEvents() {
    if (backend == Backend::Window) detail::WindowPump();
}

}  // namespace platform
