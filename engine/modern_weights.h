// The weights of the evaluation of levels 6 to 9, in hundredths of a man,
// by term (engine/modern_eval.h), for the middle game and for the ending.
// Set by hand: a king worth 2.8 men, 3.5 in the ending, a man's squares
// toward the crown in the ending, the outposts, blocked men and runaways;
// the formations' and tails' terms weigh nothing yet. A fit of them to the
// project's own games (scripts/tune-eval.sh) writes a table of this form;
// it is committed only when it beats this one, above 55 % of the points and
// two standard errors, at level 6 held to a node budget.
//
// The last fit did not: 15,000 games at 3,000, 10,000 and 30,000 positions
// a move, 1,333,252 quiet positions of them (one game in ten held out), a
// loss on the held-out games of 0.6052 against this table's 0.6355; then
// 200 games against this table at 100,000 positions a move: 62 won, 83
// drawn, 55 lost, 51.8 % with a standard error of 2.7. Tried afterwards at
// 200,000 and 300,000 positions it scored 57.0 % and 57.2 %, at 250,000 to
// confirm them 53.8 %; and its ending weighs a man at a tenth of the middle
// game's (README, "Levels 6 to 9").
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
