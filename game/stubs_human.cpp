// Placeholder until the person's turn lands: it only waits for a key, so that
// the loop neither spins a core nor keeps the window from closing.
#include "game/game.h"
#include "game/state.h"
#include "platform/console.h"

namespace game {

void PlayHumanTurn() { KeyCode = platform::ReadKey(); }
void PositionEditor() {}
void QuitPrompt() {}
void TakeBack() {}
void SwapPlayers() {}
void WaitForInput() {}
void EnterSquare() {}
int CompletePath() { return 0; }

}  // namespace game
