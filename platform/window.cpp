// The SDL2 window: the framebuffer scaled by a whole factor with sharp pixels,
// letterboxed, presented as the program draws; its keys, pointer and close.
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
#include "platform/pointer.h"
#include "platform/window.h"

namespace platform::detail {

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;
std::vector<std::uint32_t> rgba;
std::uint64_t presented = ~std::uint64_t{0};

using Clock = std::chrono::steady_clock;
Clock::time_point lastPoll{}, lastPresent{};
constexpr auto PollInterval = std::chrono::milliseconds(4);
constexpr auto PresentInterval = std::chrono::milliseconds(16);

Letterbox Place() {
    const Framebuffer& f = Frame();
    int ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &ww, &wh);
    return FitFrame(ww, wh, f.width, f.height);
}

void Present() {
    const Framebuffer& f = Frame();
    if (texture == nullptr || f.width <= 0) return;
    rgba.resize(f.pixels.size());
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i)
        colours[i] = 0xFF000000u | (std::uint32_t(f.palette[i].r) << 16) |
                     (std::uint32_t(f.palette[i].g) << 8) | f.palette[i].b;
    const std::uint8_t* from = f.pixels.data();
    std::uint32_t* to = rgba.data();
    const std::uint32_t* c = colours.data();
    for (std::size_t i = 0, n = f.pixels.size(); i < n; ++i) to[i] = c[from[i] & 15];
    SDL_UpdateTexture(texture, nullptr, rgba.data(), f.width * 4);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const Letterbox p = Place();
    const SDL_Rect target{p.x, p.y, p.w, p.h};
    SDL_RenderCopy(renderer, texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    presented = FrameGeneration();
    lastPresent = Clock::now();
}

void ToFrame(int wx, int wy, int& fx, int& fy) {
    const Framebuffer& f = Frame();
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window, &winW, &winH);
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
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

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: throw ProgramExit{0};
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) throw ProgramExit{0};
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED)
                presented = ~std::uint64_t{0};
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) buttons.LetGo();
            break;
        case SDL_KEYDOWN: {
            const MappedKey k = MapKeyDown(e.key.keysym.sym, e.key.keysym.mod);
            if (k.screenshot) {
                if (!e.key.repeat) SaveScreenshot();
                break;
            }
            for (int i = 0; i < k.count; ++i) QueueKey(k.codes[i]);
            break;
        }
        case SDL_TEXTINPUT:
            for (std::uint8_t c : MapTextInput(e.text.text)) QueueKey(c);
            break;
        case SDL_MOUSEMOTION:
            ToFrame(e.motion.x, e.motion.y, pointerX, pointerY);
            pointerMoved = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            ToFrame(e.button.x, e.button.y, pointerX, pointerY);
            pointerMoved = true;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                buttons.Press(ButtonBit(e.button.button), pointerX, pointerY);
            else buttons.Release(ButtonBit(e.button.button));
            break;
        default: break;
    }
}

}  // namespace

bool WindowIsOpen() { return window != nullptr; }

bool WindowOpen(std::string* error) {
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
        if (wayland == nullptr || *wayland == 0) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) {
            *error = SDL_GetError();
            if (const char* x11 = std::getenv("DISPLAY"); !driverChosen && x11 && *x11)
                *error += std::string(" (DISPLAY=") + x11 + ")";
        }
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driverChosen && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        if (error) *error = "no display to open a window on";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    const Framebuffer& f = Frame();
    int scale = 1;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        // Leave room for the title bar and the panels of the desktop.
        scale = std::max(1, std::min(usable.w / f.width, (usable.h - 48) / f.height));
    }
    window = SDL_CreateWindow("Orvande", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              f.width * scale, f.height * scale, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer != nullptr)
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    f.width, f.height);
    if (texture == nullptr) {
        if (error) *error = SDL_GetError();
        WindowClose();
        return false;
    }
    SDL_SetWindowMinimumSize(window, std::min(f.width, 320), std::min(f.height, 200));
    SDL_StartTextInput();
    SDL_ShowCursor(SDL_DISABLE);
    buttons.LetGo();
    pointerMoved = false;
    presented = ~std::uint64_t{0};
    Present();
    return true;
}

void WindowClose() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}

void WindowPump() {
    if (window == nullptr) return;
    const auto now = Clock::now();
    if (now - lastPoll < PollInterval) return;
    lastPoll = now;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    if (presented != FrameGeneration() && now - lastPresent >= PresentInterval) Present();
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

void WindowShowCursor(bool shown) {
    if (window) SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace platform::detail

namespace platform {

Letterbox FitFrame(int drawableW, int drawableH, int frameW, int frameH) {
    Letterbox p;
    if (frameW <= 0 || frameH <= 0) return p;
    const int scale = std::min(drawableW / frameW, drawableH / frameH);
    if (scale >= 1) {
        p.w = frameW * scale;
        p.h = frameH * scale;
    } else {
        const double s = std::min(double(drawableW) / frameW, double(drawableH) / frameH);
        p.w = std::max(1, int(frameW * s));
        p.h = std::max(1, int(frameH * s));
    }
    p.x = (drawableW - p.w) / 2;
    p.y = (drawableH - p.h) / 2;
    return p;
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
