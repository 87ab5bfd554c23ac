// The time of day: the system's, the controlled clock of the headless
// backend, or one started at ORVANDE_CLOCK.
#include "platform/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/backend.h"
#include "platform/internal.h"

namespace platform {

namespace {

// ORVANDE_CLOCK=HH:MM:SS: the time of day starts there at the first reading
// and then runs at the real pace.
bool ClockStart(long long& startMs) {
    static int state = -1;  // -1 unread, 0 none, 1 set
    static long long start = 0;
    if (state < 0) {
        state = 0;
        const char* text = std::getenv("ORVANDE_CLOCK");
        // HH:MM:SS, two digits each, 00:00:00 to 23:59:59; anything else is ignored.
        auto field = [&](int at, int limit) {
            const char a = text[at], b = text[at + 1];
            if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
            const int value = 10 * (a - '0') + (b - '0');
            return value < limit ? value : -1;
        };
        if (text && std::strlen(text) == 8 && text[2] == ':' && text[5] == ':') {
            const int h = field(0, 24), m = field(3, 60), s = field(6, 60);
            if (h >= 0 && m >= 0 && s >= 0) {
                state = 1;
                start = ((h * 60LL + m) * 60 + s) * 1000;
            }
        }
    }
    startMs = start;
    return state == 1;
}

// The milliseconds since ORVANDE_CLOCK's time of day was first read.
long long MillisecondsSinceClockStart() {
    static const auto origin = std::chrono::steady_clock::now();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 origin)
        .count();
}

}  // namespace

namespace detail {

int MillisecondsToNextSecond() {
    long long startMs = 0;
    if (ClockStart(startMs)) return static_cast<int>(1000 - MillisecondsSinceClockStart() % 1000);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int>((999999999 - now.tv_nsec) / 1000000 + 1);
}

}  // namespace detail

ClockTime GetTime() {
    if (CurrentBackend() == Backend::Headless) return detail::HeadlessTime();
    if (CurrentBackend() == Backend::Browser) detail::BrowserPump();
    else detail::WindowPump();
    long long startMs = 0;
    if (ClockStart(startMs)) {
        const long long ms = (startMs + MillisecondsSinceClockStart()) % (24LL * 3600 * 1000);
        return {
            static_cast<std::uint16_t>(ms / 3600000), static_cast<std::uint16_t>(ms / 60000 % 60),
            static_cast<std::uint16_t>(ms / 1000 % 60), static_cast<std::uint16_t>(ms / 10 % 100)};
    }
    return SystemTime();
}

ClockTime SystemTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {static_cast<std::uint16_t>(local.tm_hour), static_cast<std::uint16_t>(local.tm_min),
            static_cast<std::uint16_t>(local.tm_sec),
            static_cast<std::uint16_t>(now.tv_nsec / 10000000)};
}

CalendarDate SystemDate() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace platform
