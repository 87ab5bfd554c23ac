// The command-line tools of the executable, beside the game itself.
#pragma once

namespace game {

// orvande moves POS --side human|computer; orvande perft POS DEPTH --side ...
int RunMovesCommand(int argc, char** argv);
int RunPerftCommand(int argc, char** argv);
// orvande eval POS; orvande think POS --level L ...; orvande bench
int RunEvalCommand(int argc, char** argv);
int RunThinkCommand(int argc, char** argv);
int RunBenchCommand(int argc, char** argv);

}  // namespace game
