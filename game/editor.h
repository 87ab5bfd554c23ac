// The position editor of problem mode and of the exercises.
#pragma once

namespace game {

// Board 0 set up square by square until Enter.
void PositionEditor();

}  // namespace game
