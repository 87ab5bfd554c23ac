// The computer's move choice: evaluation, position memory, alpha-beta search,
// root search, iterative deepening.
#pragma once

#include <cstdint>

namespace engine {

// MoveList[0] holds the computer's legal moves and MoveCount their number; on
// return it holds only the equally best candidates, MoveCount their number.
// The game's move number and whether the game was loaded steer the opening
// rules of the search and of the evaluation.
void ChooseComputerMove(std::uint8_t moveNumber, bool gameLoaded);

// Scores Board[Ply] into Search.EvalScore.
void Evaluate();

}  // namespace engine
