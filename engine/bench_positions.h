// The fixed suite of `orvande bench`: the computer to move in each position,
// searched at every level with the clock frozen. Changing it changes the
// signature that the tests pin.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

struct BenchPosition {
    const char* name;
    const char* board;  // "start" or the 51-character Board text
    std::uint8_t moveNumber;
};

inline constexpr std::array<BenchPosition, 1> BenchSuite{{
    {"opening", "start", 10},
}};

}  // namespace engine
