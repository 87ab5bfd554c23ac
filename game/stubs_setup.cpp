// Placeholder until the setup screen and the computer's turn land.
#include "game/game.h"
#include "rules/board.h"

namespace game {

void StartNewGame() { rules::SetOpeningPosition(rules::BoardStack[0]); }
void SetupScreen() {}
void PlayComputerTurn() {}

}  // namespace game
