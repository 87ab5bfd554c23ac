// orvande eval, think and bench, and the set-up they share, open to the tests.
#pragma once

#include "engine/engine.h"
#include "engine/settings.h"

namespace game {

// orvande eval POS; orvande think POS --level L ...; orvande bench
int RunEvalCommand(int argc, char** argv);
int RunThinkCommand(int argc, char** argv);
int RunBenchCommand(int argc, char** argv);
// The headless screen in the VGA geometry that start-up gives, and the
// engine's clock at this pace: the fixed one frozen at noon, the others on
// the time of day.
void PrepareThinkScreen(engine::Engine& engine, engine::Pace pace);

}  // namespace game
