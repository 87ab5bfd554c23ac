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
// The time of day; handles window events.
ClockTime GetTime();

void Randomize(std::uint32_t seed);
// Uniform in 0..n-1 (n > 0).
std::uint32_t Random(std::uint32_t n);
// Uniform in [0, 1).
double RandomReal();

// Names in the current directory matching a wildcard pattern ("*.orv"),
// in the order the system returns them.
std::vector<std::string> FindFiles(std::string_view pattern);

}  // namespace platform
