// The web page's backend. The page (web/page.js) queues the keys and keeps
// the pointer's state; the program takes them while it polls, draws the
// framebuffer into the canvas, and in every wait hands the page its turn
// through Asyncify, so that the tab stays responsive and idle while the game
// waits for a key. A native build has the key mapping only.
#include "platform/browser.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/font.h"
#include "platform/internal.h"

namespace platform {

namespace {

struct NamedKey {
    std::string_view name;
    std::uint8_t code;
    bool extended;
};

constexpr std::uint8_t Insert = 82, Delete = 83, F11 = 133;

constexpr std::array<NamedKey, 30> NamedKeys{{
    {"Enter", keys::Enter, false},   {"Escape", keys::Escape, false},
    {"Esc", keys::Escape, false},    {"Backspace", keys::Backspace, false},
    {"Tab", keys::Tab, false},       {"F1", keys::F1, true},
    {"F2", keys::F2, true},          {"F3", keys::F3, true},
    {"F4", keys::F4, true},          {"F5", keys::F5, true},
    {"F6", keys::F6, true},          {"F7", keys::F7, true},
    {"F8", keys::F8, true},          {"F9", keys::F9, true},
    {"F10", keys::F10, true},        {"F11", F11, true},
    {"ArrowUp", keys::Up, true},     {"ArrowDown", keys::Down, true},
    {"ArrowLeft", keys::Left, true}, {"ArrowRight", keys::Right, true},
    {"Up", keys::Up, true},          {"Down", keys::Down, true},
    {"Left", keys::Left, true},      {"Right", keys::Right, true},
    {"Home", keys::Home, true},      {"End", keys::End, true},
    {"PageUp", keys::PgUp, true},    {"PageDown", keys::PgDn, true},
    {"Insert", Insert, true},        {"Delete", Delete, true},
}};

// The number of code points of a UTF-8 text.
int CodePoints(std::string_view text) {
    int n = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

MappedKey MapBrowserKey(std::string_view key, bool ctrl, bool alt) {
    if (key == "F12") {
        MappedKey k;
        k.screenshot = true;
        return k;
    }
    for (const NamedKey& n : NamedKeys)
        if (key == n.name) return n.extended ? Extended(n.code) : Plain(n.code);
    if (key.empty() || CodePoints(key) != 1) return {};
    const unsigned char first = static_cast<unsigned char>(key[0]);
    if (ctrl && !alt) {
        if (first >= 'a' && first <= 'z') return Plain(static_cast<std::uint8_t>(first - 'a' + 1));
        if (first >= 'A' && first <= 'Z') return Plain(static_cast<std::uint8_t>(first - 'A' + 1));
        return {};
    }
    if (alt && !ctrl) return {};
    if (first < 32 || first == 127) return {};
    const std::vector<std::uint8_t> codes = detail::Utf8ToCodePage(key);
    if (codes.size() != 1) return {};
    return Plain(codes[0]);
}

}  // namespace platform

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "platform/png.h"

// The page's side, in web/page.js: Module.orvande holds the queue of its
// inputs in the order given (keys, and the pointer's presses, releases, the
// page's loss of focus, the page going away), the pointer's place and the
// canvas. An input taken is a key's flags (1 Ctrl, 2 Alt), 4 a press, 8 a
// release, 16 the loss of focus, 32 the page closing; -1 when none waits.
// clang-format off
EM_JS(int, orvande_take_input, (char* buffer, int size, int* place), {
    const e = Module.orvande.inputs.shift();
    if (e === undefined) return -1;
    if (e.press !== undefined) {
        HEAP32.set([e.x, e.y, e.press], place >> 2);
        return 4;
    }
    if (e.release !== undefined) {
        HEAP32.set([0, 0, e.release], place >> 2);
        return 8;
    }
    if (e.blur) return 16;
    if (e.close) return 32;
    stringToUTF8(e.key, buffer, size);
    return (e.ctrl ? 1 : 0) | (e.alt ? 2 : 0);
});

EM_JS(void, orvande_line_input, (int reading), { Module.orvande.lineInput(reading !== 0); });

EM_JS(void, orvande_in_progress, (int inProgress), { Module.orvande.inProgress = inProgress !== 0; });

EM_JS(void, orvande_pointer, (int* state), {
    const p = Module.orvande.pointer;
    HEAP32.set([p.x, p.y, p.moved ? 1 : 0], state >> 2);
    p.moved = false;
});

EM_JS(void, orvande_present, (const unsigned char* rgba, int width, int height), {
    Module.orvande.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});

EM_JS(void, orvande_show_cursor, (int shown), { Module.orvande.showCursor(shown !== 0); });

EM_JS(void, orvande_closed, (), { Module.orvande.closed(); });

// Returns to the page; resumes after this many milliseconds, or at once on
// an input; 0 only lets the page handle what is pending.
EM_JS(void, orvande_wait, (int milliseconds, int forInput), {
    Asyncify.handleSleep(function(wakeUp) {
        Module.orvande.sleep(milliseconds, forInput !== 0, wakeUp);
    });
});
// clang-format on

namespace platform::detail {

namespace {

bool open = false;
std::vector<std::uint32_t> rgba;
std::uint64_t presented = ~std::uint64_t{0};
double lastPresent = 0, lastYield = 0;

// While the program computes, the canvas shows its frame at most this often,
// and the page gets its turn this often.
constexpr double PresentInterval = 16;
constexpr double YieldInterval = 50;

void Present() {
    const Framebuffer& f = Frame();
    if (f.width <= 0) return;
    rgba.resize(f.pixels.size());
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i)  // bytes R, G, B, A in memory, as the canvas has them
        colours[i] = 0xFF000000u | (std::uint32_t(f.palette[i].b) << 16) |
                     (std::uint32_t(f.palette[i].g) << 8) | f.palette[i].r;
    const std::uint8_t* from = f.pixels.data();
    for (std::size_t i = 0, n = f.pixels.size(); i < n; ++i) rgba[i] = colours[from[i] & 15];
    orvande_present(reinterpret_cast<const unsigned char*>(rgba.data()), f.width, f.height);
    presented = FrameGeneration();
    lastPresent = emscripten_get_now();
}

QueuedButtons buttons;
bool pressMoved = false;  // a click was read: the next read gives the present place

// What orvande_take_input returns besides a key's flags (0 to 3).
constexpr int PressInput = 4, ReleaseInput = 8, FocusLost = 16, PageClosing = 32;

// The page's inputs into the queue, in their order.
void TakeKeys() {
    char name[64];
    std::array<int, 3> place{};
    for (int kind; (kind = orvande_take_input(name, sizeof name, place.data())) >= 0;) {
        if (kind == PressInput) {
            buttons.Press(place[2], place[0], place[1]);
        } else if (kind == ReleaseInput) {
            buttons.Release(place[2]);
        } else if (kind == FocusLost) {
            buttons.LetGo();
        } else if (kind == PageClosing) {
            // As the window's close button: the game in progress is kept.
            throw ProgramExit{0};
        } else {
            const MappedKey k = MapBrowserKey(name, (kind & 1) != 0, (kind & 2) != 0);
            if (k.screenshot) SaveScreenshot();
            for (int i = 0; i < k.count; ++i) QueueKey(k.codes[i]);
        }
    }
}

void PresentIfChanged() {
    if (open && presented != FrameGeneration()) Present();
}

}  // namespace

bool BrowserOpen(std::string*) {
    open = true;
    presented = ~std::uint64_t{0};
    ClearKeys();
    buttons.LetGo();
    orvande_show_cursor(0);
    Present();
    lastYield = emscripten_get_now();
    return true;
}

bool BrowserIsOpen() { return open; }

void BrowserClose() {
    if (!open) return;
    PresentIfChanged();
    open = false;
    orvande_closed();
}

void BrowserPump(bool mayYield) {
    if (!open) return;
    TakeKeys();
    const double now = emscripten_get_now();
    if (presented != FrameGeneration() && now - lastPresent >= PresentInterval) Present();
    if (mayYield && now - lastYield >= YieldInterval) BrowserWait(0);
}

void BrowserWait(int milliseconds, bool forInput) {
    PresentIfChanged();
    orvande_wait(milliseconds, forInput ? 1 : 0);
    lastYield = emscripten_get_now();
    if (open) TakeKeys();
}

int BrowserPointer(std::int16_t& x, std::int16_t& y, std::int16_t& held) {
    BrowserPump();
    std::array<int, 3> p{};
    orvande_pointer(p.data());
    const auto [px, py, moved] = p;
    // As in the window: a position only when the pointer moved, and a click
    // reported once, where it was pressed, in its place among the keys.
    if (moved || pressMoved) {
        x = static_cast<std::int16_t>(px);
        y = static_cast<std::int16_t>(py);
        pressMoved = false;
    }
    int cx = 0, cy = 0, cb = 0;
    const int pressed = buttons.Read(cx, cy, cb);
    if (pressed != 0) {
        x = static_cast<std::int16_t>(cx);
        y = static_cast<std::int16_t>(cy);
        pressMoved = true;
    }
    held = static_cast<std::int16_t>(cb);
    return pressed;
}

void BrowserForgetButtons() { buttons.Forget(); }

void BrowserShowCursor(bool shown) {
    if (open) orvande_show_cursor(shown ? 1 : 0);
}

void BrowserLineInput(bool reading) {
    if (open) orvande_line_input(reading ? 1 : 0);
}

void BrowserGameInProgress(bool inProgress) { orvande_in_progress(inProgress ? 1 : 0); }

// A browser build has no SDL window.
bool WindowOpen(std::string* error) {
    if (error) *error = "no window in a browser build";
    return false;
}
void WindowClose() {}
bool WindowIsOpen() { return false; }
void WindowPump() {}
bool WindowWait(int) { return false; }
void WindowFullScreen(bool) {}
int WindowPointer(std::int16_t&, std::int16_t&, std::int16_t& buttons) {
    buttons = 0;
    return 0;
}
void WindowShowCursor(bool) {}
void WindowForgetButtons() {}

}  // namespace platform::detail

#else

namespace platform::detail {

bool BrowserOpen(std::string* error) {
    if (error) *error = "no browser in this build";
    return false;
}
bool BrowserIsOpen() { return false; }
void BrowserClose() {}
void BrowserPump(bool) {}
void BrowserWait(int, bool) {}
int BrowserPointer(std::int16_t&, std::int16_t&, std::int16_t& buttons) {
    buttons = 0;
    return 0;
}
void BrowserForgetButtons() {}
void BrowserShowCursor(bool) {}
void BrowserLineInput(bool) {}
void BrowserGameInProgress(bool) {}

}  // namespace platform::detail

#endif
