// The draw rules in the game: the end of a drawn game.
#include "game/draws.h"

#include "display/layout.h"
#include "game/saved_games.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "rules/draws.h"
#include "rules/position.h"

namespace game {

bool EndIfDrawn(Session& session, std::uint8_t side) {
    Match& m = session.match;
    if (!session.options.DrawRules || rules::Drawn(m.Draws) == rules::DrawReason::None)
        return false;
    // A side left without a move has lost, whatever the counts reached.
    const std::uint8_t other = side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
    if (rules::LegalMoves({m.Board, rules::SideOf(other)}).empty()) return false;
    const int H = display::Layout.CellHeight;
    platform::OutTextXY(10 * display::Layout.CellWidth, (display::Layout.ScreenMaxY - H) / 2,
                        " PARTIE NULLE !");
    m.GameOver = 1;
    m.GameDrawn = 1;
    // A key or a tap goes on to the next game.
    session.KeyCode = platform::ReadKeyOrClick().code;
    FinishGame(session, Outcome::Draw);
    return true;
}

}  // namespace game
