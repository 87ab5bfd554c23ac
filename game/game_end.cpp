#include "game/game_end.h"

#include "display/display.h"
#include "display/layout.h"
#include "game/panels.h"
#include "game/review.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keymap.h"
#include "rules/position.h"

namespace game {

std::string_view DrawReasonText(rules::DrawReason reason, int x) {
    switch (reason) {
        using display::TextId;
        case rules::DrawReason::Repetition: return display::InPanel(TextId::DrawnByRepetition, x);
        case rules::DrawReason::KingMoves: return display::InPanel(TextId::DrawnByKingMoves, x);
        case rules::DrawReason::SixteenMoveEnding:
            return display::InPanel(TextId::DrawnBySixteenMoves, x);
        case rules::DrawReason::FiveMoveEnding:
            return display::InPanel(TextId::DrawnByFiveMoves, x);
        case rules::DrawReason::None: break;
    }
    return {};
}

bool EndIfLoadedGameOver(Session& session) {
    const Match& m = session.match;
    const savedgames::GameHistory& h = m.History;
    // White is the side that started: the computer when it starts.
    const bool computerIsWhite = m.Settings.ComputerStarts;
    const int x = 10 * display::Layout.CellWidth;
    const auto won = [&](bool white) {
        const Outcome outcome =
            white == computerIsWhite ? Outcome::ComputerWon : Outcome::PersonWon;
        EndGame(session, outcome,
                display::OnLine(white ? display::TextId::WhiteWon : display::TextId::BlackWon, x));
        return true;
    };
    if (h.active && h.current == m.Board) {
        if (h.loadedResult == "2-0") return won(true);
        if (h.loadedResult == "0-2") return won(false);
        if (h.loadedResult == "1-1") {
            EndGame(session, Outcome::Draw, display::Say(display::TextId::GameDrawn));
            return true;
        }
    }
    const bool computerToMove = m.HumanPasses;
    if (rules::LegalMoves(computerToMove ? m.ComputerToMove() : m.PersonToMove()).empty())
        return won(computerToMove != computerIsWhite);
    const rules::DrawReason reason = rules::Drawn(m.Draws);
    if (session.options.DrawRules && reason != rules::DrawReason::None) {
        session.match.GameDrawn = true;
        EndGame(session, Outcome::Draw, display::Say(display::TextId::GameDrawn),
                DrawReasonText(reason, x + 8));
        return true;
    }
    return false;
}

bool EndGame(Session& session, Outcome outcome, std::string_view result, std::string_view reason) {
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
    session.match.GameOver = true;
    FinishGame(session, outcome);
    platform::OutTextXY(0, (87 * H) / 8, OnMessageLine(display::TextId::NextGame));
    // Under the result, the review's key; it may be pressed as often as
    // wanted, and its F6 takes the game up again.
    const int x = 10 * W + 8, below = y + 10 * lines + 2;
    for (;;) {
        display::BlankArea(x, below, display::Layout.ScreenMaxX - 2, below + 7);
        platform::OutTextXY(x, below, display::InPanel(display::TextId::ReviewKey, x));
        const platform::KeyOrClick input = platform::ReadKeyOrClick();
        session.KeyCode = input.code;
        if (input.clicked || !input.extended || input.code != platform::keys::F11) return false;
        if (RunReview(session) == ReviewEnd::TakenUp) return true;
    }
}

}  // namespace game
