// The weights of the evaluation of levels 6 to 9, in hundredths of a man,
// by term (engine/modern_eval.h), for the middle game and for the ending.
// Set by hand: a king worth 2.8 men, 3.5 in the ending, a man's squares
// toward the crown in the ending, the outposts, blocked men and runaways;
// the formations' and tails' terms weigh nothing yet. A fit of
// them to the project's own games (scripts/tune-eval.sh) writes a table of
// this form; it is committed only when it beats this one.
#pragma once

#include "engine/modern_eval.h"

namespace engine::modern {

// clang-format off: ten weights a row.
inline constexpr Weights ModernWeights{
    {{
        100, 280, 0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0, 0, 0,   0,   0,  0,  5,  5,  5, 0,   0, 5,
        5,   5,   0, 0, 5, 5, 5, 0, 0,  0,  0,  0,  0, 0, 0,   0,   0,  0,  0,  0,  0, 0,   0, 0,
        0,   0,   0, 0, 0, 0, 0, 0, 0,  0,  0,  0,  0, 0, 0,   0,   0,  0,  0,  0,  0, 0,   0, 0,
        0,   0,   0, 0, 0, 0, 0, 0, 10, -5, -3, -5, 5, 2, 150, 110, 80, 50, 20, 10, 1, -10,
    }},
    {{
        100, 350, 32, 32, 32, 32, 32, 28, 28, 28, 28,  28,  24, 24, 24, 24, 24, 20,  20,
        20,  20,  20, 16, 16, 16, 16, 16, 12, 12, 12,  12,  12, 8,  8,  8,  8,  8,   4,
        4,   4,   4,  4,  0,  0,  0,  0,  0,  0,  0,   0,   0,  0,  0,  0,  0,  0,   0,
        0,   0,   0,  0,  0,  0,  0,  0,  0,  0,  0,   0,   0,  0,  0,  0,  0,  0,   0,
        0,   0,   0,  0,  5,  0,  0,  -5, 5,  2,  150, 110, 80, 50, 20, 20, 1,  -10,
    }}};
// clang-format on

}  // namespace engine::modern
