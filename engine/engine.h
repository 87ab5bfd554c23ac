// The computer's move choice: evaluation, position memory, alpha-beta search,
// root search with its thinking display, iterative deepening.
#pragma once

#include <cstdint>

namespace engine {

// MoveList[0] holds the computer's legal moves and MoveCount their number; on
// return it holds only the equally best candidates, MoveCount their number.
void ChooseComputerMove();

extern std::uint8_t EvalScore;
void Evaluate();

}  // namespace engine
