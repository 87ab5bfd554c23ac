// The screen geometry: the adapter's mode, the screen's limits and the two
// layout units every position on the screen is a formula of. Set once at
// start-up.
#pragma once

#include <cstdint>

#include "rules/board.h"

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

// The computer's last move kept in sight: its origin and final squares
// (internal numbers), 0 for none.
struct LastMoveMark {
    std::uint8_t Origin = 0;
    std::uint8_t Final = 0;
};

// How the board stands on the screen: the settings of the game that the
// drawing of the board, its numbers and its labels reads, the Board whose
// pieces are drawn, and the frame of the computer's last move, which a board
// drawn anew no longer shows.
struct BoardView {
    bool computerStarts = false;    // the computer's pieces are the starter's colour
    bool computerAtBottom = false;  // the board is turned half a turn
    bool numbersInverted = false;   // the squares are numbered from the other corner
    const rules::Board* board = nullptr;
    LastMoveMark* lastMove = nullptr;
};

}  // namespace display
