// The set-up of a new game: a new match and every setting back to its
// default, the setup screen, then the standard opening or the editor.
#pragma once

#include "game/session.h"

namespace game {

void StartNewGame(Session& session);
// The set-up is over: the match begins its play (Match::BeginPlay), and the
// search's settings take their per-game values.
void BeginPlay(Session& session);
// The setup screen's keys until Enter, space or F3.
void SetupScreen(Session& session);

}  // namespace game
