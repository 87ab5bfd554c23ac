// The neighbourhood of every square as the evaluation reads it, as constant
// data the compiler can see: one step and two steps in each direction, and
// the squares two rows away reached by a turn.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

struct Around {
    std::array<std::uint8_t, 4> step;  // NeighbourTable[d][s]
    std::array<std::uint8_t, 4> jump;  // NeighbourTable[d][NeighbourTable[d][s]]
    std::uint8_t n3n2;                 // NeighbourTable[3][NeighbourTable[2][s]]
    std::uint8_t n1n0;                 // NeighbourTable[1][NeighbourTable[0][s]]
};

namespace detail {

constexpr std::uint8_t Step(int d, int s) {
    if (s < 1 || s > 50) return 51;
    constexpr int dr[4] = {-1, -1, 1, 1};
    constexpr int dc[4] = {-1, 1, 1, -1};
    const int r = (s - 1) / 5;
    const int c = 2 * ((s - 1) % 5) + (r % 2 == 0 ? 1 : 0);
    const int nr = r + dr[d], nc = c + dc[d];
    if (nr < 0 || nr > 9 || nc < 0 || nc > 9) return 51;
    return static_cast<std::uint8_t>(5 * nr + nc / 2 + 1);
}

constexpr std::array<Around, 52> MakeGeometry() {
    std::array<Around, 52> g{};
    for (int s = 0; s <= 51; ++s) {
        for (int d = 0; d < 4; ++d) {
            g[s].step[d] = Step(d, s);
            g[s].jump[d] = Step(d, Step(d, s));
        }
        g[s].n3n2 = Step(3, Step(2, s));
        g[s].n1n0 = Step(1, Step(0, s));
    }
    return g;
}

}  // namespace detail

// Indexed by square 0..51; 0 and 51 lead off the board everywhere.
inline constexpr std::array<Around, 52> Geometry = detail::MakeGeometry();

}  // namespace engine
