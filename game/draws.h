// The draw rules in the game: the counts started with a position, moved on
// after every half-move of either side, and the end of a drawn game.
#pragma once

#include <cstdint>

#include "rules/board.h"

namespace game {

// The counts start again at Board 0, `sideToMove` to play.
void StartDrawCounts(std::uint8_t sideToMove);
// The same, unless the counts already end on Board 0 with that side to play,
// as those of a saved game just loaded do.
void KeepOrStartDrawCounts(std::uint8_t sideToMove);

// After a half-move of `side` that turned `before` into Board 0. When the
// draw rules are played and the game is drawn: " PARTIE NULLE !" where a
// won or lost game says so, a key, and the game is over (GameDrawn set).
// A move that leaves the other side without a move wins instead, as it
// would without the counts. Returns whether the game ended.
bool RecordHalfMoveForDraws(const rules::Board& before, std::uint8_t side);

}  // namespace game
