// The person's turn: the entry of a move until it fits a legal move, played
// and recorded.
#pragma once

#include "game/session.h"

namespace game {

void PlayHumanTurn(Session& session);

}  // namespace game
