// The draw rules in the game: the end of a drawn game.
#include "game/draws.h"

#include "display/layout.h"
#include "display/texts.h"
#include "game/game_end.h"
#include "rules/draws.h"
#include "rules/position.h"

namespace game {

bool EndIfDrawn(Session& session, std::uint8_t side) {
    Match& m = session.match;
    const rules::DrawReason reason = rules::Drawn(m.Draws);
    if (!session.options.DrawRules || reason == rules::DrawReason::None) return false;
    // A side left without a move has lost, whatever the counts reached.
    const std::uint8_t other = side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
    if (rules::LegalMoves({m.Board, rules::SideOf(other)}).empty()) return false;
    m.GameDrawn = true;
    // The review may take the game up again at an earlier move.
    if (EndGame(session, Outcome::Draw, display::Say(display::TextId::GameDrawn),
                DrawReasonText(reason, 10 * display::Layout.CellWidth + 8)))
        return false;
    return true;
}

}  // namespace game
