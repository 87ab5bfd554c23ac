// The position editor of problem mode and of the exercises.
#pragma once

#include "game/session.h"

namespace game {

// The game position set up square by square until Enter.
void PositionEditor(Session& session);

}  // namespace game
