// The person's turn: the take-back save, the entry of a path until it fits a
// legal move, playing and recording it.
#include "game/human_turn.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/commands.h"
#include "game/draws.h"
#include "game/game_end.h"
#include "game/hint.h"
#include "game/move_entry.h"
#include "game/panels.h"
#include "game/review.h"
#include "game/saved_games.h"
#include "game/turn_screen.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace game {

using namespace rules;
namespace keys = platform::keys;

namespace {

// Why the path entered fits no move: when a capture must be played, the
// origin's piece takes nothing, or fewer pieces than the longest capture
// (or takes them by another way); else the move is not one of the game.
std::string Refusal(const Session& session) {
    const std::vector<rules::Move>& moves = session.Turn.Moves;
    using display::TextId;
    const std::string illegal(display::Say(TextId::IllegalMove));
    if (moves.empty() || !moves.front().IsCapture()) return illegal;
    const rules::Position position = session.match.PersonToMove();
    const rules::Square origin = session.Turn.EnteredPath[0];
    const char piece = position.board[origin];
    if (piece != HumanMan && piece != HumanKing) return illegal;
    const int most = moves.front().Taken();
    if (rules::LongestCaptureFrom(position, origin) == 0)
        return std::string(display::Say(TextId::CaptureDue));
    if (most < 2) return illegal;
    const std::string count = std::to_string(most);
    const display::TextForms forms = display::Forms(TextId::LongestCapture);
    const std::string text = display::Fill(forms.text, {count});
    const std::string shorter = display::Fill(forms.shorter, {count});
    return std::string(OnMessageLine(text, shorter));
}

void WriteRefusal(const Session& session) {
    platform::OutTextXY(0, MessageLine(), Refusal(session));
}

// The last move that fits the path entered (moves with the same path differ
// only in the pieces they take); -1 when none fits.
int MatchEnteredPath(const TurnState& turn, int landings) {
    int chosen = -1;
    for (std::size_t r = 0; r < turn.Moves.size(); ++r) {
        const MoveRecord& record = turn.Moves[r].path;
        bool fits = true;
        for (int p = 0; p <= 2 * landings && fits; p += 2)
            fits = turn.EnteredPath[p] != 0 && turn.EnteredPath[p] == record[p];
        if (fits) chosen = static_cast<int>(r);
    }
    return chosen;
}

void PlayMove(Session& session, const rules::Move& move) {
    Match& m = session.match;
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const MoveRecord& path = move.path;
    const int slots = move.length;
    const Square origin = path[0];
    const Square final = path[slots + 1];

    for (int p = 0; p <= slots + 1; ++p)
        if (path[p] != 0) display::MarkBoardSquare(path[p], session.View());
    display::ShowBoardSquare(final, session.View());

    m.Play(rules::HumanSide, move);
    ReportGameInProgress(m);
    for (int p = 1; p <= slots; ++p)
        if (path[p] != 0) display::ShowBoardSquare(path[p], session.View());
    display::ShowBoardSquare(final, session.View());
    if (origin != final) display::ShowBoardSquare(origin, session.View());

    platform::SetFillPattern(display::HalftonePattern, 0);
    platform::Bar(10 * W + 5, 6 * H, display::Layout.ScreenMaxX, 10 * H + 1);

    session.Turn.RecordHalf = static_cast<std::uint8_t>(m.Record(origin, final));
    if (!m.Settings.ShowThinking) ShowMoveList(session);
    m.HumanTimeBefore = m.HumanClock;
}

}  // namespace

