// The person's turn's screen drawn again whole, after a command that drew
// over it or changed what it shows: the board with the cursor and the
// computer's last move framed, and the side panel of the turn.
#pragma once

#include "game/session.h"

namespace game {

// The board drawn again as the match shows it: the computer's last move
// framed still, the cursor marked.
void RedrawTurnBoard(Session& session);
// The side panel of the turn: its frame, the labels and the level, the move
// list (or the thinking display's panel, cleared, with the computer's move
// just played written out), the help lines, both clocks and the positions
// count of the last search.
void DrawTurnPanel(Session& session);
// The turn's help lines, "F6 : reprendre coups" to "F1 : conseil".
void WriteHelpLines(const Match& match);
// What stands beside and under the board's bottom edge: the labels, both
// clocks and the positions count.
void DrawPanelFoot(Session& session);

}  // namespace game
