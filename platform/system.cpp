// The backend choice, the time of day, the random generator and the
// directory search.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/internal.h"

namespace platform {

namespace {

Backend backend = Backend::Window;

// A 64-bit linear congruential generator (multiplier 6364136223846793005,
// increment 1442695040888963407); the high 32 bits are the output.
std::uint64_t randomState = 0x853C49E6748FEA9BULL;

std::uint32_t Next32() {
    randomState = randomState * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(randomState >> 32);
}

}  // namespace

void UseBackend(Backend b) { backend = b; }
Backend CurrentBackend() { return backend; }

void PumpEvents() {
    if (backend == Backend::Window) detail::WindowPump();
}

namespace {

// ORVANDE_CLOCK=HH:MM:SS: the time of day starts there at the first reading
// and then runs at the real pace.
bool ClockStart(long long& startMs) {
    static int state = -1;  // -1 unread, 0 none, 1 set
    static long long start = 0;
    if (state < 0) {
        state = 0;
        int h = 0, m = 0, s = 0;
        const char* text = std::getenv("ORVANDE_CLOCK");
        if (text && std::sscanf(text, "%d:%d:%d", &h, &m, &s) == 3 && h >= 0 && h < 24 && m >= 0 &&
            m < 60 && s >= 0 && s < 60) {
            state = 1;
            start = ((h * 60LL + m) * 60 + s) * 1000;
        }
    }
    startMs = start;
    return state == 1;
}

}  // namespace

ClockTime GetTime() {
    if (backend == Backend::Headless) return detail::HeadlessTime();
    detail::WindowPump();
    long long startMs = 0;
    if (ClockStart(startMs)) {
        static const auto origin = std::chrono::steady_clock::now();
        const long long ms =
            (startMs + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - origin)
                           .count()) %
            (24LL * 3600 * 1000);
        return {static_cast<std::uint16_t>(ms / 3600000), static_cast<std::uint16_t>(ms / 60000 % 60),
                static_cast<std::uint16_t>(ms / 1000 % 60), static_cast<std::uint16_t>(ms / 10 % 100)};
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return {static_cast<std::uint16_t>(local.tm_hour), static_cast<std::uint16_t>(local.tm_min),
            static_cast<std::uint16_t>(local.tm_sec), static_cast<std::uint16_t>(now.tv_nsec / 10000000)};
}

void Randomize(std::uint32_t seed) {
    randomState = seed;
    Next32();
}

std::uint32_t Random(std::uint32_t n) {
    if (n == 0) return 0;
    return static_cast<std::uint32_t>((std::uint64_t{Next32()} * n) >> 32);
}

double RandomReal() {
    const std::uint64_t high = Next32(), low = Next32();
    return static_cast<double>(((high << 32) | low) >> 11) * 0x1.0p-53;
}

std::vector<std::string> FindFiles(std::string_view pattern) {
    std::vector<std::string> names;
    const std::string wanted(pattern);
    DIR* dir = opendir(".");
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
        // Case does not matter, as on the system the game comes from; hidden
        // files are not listed by a leading wildcard.
        if (fnmatch(wanted.c_str(), entry->d_name, FNM_CASEFOLD | FNM_PERIOD) != 0) continue;
        struct stat info {};
        if (stat(entry->d_name, &info) != 0 || !S_ISREG(info.st_mode)) continue;
        names.emplace_back(entry->d_name);
    }
    closedir(dir);
    return names;
}

}  // namespace platform
