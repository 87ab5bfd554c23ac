// Help for the person at the board: F1's hint, the move the computer would
// choose in the person's place; in a game begun from an exercise, first the
// statement's solution line; and the computer's last move kept framed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/layout.h"
#include "engine/engine.h"
#include "game/session.h"
#include "rules/position.h"

namespace game {

// The move the computer would choose in the person's place at the level in
// force, on the paced clock, in internal squares. Of the equally best
// candidates the first is taken. The hint's own engine searches, from the
// game's settings: the game and its engine are left as they were, and
// nothing is drawn. False when the person has no move.
bool SuggestMove(Session& session, rules::Move& move);
// The search the computer would make of a position of either side, from the
// game's settings as they stand and on the game's clock, in the hint's own
// engine: the game and its engine are left as they were.
engine::Result ThinkAsTheGame(Session& session, const rules::Position& position,
                              const engine::Limits& limits, engine::SearchObserver* observer);
// "CONSEIL : " and the origin and landing squares, as shown.
std::string HintText(const Match& match, const rules::Move& move);
// The text on the message line under the board, fitted to it.
void WriteMessageLine(std::string_view text);
// The squares of a move blink as the computer's do, and are drawn back as
// the view has them; the cursor's mark on `cursor` (0 for none) with them.
void BlinkMove(const display::BoardView& view, const rules::Move& move, rules::Square cursor);
// The text as it fits the message line under the board, `columns`
// characters: when it is too long its label (up to " : ") is left out, then
// it is cut.
std::string FitMessage(std::string_view text, int columns);
// Any input takes away what the last F1 showed (HideHint); F1 then shows
// the solution, the hint, or nothing when it was the hint that went.
// `before` is what was shown.
void HideHint();
void RunHintKey(Session& session, HintShown before);

// A notice for the message line: what a command did or why it did nothing.
// The waits for input show it once the command is over (ShowPostedNotice,
// true when one went up, with a screenshot F12 took meanwhile), and take it
// away at the next input or after NoticeSeconds.
void PostNotice(Session& session, std::string_view text);
bool ShowPostedNotice(Session& session);
constexpr int NoticeSeconds = 4;
bool NoticeExpired(const Session& session);
// The computer's move keeps its origin and final squares framed, in place of
// the move framed before; the frame goes when the person enters a square.
void FrameComputerMove(Session& session, rules::Square origin, rules::Square final);
void RemoveComputerMoveFrame(Session& session);

}  // namespace game
