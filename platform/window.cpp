// The SDL2 window: the framebuffer scaled to fit with its proportions kept,
// sharp, letterboxed, presented when it changed; full screen at Alt+Enter;
// its keys, pointer and close; the waits that sleep until an input comes.
// SDL2 is loaded when the window first opens.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/internal.h"
#include "platform/keymap.h"
#include "platform/library.h"
#include "platform/pointer.h"
#include "platform/window.h"

namespace platform::detail {

namespace {

// The functions of SDL2 that the window calls, bound when it first opens.
// clang-format off
#define ORVANDE_SDL_FUNCTIONS(X)                                                              \
    X(SetHint) X(InitSubSystem) X(QuitSubSystem) X(Quit) X(GetError) X(GetCurrentVideoDriver) \
    X(GetDisplayUsableBounds) X(CreateWindow) X(DestroyWindow) X(GetWindowSize)               \
    X(SetWindowMinimumSize) X(CreateRenderer) X(DestroyRenderer) X(GetRendererOutputSize)     \
    X(CreateTexture) X(DestroyTexture) X(UpdateTexture) X(SetRenderDrawColor) X(RenderClear)  \
    X(RenderCopy) X(RenderPresent) X(StartTextInput) X(ShowCursor) X(PollEvent)               \
    X(WaitEventTimeout) X(SetWindowFullscreen)
// clang-format on

struct SdlFunctions {
#define ORVANDE_SDL_POINTER(name) decltype(&::SDL_##name) SDL_##name = nullptr;
    ORVANDE_SDL_FUNCTIONS(ORVANDE_SDL_POINTER)
#undef ORVANDE_SDL_POINTER
};
SdlFunctions sdl;
bool sdlLoaded = false;

bool LoadSdl(std::string* error) {
    return LoadLibraryOnce(
        "libSDL2-2.0.so.0", "SDL2", sdlLoaded,
        [](void* library, std::string* why) {
            bool bound = true;
#define ORVANDE_SDL_BIND(name) \
    bound = bound && BindFunction(library, "SDL_" #name, sdl.SDL_##name, why);
            ORVANDE_SDL_FUNCTIONS(ORVANDE_SDL_BIND)
#undef ORVANDE_SDL_BIND
            return bound;
        },
        error);
}

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::vector<std::uint32_t> rgba;
// What the window shows: the frame's pixels and colours at the last present,
// so that a frame drawn again the same is not presented again, and only the
// rows that changed are converted and uploaded.
std::vector<std::uint8_t> shownPixels;
std::array<std::uint32_t, 16> shownColours{};
// The window must be drawn whole (just opened, exposed, resized).
bool redrawWhole = true;
// The frame's generation at the last present.
std::uint64_t presented = ~std::uint64_t{0};

using Clock = std::chrono::steady_clock;
Clock::time_point lastPoll{}, lastPresent{};
constexpr auto PollInterval = std::chrono::milliseconds(4);
constexpr auto PresentInterval = std::chrono::milliseconds(16);

Letterbox Place() {
    const Framebuffer& f = Frame();
    int ww = 0, wh = 0;
    sdl.SDL_GetRendererOutputSize(renderer, &ww, &wh);
    return FitFrame(ww, wh, f.width, f.height);
}

// The rows first..last that differ from what the window shows; false when none.
bool ChangedRows(const Framebuffer& f, const std::array<std::uint32_t, 16>& colours, int& first,
                 int& last) {
    first = 0;
    last = f.height - 1;
    if (redrawWhole || colours != shownColours || shownPixels.size() != f.pixels.size())
        return true;
    const auto w = static_cast<std::size_t>(f.width);
    auto same = [&](int y) {
        return std::memcmp(f.pixels.data() + y * w, shownPixels.data() + y * w, w) == 0;
    };
    while (first <= last && same(first)) ++first;
    while (last >= first && same(last)) --last;
    return first <= last;
}

void Present() {
    const Framebuffer& f = Frame();
    presented = FrameGeneration();
    if (texture == nullptr || f.width <= 0) return;
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i)
        colours[i] = 0xFF000000u | (std::uint32_t(f.palette[i].r) << 16) |
                     (std::uint32_t(f.palette[i].g) << 8) | f.palette[i].b;
    int first = 0, last = 0;
    if (!ChangedRows(f, colours, first, last)) return;
    const auto w = static_cast<std::size_t>(f.width);
    rgba.resize(f.pixels.size());
    const std::uint8_t* from = f.pixels.data();
    std::uint32_t* to = rgba.data();
    const std::uint32_t* c = colours.data();
    for (std::size_t i = first * w, n = (last + 1) * w; i < n; ++i) to[i] = c[from[i] & 15];
    const SDL_Rect rows{0, first, f.width, last - first + 1};
    sdl.SDL_UpdateTexture(texture, &rows, rgba.data() + first * w, f.width * 4);
    shownPixels = f.pixels;
    shownColours = colours;
    redrawWhole = false;
    sdl.SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    sdl.SDL_RenderClear(renderer);
    const Letterbox p = Place();
    const SDL_Rect target{p.x, p.y, p.w, p.h};
    sdl.SDL_RenderCopy(renderer, texture, nullptr, &target);
    sdl.SDL_RenderPresent(renderer);
    lastPresent = Clock::now();
}

void ToFrame(int wx, int wy, int& fx, int& fy) {
    const Framebuffer& f = Frame();
    int winW = 0, winH = 0, outW = 0, outH = 0;
    sdl.SDL_GetWindowSize(window, &winW, &winH);
    sdl.SDL_GetRendererOutputSize(renderer, &outW, &outH);
    WindowToFrame(wx, wy, winW, winH, outW, outH, f.width, f.height, fx, fy);
}

QueuedButtons buttons;
int pointerX = 0, pointerY = 0;
bool pointerMoved = false;

int ButtonBit(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return 1;
        case SDL_BUTTON_RIGHT: return 2;
        case SDL_BUTTON_MIDDLE: return 4;
        default: return 0;
    }
}

// Handles one event; true when it is an input (a key, the pointer).
bool HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: throw ProgramExit{0};
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramExit{0};
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                redrawWhole = true;
                presented = ~std::uint64_t{0};
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) buttons.LetGo();
            return false;
        case SDL_KEYDOWN: {
            const MappedKey k = MapKeyDown(e.key.keysym.sym, e.key.keysym.mod);
            if (k.screenshot) {
                if (!e.key.repeat) SaveScreenshot();
                return false;
            }
            if (k.fullScreen) {
                if (!e.key.repeat) SetFullScreen(!FullScreen());
                return false;
            }
            for (int i = 0; i < k.count; ++i) QueueKey(k.codes[i]);
            return k.count > 0;
        }
        case SDL_TEXTINPUT:
            for (std::uint8_t c : MapTextInput(e.text.text)) QueueKey(c);
            return true;
        case SDL_MOUSEMOTION:
            ToFrame(e.motion.x, e.motion.y, pointerX, pointerY);
            pointerMoved = true;
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ToFrame(e.button.x, e.button.y, pointerX, pointerY);
            pointerMoved = true;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                buttons.Press(ButtonBit(e.button.button), pointerX, pointerY);
            else buttons.Release(ButtonBit(e.button.button));
            return true;
        default: return false;
    }
}