namespace {

// Steps of the turn before its entry: the clock, the flush, the take-back
// save, the person's moves, the help lines, the cursor. False when the turn
// ends there: no legal move (lost), or a pass.
bool PrepareTurn(Session& session) {
    Match& m = session.match;
    TurnState& turn = session.Turn;
    platform::TextColor(3);
    m.HumanTurnStart = TimeOfDay();
    platform::FlushKeys();
    turn.TakenUp = false;
    turn.StartsAtTurn = m.Settings.ComputerStarts;
    turn.MoveNumberAtTurn = m.MoveNumber;

    if (!turn.TakeBackDone) m.SavePositionForTakeBack();
    // Spent: a turn that ends before its entry (no move, a pass) must not
    // keep the next turn from saving its position.
    turn.TakeBackDone = false;

    turn.Moves = rules::LegalMoves(m.PersonToMove());
    if (turn.Moves.empty()) {
        // The review may take the game up again at an earlier move.
        if (EndGame(session, Outcome::ComputerWon,
                    display::OnLine(display::TextId::PersonLost, 10 * display::Layout.CellWidth)))
            return PrepareTurn(session);
        return false;
    }
    WriteHelpLines(m);
    m.Settings.SetupDone = false;  // the move is not accepted yet
    if (m.HumanPasses) {
        m.HumanPasses = false;
        return false;
    }
    display::MarkBoardSquare(m.CursorSquare, session.View());
    return true;
}

enum class EntryStep {
    NextSquare,  // the entry goes on
    Restart,     // the turn starts again (F5, F6, a load)
    Played,      // the move was played
    Over,        // the game ended (the quit prompt)
};

// One square of the path entered, and what follows from it.
EntryStep EnterPathSquare(Session& session, int landings) {
    Match& m = session.match;
    TurnState& turn = session.Turn;
    turn.TakeBackDone = false;
    EnterSquare(session);
    if (m.GameOver) return EntryStep::Over;
    if (turn.TakeBackDone) return EntryStep::Restart;
    if (session.KeyCode == keys::Escape || session.KeyCode == keys::Backspace) {
        turn.EntryIndex = 0;
        return EntryStep::NextSquare;
    }
    if (m.Settings.GameReloaded) {
        m.Settings.GameReloaded = false;
        // The loaded take-back stack already starts on this position.
        if (m.TakeBackBoards[0] == m.Board) turn.TakeBackDone = true;
        return EntryStep::Restart;
    }
    if (turn.EntryIndex == RestartEntry) {
        turn.EntryIndex = 0;
        return EntryStep::NextSquare;
    }
    if (!turn.SquareEntered) return EntryStep::NextSquare;
    if (turn.EntryIndex == 0) RemoveComputerMoveFrame(session);
    if (turn.EntryIndex < landings && CompletePath(session) == 0) {
        WriteRefusal(session);
        turn.EntryIndex = 0;
        return EntryStep::NextSquare;
    }
    if (turn.EntryIndex < landings) {
        ++turn.EntryIndex;
        return EntryStep::NextSquare;
    }
    const int chosen = MatchEnteredPath(turn, landings);
    if (chosen < 0) {
        WriteRefusal(session);
        turn.EntryIndex = 0;
        return EntryStep::NextSquare;
    }
    PlayMove(session, turn.Moves[static_cast<std::size_t>(chosen)]);
    EndIfDrawn(session, rules::HumanSide);
    // The drawn game's review took it up again at an earlier move.
    if (turn.TakenUp) return EntryStep::Restart;
    return EntryStep::Played;
}

}  // namespace

void PlayHumanTurn(Session& session) {
    Match& m = session.match;
    for (bool again = false;; again = true) {  // the turn, started again after F5, F6 and F7
        // The seconds already spent in the turn stay on the person's clock.
        if (again) m.HumanTimeBefore += engine::ElapsedSeconds(m.HumanTurnStart, TimeOfDay());
        if (!PrepareTurn(session)) return;
        const int landings = (session.Turn.Moves.front().length + 1) / 2;
        session.Turn.EntryIndex = 0;
        EntryStep step = EntryStep::NextSquare;
        while (step == EntryStep::NextSquare) step = EnterPathSquare(session, landings);
        if (step != EntryStep::Restart) return;
    }
}

}  // namespace game
