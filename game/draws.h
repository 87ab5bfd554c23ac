// The draw rules at the end of a half-move: the game ends drawn when the
// counts of the game position say so.
#pragma once

#include <cstdint>

#include "game/session.h"

namespace game {

// After a half-move of `side`, whose counts the match has followed. When the
// draw rules are played and the game is drawn: " PARTIE NULLE !" where a won
// or lost game says so with the rule that drew it, the game recorded, a key,
// and the game is over (GameDrawn set). A move
// that leaves the other side without a move wins instead, as it would
// without the counts. Returns whether the game ended: not when the review
// offered at its end took it up again (TurnState::TakenUp).
bool EndIfDrawn(Session& session, std::uint8_t side);

}  // namespace game
