// The history of a game: every half-move from the position it began with,
// what the standard notation writes and reads back.
#pragma once

#include <cstdint>
#include <vector>

#include "rules/board.h"
#include "rules/moves.h"
#include "rules/position.h"

namespace savedgames {

// One half-move: the position it was played from, the side that played it
// (rules::HumanSide or rules::ComputerSide) and the move.
struct HistoryMove {
    rules::Board before{};
    std::uint8_t side = rules::HumanSide;
    rules::Move move{};
};

// Squares are internal: White is the computer when computerIsWhite.
struct GameHistory {
    bool active = false;
    bool computerIsWhite = false;
    rules::Board start{};
    std::uint8_t startSide = rules::HumanSide;
    int firstMoveNumber = 1;
    std::vector<HistoryMove> moves;
    rules::Board current{};  // after the last move
    int loadedMoves = 0;     // moves that came with a loaded game
    bool pdnMoves = false;   // those moves are a PDN game's, not found again
                             // from a saved game's positions
    bool finished = false;   // the game's end has been written
    // A game of a PDN file: its players' names, which the game written
    // again keeps, and its result when the file's game had ended ("2-0",
    // "0-2" or "1-1"); empty for the game's own.
    std::string whiteName, blackName;
    std::string loadedResult;

    std::uint8_t SideToMove() const {
        if (moves.empty()) return startSide;
        return moves.back().side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
    }
};

}  // namespace savedgames
