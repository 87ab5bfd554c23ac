#include "game/game_end.h"

#include "display/display.h"
#include "display/layout.h"
#include "game/panels.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace game {

namespace {

// Under the board, where "A VOUS DE JOUER" stood.
constexpr std::string_view GoOnText = "Une touche : partie suivante";
constexpr std::string_view GoOnShort = "Une touche : suite";

}  // namespace

std::string_view DrawReasonText(rules::DrawReason reason, int x) {
    switch (reason) {
        case rules::DrawReason::Repetition: return "(répétition)";
        case rules::DrawReason::KingMoves:
            return display::InPanel("(25 coups de dames)", "(25 coups dames)", x);
        case rules::DrawReason::SixteenMoveEnding: return "(16 coups)";
        case rules::DrawReason::FiveMoveEnding: return "(5 coups)";
        case rules::DrawReason::None: break;
    }
    return {};
}

void EndGame(Session& session, Outcome outcome, std::string_view result, std::string_view reason) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    // The prompt, the path last entered and any message go with the game.
    display::BlankArea(0, MessageLine(), 10 * W, display::Layout.ScreenMaxY);
    // Each line of the result on a strip of its own inside the panel, over
    // whatever the list or the thinking left there.
    const int y = (display::Layout.ScreenMaxY - H) / 2;
    const int lines = reason.empty() ? 1 : 2;
    display::BlankArea(10 * W + 4, y, display::Layout.ScreenMaxX - 2, y + 10 * lines - 3);
    platform::OutTextXY(10 * W, y, result);
    if (!reason.empty()) platform::OutTextXY(10 * W + 8, y + 10, reason);
    session.match.GameOver = 1;
    FinishGame(session, outcome);
    platform::OutTextXY(0, (87 * H) / 8, OnMessageLine(GoOnText, GoOnShort));
    session.KeyCode = platform::ReadKeyOrClick().code;
}

}  // namespace game
