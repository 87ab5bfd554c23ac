// The headless backend: scripted keys, clicks, waits and screenshots, and the
// controlled clock. Input is handed out lazily, item by item, only when the
// program asks for it, so a key flush in the program never eats keys that the
// script has not reached yet.
#include <cctype>
#include <charconv>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/font.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/internal.h"
#include "platform/png.h"

namespace platform {

namespace {

struct Item {
    enum Kind { Keys, Screenshot, Click, Wait, Shot, Close } kind = Keys;
    std::vector<std::uint8_t> codes;
    int x = 0, y = 0, buttons = 0;
    bool release = true;
    int milliseconds = 0;
    std::string path;
};

std::deque<Item> script;

// A click holds its buttons down until the program has read them once (or,
// if it never reads the pointer, for this many polls).
constexpr int ClickPolls = 50;
// A poll finding the script exhausted returns false this many times before
// the run ends, so that a program draining the key queue is not cut short.
constexpr int ExhaustedPolls = 100;
// Each idle poll lets this much time pass.
constexpr int PollMilliseconds = 10;

// Pointer reads that hold a click, and that find the script exhausted,
// before the click is let go or the run ends.
constexpr int ClickReads = 50;
constexpr int ExhaustedReads = 1000;

bool clickActive = false, clickSeen = false;
int clickPolls = 0, clickReads = 0, exhaustedReads = 0;
long long scriptTime = 0;  // advances even when the clock is frozen
long long waitEnd = -1;
int exhausted = 0;

constexpr long long Day = 24LL * 3600 * 1000;
long long clockMs = 12LL * 3600 * 1000;
bool frozen = false;

void Pass(int milliseconds) {
    if (milliseconds <= 0) return;
    scriptTime += milliseconds;
    if (!frozen) clockMs = (clockMs + milliseconds) % Day;
}

Item KeyItem(std::vector<std::uint8_t> codes) {
    Item i;
    i.kind = Item::Keys;
    i.codes = std::move(codes);
    return i;
}

// The script's key names, case-insensitive.
bool KeyByName(std::string_view name, Item& item) {
    std::string n;
    for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Named {
        const char* name;
        int first, second;  // second < 0: a plain key
    };
    // clang-format off: the names in columns.
    static constexpr Named names[] = {
        {"enter", 13, -1}, {"return", 13, -1},   {"esc", 27, -1}, {"escape", 27, -1},
        {"space", 32, -1}, {"backspace", 8, -1}, {"tab", 9, -1},  {"f1", 0, 59},
        {"f2", 0, 60},     {"f3", 0, 61},        {"f4", 0, 62},   {"f5", 0, 63},
        {"f6", 0, 64},     {"f7", 0, 65},        {"f8", 0, 66},   {"f9", 0, 67},
        {"f10", 0, 68},    {"f11", 0, 133},      {"up", 0, 72},   {"down", 0, 80},
        {"left", 0, 75},   {"right", 0, 77},     {"home", 0, 71}, {"end", 0, 79},
        {"pgup", 0, 73},   {"pgdn", 0, 81},      {"ins", 0, 82},  {"del", 0, 83},
    };
    // clang-format on
    if (n == "f12") {
        item.kind = Item::Screenshot;
        return true;
    }
    for (const Named& k : names)
        if (n == k.name) {
            item = KeyItem(k.second < 0 ? std::vector<std::uint8_t>{std::uint8_t(k.first)}
                                        : std::vector<std::uint8_t>{0, std::uint8_t(k.second)});
            return true;
        }
    return false;
}

bool ParseInt(std::string_view text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end;
}

std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

void PushTextItems(std::deque<Item>& into, std::string_view characters) {
    for (std::uint8_t c : detail::Utf8ToCodePage(characters)) into.push_back(KeyItem({c}));
}

// The steps of LoadScript: each reads one kind of line into the items it adds
// and returns why the line is wrong, or nothing.
using WordList = std::vector<std::string_view>;

std::string ParseKeyLine(const WordList& words, std::deque<Item>& into) {
    if (words.size() != 2) return "key wants one name or code";
    Item item;
    int code = 0;
    if (ParseInt(words[1], code)) {
        if (code < 0 || code > 255) return "key code out of 0..255";
        item = KeyItem({std::uint8_t(code)});
    } else if (!KeyByName(words[1], item)) {
        return "unknown key '" + std::string(words[1]) + "'";
    }
    into.push_back(item);
    return {};
}

// Everything after "text " is typed, blanks included.
void ParseTextLine(std::string_view line, std::deque<Item>& into) {
    const std::size_t at = line.find("text") + 4;
    std::string_view chars = at < line.size() ? line.substr(at + 1) : std::string_view{};
    PushTextItems(into, chars);
}

std::string ParseClickLine(const WordList& words, std::deque<Item>& into) {
    Item item;
    item.kind = Item::Click;
    item.buttons = 1;
    if (words.size() < 3 || words.size() > 4 || !ParseInt(words[1], item.x) ||
        !ParseInt(words[2], item.y) || (words.size() == 4 && !ParseInt(words[3], item.buttons)))
        return "click wants X Y [BUTTONS]";
    into.push_back(item);
    return {};
}

std::string ParseWaitLine(const WordList& words, std::deque<Item>& into) {
    Item item;
    item.kind = Item::Wait;
    if (words.size() != 2 || !ParseInt(words[1], item.milliseconds) || item.milliseconds < 0)
        return "wait wants milliseconds";
    into.push_back(item);
    return {};
}

// The file name is the rest of the line, blanks inside it kept.
std::string ParseShotLine(std::string_view line, const WordList& words, std::deque<Item>& into) {
    if (words.size() < 2) return "shot wants a file name";
    Item item;
    item.kind = Item::Shot;
    const std::size_t at = line.find("shot") + 4;
    std::string_view path = line.substr(at);
    while (!path.empty() && (path.front() == ' ' || path.front() == '\t')) path.remove_prefix(1);
    while (!path.empty() && (path.back() == ' ' || path.back() == '\t')) path.remove_suffix(1);
    item.path = std::string(path);
    into.push_back(item);
    return {};
}

// One line of a script; blank lines and lines starting with '#' add nothing.
std::string ParseScriptLine(std::string_view line, std::deque<Item>& into) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto words = Words(line);
    if (words.empty() || words[0][0] == '#') return {};
    const std::string_view verb = words[0];
    if (verb == "key") return ParseKeyLine(words, into);
    if (verb == "text") {
        ParseTextLine(line, into);
        return {};
    }
    if (verb == "click") return ParseClickLine(words, into);
    if (verb == "wait") return ParseWaitLine(words, into);
    if (verb == "shot") return ParseShotLine(line, words, into);
    if (verb == "close") {
        if (words.size() != 1) return "close wants nothing after it";
        Item item;
        item.kind = Item::Close;
        into.push_back(item);
        return {};
    }
    return "unknown item '" + std::string(verb) + "'";
}

}  // namespace

