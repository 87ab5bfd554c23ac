// Help for the person at the board: F1's hint, the move the computer would
// choose in the person's place; in a game begun from an exercise, first the
// statement's solution line; and the computer's last move kept framed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/board.h"
#include "rules/moves.h"

namespace game {

enum class HintShown : std::uint8_t { Nothing, Solution, Move };

struct HintState {
    // What the last F1 put on the message line; the next input, F1 or any
    // other, finds it there and takes it away.
    HintShown Shown = HintShown::Nothing;
    // The exercise's solution has been shown once in this game.
    bool SolutionGiven = false;
};
extern HintState Hint;

// The position with the colours swapped and the board turned (square k on
// 51 - k): the person's pieces become the computer's, in its direction.
rules::Board MirroredBoard(const rules::Board& board);

// The move the computer would choose in the person's place at the level in
// force, on the mirrored position and the paced clock, in internal squares;
// `slots` is its record's length as CaptureSlots gives it. Of the equally
// best candidates the first is taken. The game position, the whole stack,
// the engine's settings and search are left as they were, and nothing is
// drawn. False when the person has no move.
bool SuggestMove(rules::MoveRecord& move, int& slots);

// "CONSEIL : " and the origin and landing squares, as shown.
std::string HintText(const rules::MoveRecord& move, int slots);
// The text as it fits the message line under the board, `columns`
// characters: when it is too long its label (up to " : ") is left out, then
// it is cut.
std::string FitMessage(std::string_view text, int columns);

// Any input takes away what the last F1 showed (HideHint); F1 then shows
// the solution, the hint, or nothing when it was the hint that went.
// `before` is what was shown.
void HideHint();
void RunHintKey(HintShown before);

// The computer's move keeps its origin and final squares framed, in place of
// the move framed before; the frame goes when the person enters a square.
void FrameComputerMove(rules::Square origin, rules::Square final);
void RemoveComputerMoveFrame();

// A new game: nothing shown, no solution given, no move framed.
void ResetHint();

}  // namespace game
