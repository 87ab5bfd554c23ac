// What the files of the rules share with their tests: the capture routines
// of one piece, over the capture store of the stack.
#pragma once

#include "rules/stack.h"

namespace rules::detail {

// Captures of the person's piece on Captures.CapturingSquare of Board[Ply],
// from Captures.PathLength (the pieces on the jumped squares of CurrentPath
// before it already taken), added to the capture store and CaptureSlots[Ply].
// The piece leaves its square for the captures, as it does in a move.
void GenerateManCapturesHuman(SearchStack& stack);
void GenerateKingCapturesHuman(SearchStack& stack);

}  // namespace rules::detail