namespace detail {

bool HeadlessIdle(bool blocking) {
    for (;;) {
        if (KeyWaiting()) {
            exhausted = exhaustedReads = 0;
            return true;
        }
        if (script.empty()) {
            if (blocking || ++exhausted > ExhaustedPolls) throw ScriptEnded();
            Pass(PollMilliseconds);
            return false;
        }
        Item& item = script.front();
        switch (item.kind) {
            case Item::Keys:
                for (std::uint8_t c : item.codes) QueueKey(c);
                script.pop_front();
                continue;
            case Item::Screenshot:
                SaveScreenshot();
                script.pop_front();
                continue;
            case Item::Shot: {
                std::string error;
                if (!WritePng(item.path, &error))
                    std::fprintf(stderr, "orvande: %s: %s\n", item.path.c_str(), error.c_str());
                script.pop_front();
                continue;
            }
            case Item::Click:
                if (!clickActive) {
                    clickActive = true;
                    clickSeen = false;
                    clickPolls = clickReads = 0;
                    SetPointerState(item.x, item.y, item.buttons);
                    Pass(PollMilliseconds);
                    return false;
                }
                if (clickSeen || ++clickPolls > ClickPolls) {
                    if (item.release) SetPointerState(item.x, item.y, 0);
                    clickActive = false;
                    script.pop_front();
                    continue;
                }
                Pass(PollMilliseconds);
                return false;
            case Item::Close:
                // As the window's close button.
                script.pop_front();
                throw ProgramExit{0};
            case Item::Wait:
                if (waitEnd < 0) waitEnd = scriptTime + item.milliseconds;
                if (scriptTime >= waitEnd) {
                    waitEnd = -1;
                    script.pop_front();
                    continue;
                }
                Pass(PollMilliseconds);
                return false;
        }
    }
}

bool HeadlessKeyDue() {
    return KeyWaiting() || (!script.empty() && script.front().kind == Item::Keys);
}

void HeadlessDelay(int milliseconds) { Pass(milliseconds); }

bool HeadlessPointerRead(int buttons) {
    if (clickActive && buttons != 0) {
        const bool first = !clickSeen;
        clickSeen = true;
        // A program that waits for the release reading nothing but the
        // pointer gets it after a while, as from a hand.
        if (++clickReads > ClickReads && !script.empty()) {
            if (script.front().release) SetPointerState(script.front().x, script.front().y, 0);
            clickActive = false;
            script.pop_front();
        }
        return first;
    }
    // Nothing more will ever move the pointer: a loop reading only it ends.
    if (script.empty() && !KeyWaiting() && ++exhaustedReads > ExhaustedReads) throw ScriptEnded();
    return false;
}

void HeadlessForgetClick() {
    if (!clickActive || script.empty()) return;
    if (script.front().release) SetPointerState(script.front().x, script.front().y, 0);
    clickActive = false;
    script.pop_front();
}

ClockTime HeadlessTime() {
    const long long ms = clockMs % Day;
    ClockTime t;
    t.hour = static_cast<std::uint16_t>(ms / 3600000);
    t.minute = static_cast<std::uint16_t>(ms / 60000 % 60);
    t.second = static_cast<std::uint16_t>(ms / 1000 % 60);
    t.hundredths = static_cast<std::uint16_t>(ms / 10 % 100);
    return t;
}

}  // namespace detail

