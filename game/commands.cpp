#include "game/commands.h"

#include <algorithm>
#include <string_view>

#include "display/display.h"
#include "display/layout.h"
#include "game/dialogs.h"
#include "game/game_end.h"
#include "game/hint.h"
#include "game/panels.h"
#include "game/review.h"
#include "game/saved_games.h"
#include "game/turn_screen.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace game {

namespace keys = platform::keys;

namespace {

// The line of the clock at the top of the panel, cleared over the panel's
// whole width with the editor panel's level line (at H/2) that it meets: in
// a game the clocks write there, and the move list is cleared only under it.
// Where the clock meets the level's help under it too (the 200-line screen),
// the help's three lines go whole.
void ClearPanelTopLine() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const int bottom = H < 20 + 8 ? 2 * H + 7 : 27;
    display::BlankArea(10 * W + 1, std::min(20, H / 2), display::Layout.ScreenMaxX - 2, bottom);
}

// The person's clock's line, cleared over the panel's whole width.
void ClearHumanClockLine(const Match& match) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    if (match.Settings.ComputerAtBottom) ClearPanelTopLine();
    else display::BlankArea(10 * W + 1, 10 * H + 20, display::Layout.ScreenMaxX - 2, 10 * H + 27);
}

// The quit prompt's answer: a key, with the second code of an extended one,
// or a tap. On the prompt's line or a line next to it, a tap on "Entrée :
// quitter" is Enter and one on "Echap : recommencer" Esc; any other goes on
// as F10's own code, which the square prompt passes over like the other
// commands' codes.
std::uint8_t PromptAnswer(std::string_view prompt, int line) {
    const platform::KeyOrClick input = platform::ReadKeyOrClick();
    if (!input.clicked) return input.code;
    if (input.y < line - 8 || input.y >= line + 16) return keys::F10;
    const std::size_t quit = prompt.find(','), restart = prompt.find(',', quit + 1);
    if (input.x < platform::TextWidth(prompt.substr(0, quit))) return keys::Enter;
    if (input.x < platform::TextWidth(prompt.substr(0, restart))) return keys::Escape;
    return keys::F10;
}

}  // namespace

bool LoadChosenGame(Session& session) {
    const int W = display::Layout.CellWidth;
    session.match.Settings.ExerciseChosen = false;
    // The texts after it (the help lines) keep the pen they were written in.
    const int pen = platform::GetColor();
    const bool loaded = ChooseAndLoadFile(session);
    display::SelectPen(display::FramePen, 0, display::Layout.GraphMode);
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(12 * W - 7, 1, std::max(14 * W, ChooserRight()), ChooserBottom());
    display::RedrawBoard(session.View());
    platform::SetColor(pen);
    return loaded;
}

void InvertNumbers(Session& session) {
    session.match.Settings.NumbersInverted = !session.match.Settings.NumbersInverted;
    display::RedrawBoard(session.View());
}

void TurnBoard(Session& session) {
    session.match.Settings.ComputerAtBottom = !session.match.Settings.ComputerAtBottom;
    display::BlankArea(10 * display::Layout.CellWidth + 2, 3, display::Layout.ScreenMaxX - 3,
                       10 * display::Layout.CellHeight);
    ShowEditorPanel(session);
    display::RedrawBoard(session.View());
}

void SwapPlayers(Session& session) {
    session.match.SwapPlayers();
    ShowEditorPanel(session);
    display::RedrawBoard(session.View());
}

bool TakeBack(Session& session) {
    if (!session.match.TakeBack()) return false;
    display::RedrawBoard(session.View());
    return true;
}

void QuitPrompt(Session& session) {
    Match& m = session.match;
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const int line = MessageLine();
    const auto meets = [line](int y) { return y < line + 8 && y + 8 > line; };
    // The short form leaves out the keys that go on playing.
    const std::string_view prompt = display::OnLine(display::TextId::QuitPrompt, 0);
    // What the prompt would run into on its line right of the board gives
    // way: the person's clock until its next second, the positions count
    // until the computer's next move, the bottom label until the prompt goes.
    if (meets(HumanClockLine(m))) ClearHumanClockLine(m);
    const bool pastBoard = platform::TextWidth(prompt) > 10 * W + 4;
    const int countY = display::PositionsLine();
    if (pastBoard && meets(countY))
        display::BlankArea(10 * W + 4, countY, display::Layout.ScreenMaxX - 2, countY + 7);
    const bool overLabel = pastBoard && line < 10 * H + 7;
    if (overLabel) display::ClearBottomLabel();
    platform::OutTextXY(0, line, prompt);
    session.KeyCode = PromptAnswer(prompt, line);
    if (session.KeyCode == keys::Escape) {
        FinishGame(session, Outcome::Unfinished);
        platform::ClrScr();
        m.GameOver = true;
    } else if (session.KeyCode == keys::Enter) {
        FinishGame(session, Outcome::Unfinished);
        platform::ClrScr();
        platform::CloseGraph();
        throw platform::ProgramExit{0};
    } else {
        // The prompt's line only: the line under it stays.
        ClearMessageLine(display::Layout.ScreenMaxX);
        if (overLabel) display::DrawSideLabels(m.Settings.ComputerAtBottom);
    }
}

