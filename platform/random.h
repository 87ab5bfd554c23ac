// The uniform pseudo-random generator of the game.
#pragma once

#include <cstdint>

namespace platform {

// A 64-bit linear congruential generator (x := x * 6364136223846793005 +
// 1442695040888963407, output the high 32 bits): the same seed gives the
// same sequence everywhere.
void Randomize(std::uint32_t seed);
// Uniform in 0..n-1 (n > 0).
std::uint32_t Random(std::uint32_t n);
// Uniform in [0, 1).
double RandomReal();

}  // namespace platform
