// The commands of the function keys that the person's turn and the position
// editor share, and F2 to F11 of the turn.
#pragma once

#include <cstdint>

#include "game/session.h"

namespace game {

// F10: "Entrée : quitter, Echap : recommencer, Autre : continuer".
void QuitPrompt(Session& session);
// F6: one full move back, the board drawn again; false, and nothing done,
// when there is none to go back to.
bool TakeBack(Session& session);
// F5: every piece changes side.
void SwapPlayers(Session& session);
// F3, F4.
void InvertNumbers(Session& session);
void TurnBoard(Session& session);
// F7: the chooser of saved games, its box erased and the board redrawn.
// Returns whether a game was loaded.
bool LoadChosenGame(Session& session);
// Runs the command of a function key (extended code 60..68, or F11's) in
// the turn.
void RunTurnCommand(Session& session, std::uint8_t code);

}  // namespace game
