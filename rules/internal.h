// What the files of the rules share with their tests: the capture routines
// of one piece, over the capture store of the stack.
#pragma once

#include "rules/stack.h"

namespace rules::detail {

// Captures of the person's piece on Captures.CapturingSquare of Board[Ply],
// from Captures.PathLength, added to the capture store and CaptureSlots[Ply].
// A king is lifted off the Board by the caller before its routine runs and
// put back afterwards.
void GenerateManCapturesHuman(SearchStack& stack);
void GenerateKingCapturesHuman(SearchStack& stack);

}  // namespace rules::detail
