// The screen geometry: the adapter's mode, the screen's limits and the two
// layout units every position on the screen is a formula of. Set once at
// start-up.
#pragma once

#include <cstdint>

namespace display {

struct ScreenLayout {
    std::int16_t GraphDriver = 0;
    std::int16_t GraphMode = 0;
    std::int16_t ScreenMaxX = 0;
    std::int16_t ScreenMaxY = 0;
    std::int16_t CellWidth = 0;
    std::int16_t CellHeight = 0;
};
extern ScreenLayout Layout;

}  // namespace display

namespace display {

// How the board stands on the screen: the settings of the game that the
// drawing of the board, its numbers and its labels reads.
struct BoardView {
    bool computerStarts;    // the computer's pieces are the starter's colour
    bool computerAtBottom;  // the board is turned half a turn
    bool numbersInverted;   // the squares are numbered from the other corner
};

}  // namespace display
