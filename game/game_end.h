// The end of a game on the screen: the result beside the board, the entry's
// lines under it cleared, the game recorded at once, and the key that goes
// on to the next game.
#pragma once

#include <string_view>

#include "game/saved_games.h"
#include "game/session.h"
#include "rules/draws.h"

namespace game {

// The result (" VOUS AVEZ GAGNE !"...) in the side panel, and under it the
// rule that ended the game when it was drawn; the game goes to the games
// file as it ended, so that whatever ends the program next (the key, the
// window closed) finds it there with its result; then "Une touche : partie
// suivante" under the board and "F11 : revoir la partie" under the result,
// and the key or tap, which stays the last key; F11 opens the review first,
// as often as wanted. The game is over, unless the review's F6 took it up
// again: then true, the person to move, the screen ready for the turn.
bool EndGame(Session& session, Outcome outcome, std::string_view result,
             std::string_view reason = {});

// A game just loaded that had ended: the result its file gives ("2-0",
// "0-2", "1-1"), or that its side to move has no move, or that its draw
// counts end it (with the draw rules played). The result is told by the
// colours, the players being the file's, and the game ends as EndGame ends
// it (nothing is recorded: no move was played here). Returns whether it
// ended, even when the review at its end took it up again.
bool EndIfLoadedGameOver(Session& session);

// The rule of a draw as the end of a game names it, fitted to the panel from
// x: "(répétition)", "(25 coups de dames)", "(16 coups)", "(5 coups)".
std::string_view DrawReasonText(rules::DrawReason reason, int x);

}  // namespace game
