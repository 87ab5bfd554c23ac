// The set-up of a new game: every board emptied and every setting back to its
// default, the setup screen, then the standard opening or the editor.
#pragma once

namespace game {

void StartNewGame();
// The setup screen's keys until Enter, space or F3.
void SetupScreen();

}  // namespace game
