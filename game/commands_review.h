// orvande review: a PDN game played through, the engine asked at each of its
// positions, and the game written back with the engine's verdict on every
// half-move.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/review.h"
#include "rules/position.h"
#include "savedgames/notation.h"

namespace game {

// How much worse than the engine's best a half-move is, as the side that
// played it sees it, to be a mistake ("?") or a blunder ("??"): the engine's
// scores are whole men, so these are one man and two.
constexpr int MistakeLoss = 100;
constexpr int BlunderLoss = 200;

// The engine's view of one half-move: the score of the move played and of
// the engine's best move of the position it was played from, in hundredths
// of a man for the side that moved.
struct MoveVerdict {
    int played = 0;
    int best = 0;
    rules::Move bestMove{};
    std::string strength;  // "", "?" or "??"
};

// Every position of the game searched at the level (0 to 5) on the engine's
// pace, for the side to move there, past its single moves
// (SearchPastForcedMoves); `progress` is told before each half-move is
// judged (1 to n of n). A move among the engine's equally best scores as the
// best; any other as the engine scores the position it leads to.
std::vector<MoveVerdict> JudgeMoves(engine::Engine& engine, const GameReview& review, int level,
                                    const std::function<void(int, int)>& progress = {});
// The verdicts as notes of the game's PDN: after each half-move its strength
// and "{ PLAYED; best MOVE BEST }", scores in men ("win" and "loss" for the
// forced ones); before the result the count of each mark for each side.
savedgames::PdnNotes VerdictNotes(const GameReview& review,
                                  const std::vector<MoveVerdict>& verdicts);

// orvande review FILE.pdn [--game N] [--level L] [--pace P] [--out FILE]
int RunReviewCommand(int argc, char** argv);

}  // namespace game