// Every event that waits; true when an input was among them.
bool HandleEvents() {
    bool input = false;
    SDL_Event e;
    while (sdl.SDL_PollEvent(&e)) input = HandleEvent(e) || input;
    lastPoll = Clock::now();
    return input;
}

// SDL's software renderer, and the window's surface in memory with no
// renderer behind it, unless the environment asks otherwise (SDL_RENDER_DRIVER,
// SDL_FRAMEBUFFER_ACCELERATION: a hint set here gives way to its variable).
// The screen is small and presented only when it changed; an accelerated
// renderer on a desktop without a GPU is a software GL stack that costs a
// hundred megabytes and slows the first picture, and telling whether a GPU
// serves it would take loading that stack.
void ChooseRenderer() {
    sdl.SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    sdl.SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
}

}  // namespace

bool WindowIsOpen() { return window != nullptr; }

bool WindowOpen(std::string* error) {
    if (!LoadSdl(error)) return false;
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    const bool driverChosen = chosen != nullptr && *chosen != 0;
    if (!driverChosen) {
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const char* x11 = std::getenv("DISPLAY");
        if ((wayland == nullptr || *wayland == 0) && (x11 == nullptr || *x11 == 0)) {
            if (error) *error = "no display (DISPLAY is not set)";
            return false;
        }
        // Only X: do not let the library try the others, which would only
        // complain, or fall back to drawing nowhere.
        if (wayland == nullptr || *wayland == 0) sdl.SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) {
            *error = sdl.SDL_GetError();
            if (const char* x11 = std::getenv("DISPLAY"); !driverChosen && x11 && *x11)
                *error += std::string(" (DISPLAY=") + x11 + ")";
        }
        return false;
    }
    const char* driver = sdl.SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        if (error) *error = "no display to open a window on";
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    sdl.SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    ChooseRenderer();
    const Framebuffer& f = Frame();
    WindowSize size{f.width, f.height};
    SDL_Rect usable{};
    if (sdl.SDL_GetDisplayUsableBounds(0, &usable) == 0)
        size = InitialWindowSize(usable.w, usable.h, f.width, f.height);
    // Resizable (and so maximisable), its picture following; on the whole
    // screen when that was asked for.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | (FullScreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window = sdl.SDL_CreateWindow("Orvande", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                                  size.h, flags);
    if (window == nullptr) {
        if (error) *error = sdl.SDL_GetError();
        sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer = sdl.SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = sdl.SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = sdl.SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer != nullptr)
        texture = sdl.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, f.width, f.height);
    if (texture == nullptr) {
        if (error) *error = sdl.SDL_GetError();
        WindowClose();
        return false;
    }
    sdl.SDL_SetWindowMinimumSize(window, std::min(f.width, 320), std::min(f.height, 200));
    sdl.SDL_StartTextInput();
    sdl.SDL_ShowCursor(SDL_DISABLE);
    buttons.LetGo();
    pointerMoved = false;
    redrawWhole = true;
    Present();
    return true;
}

