// orvande eval, think and bench, and the set-up they share, open to the tests.
#pragma once

#include "engine/settings.h"
#include "rules/board.h"

namespace game {

// orvande eval POS; orvande think POS --level L ...; orvande bench
int RunEvalCommand(int argc, char** argv);
int RunThinkCommand(int argc, char** argv);
int RunBenchCommand(int argc, char** argv);

// The headless screen in the VGA geometry that start-up gives, and the
// search's clock at this pace: the fixed one frozen at noon, the others on
// the time of day.
void PrepareThinkScreen(engine::Pace pace);

// The state of a new game left by the setup screen after level key `level`
// and Enter, then MoveNumber, GameLoaded and Board 0 as given, all move lists
// cleared and the computer's legal moves generated at ply 0.
void PrepareComputerChoice(const rules::Board& position, int level, int moveNumber, bool loaded);

}  // namespace game
