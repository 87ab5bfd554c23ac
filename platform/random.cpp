// The uniform pseudo-random generator.
#include "platform/random.h"

namespace platform {

namespace {

// A 64-bit linear congruential generator (multiplier 6364136223846793005,
// increment 1442695040888963407); the high 32 bits are the output.
std::uint64_t randomState = 0x853C49E6748FEA9BULL;

std::uint32_t Next32() {
    randomState = randomState * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(randomState >> 32);
}

}  // namespace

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

}  // namespace platform
