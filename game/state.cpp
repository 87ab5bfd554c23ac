#include "game/state.h"

namespace game {

GameState Game;
GameSettings Settings;
bool DrawRules = true;

}  // namespace game
