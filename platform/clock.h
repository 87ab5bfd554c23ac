// The time of day, the random generator and the directory of the game.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ClockTime {
    std::uint16_t hour, minute, second, hundredths;
};
// The time of day; handles window events. Headless: the controlled clock.
// In the window, ORVANDE_CLOCK=HH:MM:SS starts the time of day there and
// lets it run at the real pace (so that a window run can be compared with
// a headless one started at the same time).
ClockTime GetTime();

// A 64-bit linear congruential generator (x := x * 6364136223846793005 +
// 1442695040888963407, output the high 32 bits): the same seed gives the
// same sequence everywhere.
void Randomize(std::uint32_t seed);
// Uniform in 0..n-1 (n > 0).
std::uint32_t Random(std::uint32_t n);
// Uniform in [0, 1).
double RandomReal();

// Regular files of the current directory matching a wildcard pattern
// ("*.orv", case-insensitive; a leading * does not match hidden files), in
// the order the system returns them.
std::vector<std::string> FindFiles(std::string_view pattern);

}  // namespace platform