void WindowClose() {
    if (!sdlLoaded) return;
    if (texture) sdl.SDL_DestroyTexture(texture);
    if (renderer) sdl.SDL_DestroyRenderer(renderer);
    if (window) sdl.SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl.SDL_Quit();
}

void WindowPump() {
    if (window == nullptr) return;
    const auto now = Clock::now();
    if (now - lastPoll < PollInterval) return;
    HandleEvents();
    if (presented != FrameGeneration() && now - lastPresent >= PresentInterval) Present();
}

bool WindowWait(int milliseconds) {
    if (window == nullptr) return false;
    const bool bounded = milliseconds >= 0;
    const auto end = Clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
    for (;;) {
        if (HandleEvents()) return true;
        const auto now = Clock::now();
        // A frame drawn shows at once, or as soon as the pace of presents allows.
        bool framePending = presented != FrameGeneration();
        if (framePending && now - lastPresent >= PresentInterval) {
            Present();
            framePending = false;
        }
        if (bounded && now >= end) return false;
        auto wake = bounded ? end : Clock::time_point::max();
        if (framePending) wake = std::min(wake, lastPresent + PresentInterval);
        int timeout = -1;
        if (wake != Clock::time_point::max())
            timeout = std::max(
                1,
                static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(wake - now).count()));
        // Other events (the window exposed, resized) are handled, and the
        // sleep goes on.
        SDL_Event e;
        if (sdl.SDL_WaitEventTimeout(&e, timeout) == 1 && (HandleEvent(e) || HandleEvents()))
            return true;
    }
}

int WindowPointer(std::int16_t& x, std::int16_t& y, std::int16_t& held) {
    WindowPump();
    // A position only when the pointer moved since the last read, so that a
    // move by the program holds until the person moves the pointer.
    if (pointerMoved) {
        x = static_cast<std::int16_t>(pointerX);
        y = static_cast<std::int16_t>(pointerY);
        pointerMoved = false;
    }
    int cx = 0, cy = 0, cb = 0;
    // A click is reported where it was pressed, once even if already released.
    const int pressed = buttons.Read(cx, cy, cb);
    if (pressed != 0) {
        x = static_cast<std::int16_t>(cx);
        y = static_cast<std::int16_t>(cy);
        pointerMoved = true;  // the next read gives the present place
    }
    held = static_cast<std::int16_t>(cb);
    return pressed;
}

void WindowForgetButtons() { buttons.Forget(); }

void WindowFullScreen(bool on) {
    if (window == nullptr) return;
    sdl.SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redrawWhole = true;
    presented = ~std::uint64_t{0};
}

void WindowShowCursor(bool shown) {
    if (window) sdl.SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform::detail

namespace platform {

Letterbox FitFrame(int drawableW, int drawableH, int frameW, int frameH) {
    Letterbox p;
    if (frameW <= 0 || frameH <= 0) return p;
    const double largest = std::min(double(drawableW) / frameW, double(drawableH) / frameH);
    const int whole = std::min(drawableW / frameW, drawableH / frameH);
    if (whole >= 1 && whole >= WholeScaleShare * largest) {
        p.w = frameW * whole;
        p.h = frameH * whole;
    } else if (long{drawableW} * frameH <= long{drawableH} * frameW) {
        // As wide as the window, the height in proportion.
        p.w = drawableW;
        p.h = std::max(1, static_cast<int>(long{frameH} * drawableW / frameW));
    } else {
        p.h = drawableH;
        p.w = std::max(1, static_cast<int>(long{frameW} * drawableH / frameH));
    }
    p.x = (drawableW - p.w) / 2;
    p.y = (drawableH - p.h) / 2;
    return p;
}

WindowSize InitialWindowSize(int usableW, int usableH, int frameW, int frameH) {
    // Room for the title bar and the panels of the desktop.
    constexpr int TitleBar = 48;
    const Letterbox p = FitFrame(usableW, std::max(1, usableH - TitleBar), frameW, frameH);
    return {p.w, p.h};
}

void WindowToFrame(int wx, int wy, int windowW, int windowH, int drawableW, int drawableH,
                   int frameW, int frameH, int& fx, int& fy) {
    const double ux = windowW > 0 ? double(drawableW) / windowW : 1.0;
    const double uy = windowH > 0 ? double(drawableH) / windowH : 1.0;
    const Letterbox p = FitFrame(drawableW, drawableH, frameW, frameH);
    const double dx = wx * ux - p.x, dy = wy * uy - p.y;
    fx = dx < 0 ? -1 : int(dx * frameW / p.w);
    fy = dy < 0 ? -1 : int(dy * frameH / p.h);
}

}  // namespace platform
