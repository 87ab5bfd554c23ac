// What the person's turn, the editor and the commands all draw: the message
// line under the board, the person's clock, the side panel's move list and
// the editor's panel; and the keys and the clock they all read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "display/texts.h"
#include "game/session.h"

namespace game {

// The message line under the board ("COUP INTERDIT", the quit prompt, the
// hint): at 21H/2, raised on the low screen to stay clear of the prompt
// line; and the bottom of the strip that clears it, left of `right`.
int MessageLine();
void ClearMessageLine(int right);
// The text, or its shorter form where the text would run past the board's
// edge on the message line (the 320-wide screen).
std::string_view OnMessageLine(std::string_view text, std::string_view shorter);
std::string_view OnMessageLine(display::TextId id);
// The line of the person's clock: under its label, at the top or the bottom.
int HumanClockLine(const Match& match);
// "0 h 2 mn 7 s".
std::string ClockText(std::int32_t seconds);
// The person's clock on its line, over the panel's width.
void DrawHumanClock(const Match& match);
// The level in force on the panel's top line.
void ShowPlayLevel(Session& session);

// The side panel's move list, and the editor's panel with the level chosen.
void ShowMoveList(Session& session);
void ShowEditorPanel(Session& session);
// The side panel cleared for the thinking display, with its frame and the
// player labels.
void ClearSidePanel(const Match& match);

// The time of day in seconds, as the person's clock reads it.
std::int32_t TimeOfDay();

}  // namespace game
