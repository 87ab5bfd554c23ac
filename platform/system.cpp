// The backend choice, the time of day, the random generator and the
// directory search.
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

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

ClockTime GetTime() {
    if (backend == Backend::Headless) return detail::HeadlessTime();
    detail::WindowPump();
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
