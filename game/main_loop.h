// The two steps of the loop of games, for those that drive it one step at a
// time (the tests).
#pragma once

namespace game {

// A new game: the empty board, the set-up, the per-game resets.
void BeginGame();
// One cycle: the computer's turn (when it moves in this cycle), the person's.
void PlayCycle();

}  // namespace game