void RunTurnCommand(Session& session, std::uint8_t code) {
    Match& m = session.match;
    TurnState& turn = session.Turn;
    switch (code) {
        // F2, F4 and F5 draw the turn's screen again, as they leave it, and
        // say what they changed.
        case keys::F2: {
            m.Settings.ComputerStarts = !m.Settings.ComputerStarts;
            if (m.Settings.ComputerStarts == turn.StartsAtTurn)
                m.MoveNumber = turn.MoveNumberAtTurn;
            else m.KeepRecordSlotsFree();
            // White is the starter: the history begins again in its new colours.
            m.BeginHistory(rules::HumanSide);
            RedrawTurnBoard(session);
            DrawTurnPanel(session);
            // In the form the panel gives it, which leaves out the colour
            // where the pieces are not yellow (the four-colour screen).
            const display::TextForms starter = display::StarterTexts(m.Settings.ComputerStarts);
            const std::string_view text =
                display::StarterText(m.Settings.ComputerStarts, 10 * display::Layout.CellWidth + 5);
            PostNotice(session, OnMessageLine(text, starter.shorter));
            break;
        }
        case keys::F3:
            m.Settings.NumbersInverted = !m.Settings.NumbersInverted;
            RedrawTurnBoard(session);
            break;
        case keys::F4: {
            m.Settings.ComputerAtBottom = !m.Settings.ComputerAtBottom;
            RedrawTurnBoard(session);
            DrawTurnPanel(session);
            const display::TextForms side = display::OrientationTexts(m.Settings.ComputerAtBottom);
            PostNotice(session, OnMessageLine(side.text, side.shorter));
            break;
        }
        case keys::F5:
            m.SwapPlayers();
            // Another position: the computer's move before it, its history
            // and its draw counts are no longer this game's.
            session.LastMove = {};
            m.BeginHistory(rules::HumanSide);
            m.StartDrawCounts(rules::HumanSide);
            RedrawTurnBoard(session);
            DrawTurnPanel(session);
            PostNotice(session, display::Say(display::TextId::PlayersSwapped));
            turn.TakeBackDone = true;
            break;
        case keys::F6:
            if (!TakeBack(session))
                PostNotice(session, display::Say(display::TextId::NothingToTakeBack));
            m.FollowTakeBack();
            // The moves taken back leave the list at once.
            if (!m.Settings.ShowThinking) ShowMoveList(session);
            turn.TakeBackDone = true;
            break;
        case keys::F7: {
            const display::LastMoveMark framed = session.LastMove;
            if (LoadChosenGame(session)) {
                // The record is the loaded game's: its moves, as far as the
                // file tells them, and its last one framed; its take-back
                // positions come with the file.
                m.TakeUpLoadedGame();
                const auto& moves = m.History.moves;
                if (!moves.empty() && moves.back().side == rules::ComputerSide)
                    FrameComputerMove(session, moves.back().move.Origin(),
                                      moves.back().move.Final());
                DrawTurnPanel(session);
                // A game that had ended shows its result, and the next
                // begins; a PDN game's moves that go on are shown by the
                // review first.
                if (!EndIfLoadedGameOver(session) && m.History.pdnMoves &&
                    m.History.loadedMoves > 0)
                    RunReview(session);
            } else {
                // Nothing loaded: the board as it was, its frames with it,
                // and the panel the chooser's box was over.
                if (framed.Origin != 0) FrameComputerMove(session, framed.Origin, framed.Final);
                display::MarkBoardSquare(m.CursorSquare, session.View());
                DrawTurnPanel(session);
            }
            turn.EntryIndex = RestartEntry;
            break;
        }
        case keys::F8:
            SaveGame(session);
            turn.EntryIndex = RestartEntry;
            break;
        case keys::F9:
            m.Settings.ShowThinking = !m.Settings.ShowThinking;
            turn.EntryIndex = RestartEntry;
            DrawTurnPanel(session);
            break;
        case keys::F10:
            QuitPrompt(session);
            // What gave way to the prompt comes back.
            if (!m.GameOver) DrawPanelFoot(session);
            break;
        case keys::F11:
            // Esc leaves the screen as it was: the entry starts again on it.
            RunReview(session);
            turn.EntryIndex = RestartEntry;
            break;
        default: break;
    }
    // F5 began the history again, F6 took moves out of it, F7 put another in.
    ReportGameInProgress(m);
}

}  // namespace game
