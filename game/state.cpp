#include "game/state.h"

namespace game {

GameState Game;
GameSettings Settings;

}  // namespace game