namespace headless {

void PushKey(std::uint8_t code) { script.push_back(KeyItem({code})); }
void PushExtendedKey(std::uint8_t second) { script.push_back(KeyItem({0, second})); }
void PushText(std::string_view characters) { PushTextItems(script, characters); }

void PushClick(int x, int y, int buttons, bool release) {
    Item i;
    i.kind = Item::Click;
    i.x = x;
    i.y = y;
    i.buttons = buttons;
    i.release = release;
    script.push_back(i);
}

void PushWait(int milliseconds) {
    Item i;
    i.kind = Item::Wait;
    i.milliseconds = milliseconds;
    script.push_back(i);
}

void PushScreenshot(const std::string& path) {
    Item i;
    i.kind = Item::Shot;
    i.path = path;
    script.push_back(i);
}

bool LoadScript(std::string_view text, std::string* error) {
    std::deque<Item> parsed;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const std::size_t length = line.size() - (line.ends_with('\r') ? 1 : 0);
        const std::string why = length > MaxScriptLine
                                    ? "longer than " + std::to_string(MaxScriptLine) + " characters"
                                    : ParseScriptLine(line, parsed);
        if (!why.empty()) {
            if (error) *error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        if (end == text.size()) break;
    }
    for (Item& i : parsed) script.push_back(std::move(i));
    return true;
}

void SetClock(int hour, int minute, int second) {
    clockMs = (((hour * 60LL + minute) * 60 + second) * 1000 % Day + Day) % Day;
}
void FreezeClock(bool f) { frozen = f; }
void AdvanceClock(int milliseconds) {
    if (milliseconds > 0) clockMs = (clockMs + milliseconds) % Day;
}

void Reset() {
    script.clear();
    detail::ClearKeys();
    clickActive = clickSeen = false;
    clickPolls = 0;
    waitEnd = -1;
    exhausted = exhaustedReads = 0;
    clickReads = 0;
    detail::ResetPointer();
    // A screenshot of the script before is not reported to the next one.
    std::string shot;
    TakeScreenshotReport(shot);
}

bool Start(std::string_view adapter) {
    UseBackend(Backend::Headless);
    Reset();
    if (!SelectAdapter(adapter) || adapter.empty()) return false;
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != GrOk) return false;
    ClearTextLog();
    GotoXY(1, 1);
    TextColor(7);
    frozen = false;
    SetClock(12, 0, 0);
    return true;
}

}  // namespace headless

}  // namespace platform
