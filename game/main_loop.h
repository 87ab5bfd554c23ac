// Start-up and the two steps of the loop of games, for those that drive them
// one step at a time (the tests and the command-line tools).
#pragma once

#include "game/session.h"

namespace game {

// Start-up and the endless loop of games; returns only the exit code when
// the graphics cannot start.
int RunGame(Session& session);
// Start-up's graphics: the adapter, its mode, the screen limits, the scheme
// colours, the pointer's range and the two layout units. False when the
// graphics cannot start.
bool StartGraphics();
// A new game: the empty board, the set-up, the per-game resets.
void BeginGame(Session& session);
// One cycle: the computer's turn (when it moves in this cycle), the person's.
void PlayCycle(Session& session);

}  // namespace game
