// The key queue, key waiting, delays, and the text console drawn into the
// graphics screen in 8 x 8 cells.
#include "platform/console.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <deque>
#include <thread>

#include "platform/backend.h"
#include "platform/font.h"
#include "platform/internal.h"
#include "platform/pointer.h"

namespace platform {

namespace {

// Like the keyboard's own buffer, the queue holds a bounded number of codes
// and clicks; input beyond it is dropped.
constexpr std::size_t QueueLimit = 64;
struct Input {
    bool click = false;
    std::uint8_t code = 0;
    int x = 0, y = 0, buttons = 0;
};
std::deque<Input> queue;
// Polls of the keys that found the present head a click.
int clickPollsAtHead = 0;

// A click at the head that a second poll of the keys still finds there was
// not for this program loop, which reads only keys: it goes.
void DropUnreadClicks() {
    while (!queue.empty() && queue.front().click && ++clickPollsAtHead >= 2) {
        queue.pop_front();
        clickPollsAtHead = 0;
    }
}

// A wait for a key alone: the clicks before the next key are not for it.
void DropClicksBeforeKey() {
    while (!queue.empty() && queue.front().click) queue.pop_front();
    clickPollsAtHead = 0;
}

int textColour = 7;
int cursorColumn = 1, cursorRow = 1;

bool Headless() { return CurrentBackend() == Backend::Headless; }
bool Browser() { return CurrentBackend() == Backend::Browser; }

// In the browser a wait gives the page its turn, and an input ends it early;
// the page is told whether the program waits for an input or only delays.
void Sleep(int milliseconds, bool forInput = true) {
    if (Browser()) detail::BrowserWait(milliseconds, forInput);
    else std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void Pump() {
    if (Browser()) detail::BrowserPump();
    else detail::WindowPump();
}

}  // namespace

namespace detail {

void QueueKey(std::uint8_t code) {
    if (queue.size() < QueueLimit) queue.push_back({false, code});
}
bool QueueClick(int x, int y, int buttons) {
    if (queue.size() >= QueueLimit) return false;
    queue.push_back({true, 0, x, y, buttons});
    return true;
}
bool KeyWaiting() { return !queue.empty() && !queue.front().click; }
std::uint8_t TakeKey() {
    assert(KeyWaiting());
    const std::uint8_t c = queue.front().code;
    queue.pop_front();
    return c;
}
bool TakeClick(int& x, int& y, int& buttons) {
    if (queue.empty() || !queue.front().click) return false;
    x = queue.front().x;
    y = queue.front().y;
    buttons = queue.front().buttons;
    queue.pop_front();
    clickPollsAtHead = 0;
    return true;
}
void ClearKeys() {
    queue.clear();
    clickPollsAtHead = 0;
}

void QueuedButtons::Press(int bit, int x, int y) {
    if (bit == 0) return;
    held |= bit;
    if (QueueClick(x, y, bit)) ++pending[Index(bit)];
}

void QueuedButtons::Release(int bit) {
    held &= ~bit;
    delivered &= ~bit;
}

void QueuedButtons::LetGo() {
    held = delivered = 0;
    pending = {};
}

void QueuedButtons::Forget() {
    delivered = 0;
    pending = {};
}

int QueuedButtons::Read(int& x, int& y, int& buttons) {
    int cx = 0, cy = 0, bit = 0;
    if (!TakeClick(cx, cy, bit)) {
        buttons = held & delivered;
        return 0;
    }
    if (--pending[Index(bit)] <= 0) {
        pending[Index(bit)] = 0;
        delivered |= bit & held;
    }
    buttons = bit | (held & delivered);
    x = cx;
    y = cy;
    return bit;
}

}  // namespace detail

// Empty polls in a row. The first sleeps 2 ms, so that a loop that also
// delays (an animation) keeps its pace. In the window the next ones sleep in
// the system until an input comes or the clock reaches its next second, all
// that a loop which only waits can show; in the page they sleep longer and
// longer, 2 to 42 ms, the page waking them at an input (with no window, 2 to
// 10 ms).
static int idlePolls = 0;

bool KeyPressed() {
    if (Headless()) return detail::HeadlessIdle(false);
    Pump();
    DropUnreadClicks();
    if (!queue.empty()) {
        idlePolls = 0;
        return detail::KeyWaiting();
    }
    idlePolls = std::min(idlePolls + 1, 400);
    if (Browser()) Sleep(2 + idlePolls / 10);
    else if (idlePolls > 1 && detail::WindowIsOpen())
        detail::WindowWait(detail::MillisecondsToNextSecond() + 1);
    else Sleep(2 + idlePolls / 50);
    Pump();
    return detail::KeyWaiting();
}

bool InputWaiting() {
    if (Headless()) return detail::HeadlessKeyDue();
    return !queue.empty();
}

std::uint8_t ReadKey() {
    if (Headless()) {
        while (!detail::HeadlessIdle(true)) {
        }
        return detail::TakeKey();
    }
    DropClicksBeforeKey();
    if (!Browser() && !detail::WindowIsOpen() && queue.empty()) {
        // No window: the terminal's input stands in.
        const int c = std::getchar();
        if (c == EOF) throw ProgramExit{0};
        return static_cast<std::uint8_t>(c == '\n' ? keys::Enter : c);
    }
    for (;;) {
        Pump();
        DropClicksBeforeKey();
        if (!queue.empty()) return detail::TakeKey();
        // The page wakes the wait at the next input: it may be long.
        if (Browser()) Sleep(1000);
        else if (detail::WindowIsOpen()) detail::WindowWait(-1);
        else Sleep(5);
    }
}

KeyOrClick ReadCodeOrClick() {
    KeyOrClick input;
    const bool pointer = Headless() || Browser() || detail::WindowIsOpen();
    for (;;) {
        // A key at the head of the queue goes first; a click there is taken
        // by the pointer's read, so that both come in the order given.
        if (!pointer || KeyPressed()) {
            input.code = ReadKey();
            return input;
        }
        std::int16_t x = 0, y = 0;
        if (PointerClicked(x, y)) {
            input.clicked = true;
            input.x = x;
            input.y = y;
            return input;
        }
    }
}

KeyOrClick ReadKeyOrClick() {
    KeyOrClick input = ReadCodeOrClick();
    if (!input.clicked && input.code == keys::Extended) {
        input.extended = true;
        input.code = ReadKey();
    }
    return input;
}

void FlushKeys() {
    // Clicks go with the keys, and so does a press still held: only input
    // given after the flush counts.
    if (Headless()) {
        detail::HeadlessForgetClick();
    } else if (Browser()) {
        Pump();
        detail::BrowserForgetButtons();
    } else {
        Pump();
        detail::WindowForgetButtons();
    }
    detail::ClearKeys();
    idlePolls = 0;
}

void Delay(int milliseconds) {
    idlePolls = 0;
    if (milliseconds <= 0) return;
    if (Headless()) {
        detail::HeadlessDelay(milliseconds);
        return;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        Pump();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        // The window sleeps to the end, waking only to handle an input.
        if (!Browser() && detail::WindowIsOpen())
            detail::WindowWait(static_cast<int>(left.count()));
        else Sleep(static_cast<int>(std::min<long long>(left.count(), 10)), false);
    }
}

void ClrScr() {
    // In graphics mode the text screen is the graphics screen: it goes to
    // the background colour 0.
    if (detail::GraphicsOpen()) {
        auto& pixels = detail::Frame().pixels;
        std::fill(pixels.begin(), pixels.end(), 0);
        detail::FrameChanged();
    }
    cursorColumn = cursorRow = 1;
}

void TextColor(int colour) { textColour = colour & 15; }

void GotoXY(int column, int row) {
    cursorColumn = std::max(column, 1);
    cursorRow = std::max(row, 1);
}

namespace {

// While a line is typed the page may show a text field that feeds it.
class LineOffered {
  public:
    LineOffered() {
        if (Browser()) detail::BrowserLineInput(true);
    }
    ~LineOffered() {
        if (Browser()) detail::BrowserLineInput(false);
    }
    LineOffered(const LineOffered&) = delete;
    LineOffered& operator=(const LineOffered&) = delete;
};

}  // namespace

std::string ReadLine(int maxLength) {
    const LineOffered offered;
    std::vector<std::uint8_t> line;
    const int x0 = (cursorColumn - 1) * 8, y = (cursorRow - 1) * 8;
    auto cell = [&](std::size_t i) { return x0 + 8 * static_cast<int>(i); };
    auto erase = [&](std::size_t i) {
        if (detail::GraphicsOpen()) detail::DrawGlyph(cell(i), y, ' ', 0, 0);
    };
    for (;;) {
        const std::uint8_t k = ReadKey();
        if (k == keys::Extended) {
            ReadKey();  // no cursor editing in the line
            continue;
        }
        if (k == keys::Enter) break;
        if (k == keys::Backspace) {
            if (!line.empty()) {
                line.pop_back();
                erase(line.size());
            }
            continue;
        }
        if (k == keys::Escape) {
            while (!line.empty()) {
                line.pop_back();
                erase(line.size());
            }
            continue;
        }
        if (k < 32 || static_cast<int>(line.size()) >= maxLength) continue;
        if (detail::GraphicsOpen())
            detail::DrawGlyph(cell(line.size()), y, k, textColour & detail::ColourMask(), 0);
        line.push_back(k);
    }
    cursorColumn = 1;
    ++cursorRow;
    std::string text;
    for (std::uint8_t c : line) text += detail::CodePageToUtf8(c);
    return text;
}

}  // namespace platform
