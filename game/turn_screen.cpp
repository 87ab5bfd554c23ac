#include "game/turn_screen.h"

#include <algorithm>

#include "display/display.h"
#include "display/layout.h"
#include "game/computer_turn.h"
#include "game/hint.h"
#include "game/panels.h"
#include "platform/graphics.h"

namespace game {

void RedrawTurnBoard(Session& session) {
    const display::LastMoveMark framed = session.LastMove;
    display::RedrawBoard(session.View());
    if (framed.Origin != 0) FrameComputerMove(session, framed.Origin, framed.Final);
    display::MarkBoardSquare(session.match.CursorSquare, session.View());
}

void WriteHelpLines(const Match& match) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight, x = 10 * W + 7;
    // Each on a cleared line: after F5 or F6 the editor panel's lines stand
    // on the same ones.
    for (int y : {7 * H, (15 * H) / 2, 8 * H, (17 * H) / 2, 9 * H, (19 * H) / 2})
        display::BlankArea(x - 2, y, display::Layout.ScreenMaxX - 2, y + 7);
    using display::InPanel;
    using display::TextId;
    platform::OutTextXY(x, 7 * H, InPanel(TextId::HelpTakeBack, x));
    platform::OutTextXY(x, (15 * H) / 2, InPanel(TextId::HelpLoad, x));
    platform::OutTextXY(x, 8 * H, InPanel(TextId::HelpSave, x));
    platform::OutTextXY(x, 9 * H, InPanel(TextId::HelpQuit, x));
    platform::OutTextXY(x, (17 * H) / 2,
                        match.Settings.ShowThinking ? InPanel(TextId::HelpShowMoves, x)
                                                    : InPanel(TextId::HelpShowThinking, x));
    platform::OutTextXY(x, (19 * H) / 2, InPanel(TextId::HelpHint, x));
}

void DrawTurnPanel(Session& session) {
    const Match& m = session.match;
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const bool atBottom = m.Settings.ComputerAtBottom;
    display::BlankArea(10 * W + 1, 0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
    display::DrawFrame(10 * W + 3, 0, display::Layout.ScreenMaxX - 1, 10 * H + 1);
    ShowPlayLevel(session);
    if (!m.Settings.ShowThinking) {
        ShowMoveList(session);
    } else {
        // Beside the thinking display the computer's move stays written out
        // (the move list is drawn over it).
        display::DrawSideLabels(atBottom);
        const auto& moves = m.History.moves;
        if (m.History.active && !moves.empty() && moves.back().side == rules::ComputerSide)
            WriteComputerMoveText(m, moves.back().move);
    }
    WriteHelpLines(m);
    DrawPanelFoot(session);
}

void DrawPanelFoot(Session& session) {
    const Match& m = session.match;
    display::DrawSideLabels(m.Settings.ComputerAtBottom);
    DrawHumanClock(m);
    display::DrawComputerClock(1, m.ComputerClock, m.Settings.ComputerAtBottom);
    if (session.PositionsShown >= 0) display::ShowPositionsMade(session.PositionsShown);
}

}  // namespace game
