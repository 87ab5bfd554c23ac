// orvande moves, perft and fen: the rules' tools of the executable.
#pragma once

namespace game {

// orvande moves POS --side human|computer; orvande perft POS DEPTH --side ...
int RunMovesCommand(int argc, char** argv);
int RunPerftCommand(int argc, char** argv);
// orvande fen POS [--side human|computer]: the FEN of a position.
int RunFenCommand(int argc, char** argv);

}  // namespace game
