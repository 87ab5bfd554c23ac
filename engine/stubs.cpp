// Placeholder until the search lands: every legal move stays a candidate.
#include "engine/engine.h"

namespace engine {

std::uint8_t EvalScore = 0;
void ChooseComputerMove() {}
void Evaluate() { EvalScore = 0; }

}  // namespace engine
