// The computer's turn: the choice of a move, playing it on the game
// position, showing it on the board and in the panel, and recording it.
#include "game/computer_turn.h"

#include <string>

#include "display/display.h"
#include "display/layout.h"
#include "engine/engine.h"
#include "game/draws.h"
#include "game/game_end.h"
#include "game/hint.h"
#include "game/panels.h"
#include "game/review.h"
#include "game/saved_games.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace game {

namespace {

void ShowOn(Session& session, rules::Square s, const char* code) {
    display::ShowSquare(code, rules::RowOfSquare[s], rules::ColumnOfSquare[s], session.View());
}

void ShowPiece(Session& session, rules::Square s) {
    const char code[2] = {session.match.Board[s], 0};
    ShowOn(session, s, code);
}

void WriteSquare(const Match& match, int x, int y, rules::Square s) {
    platform::OutTextXY(x, y, std::to_string(match.ShownNumber(s)));
}

// "JE JOUE : " (in the language of the texts) and the origin under it, on
// the panel's strip cleared.
void BeginMoveText(const Match& match, rules::Square origin) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(10 * W + 4, 6 * H, display::Layout.ScreenMaxX - 2, 9 * H - 1);
    platform::OutTextXY(10 * W + 4, 6 * H, display::Say(display::TextId::ComputerPlays));
    WriteSquare(match, 10 * W + 15, (13 * H) / 2, origin);
}

// Landing i (from 1) of the move: three beside the origin, four on each line
// under it.
void WriteLandingText(const Match& match, int i, rules::Square landing) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    int x = 0, y = 0;
    if (i <= 3) {
        x = 10 * W + 15 + 35 * i;
        y = (13 * H) / 2;
    } else if (i <= 7) {
        x = 10 * W + 15 + 35 * (i - 4);
        y = (14 * H) / 2;
    } else {
        x = 10 * W + 15 + 35 * (i - 8);
        y = (15 * H) / 2;
    }
    WriteSquare(match, x, y, landing);
}

}  // namespace

void WriteComputerMoveText(const Match& match, const rules::Move& move) {
    BeginMoveText(match, move.path[0]);
    for (int i = 1; i <= (move.length + 1) / 2; ++i)
        WriteLandingText(match, i, move.path[2 * static_cast<std::size_t>(i)]);
}

void ThinkingDisplay::IterationBegins() {
    const GameSettings& settings = session_.match.Settings;
    if (settings.ShowThinking) display::ClearThinkingPanel(settings.ComputerAtBottom);
}

void ThinkingDisplay::RootMoveBegins(int i) { display::DrawThinkingIndicator(i); }

void ThinkingDisplay::RootMoveScored(int i, const engine::RootMoveLine& line) {
    const Match& m = session_.match;
    display::DrawRootMoveLine(i, m.ShownNumber(line.origin), m.ShownNumber(line.final), line.score,
                              line.tieScore, m.Settings.ShowThinking);
}

void ThinkingDisplay::ClockRead(int i, std::int32_t seconds) {
    Match& m = session_.match;
    m.ComputerClock = seconds + m.ComputerTimeBefore;
    display::DrawComputerClock(i, m.ComputerClock, m.Settings.ComputerAtBottom);
}

void ThinkingDisplay::IterationEnds(const engine::IterationReport& report) {
    display::ShowPositionsMade(report.positionsMade);
    session_.PositionsShown = report.positionsMade;
}

void ThinkingDisplay::KeepAlive() { platform::PumpEvents(); }

void ThinkingDisplay::ModernIterationEnds(const engine::ModernIteration& iteration) {
    const Match& m = session_.match;
    display::DrawThinkingIndicator(iteration.depth);
    display::ShowPositionsCount(iteration.positions);
    if (!m.Settings.ShowThinking) return;
    if (lines_.empty()) display::ClearThinkingPanel(m.Settings.ComputerAtBottom);
    display::IterationLine line;
    line.depth = iteration.depth;
    line.score = iteration.score;
    line.won = iteration.won;
    line.lost = iteration.lost;
    line.positionsPerSecond =
        iteration.seconds > 0 ? static_cast<double>(iteration.positions) / iteration.seconds : 0;
    // The first moves of the line, as the person reads them.
    for (const rules::Move& move : iteration.pv) {
        if (line.moves.size() == 4) break;
        line.moves.push_back(std::to_string(m.ShownNumber(move.Origin())) +
                             (move.IsCapture() ? "x" : "-") +
                             std::to_string(m.ShownNumber(move.Final())));
    }
    lines_.push_back(line);
    display::DrawIterationLines(lines_);
}

void PlayComputerTurn(Session& session) {
    using namespace rules;
    Match& m = session.match;
    const int W = display::Layout.CellWidth;

    // The search draws its thinking in the side panel, unless a tool or a
    // test watches it in its own way.
    ThinkingDisplay thinking(session);
    engine::SearchObserver* const observer =
        session.ComputerObserver ? session.ComputerObserver : &thinking;
    const rules::Position position = m.ComputerToMove();
    std::vector<rules::Move> candidates = rules::LegalMoves(position);
    // A single move is played unsearched: no iteration clears the root
    // moves of the last turn from the thinking display.
    if (m.Settings.ShowThinking && candidates.size() == 1)
        display::ClearThinkingPanel(m.Settings.ComputerAtBottom);
    // The first move of a standard game is drawn among all legal moves.
    if (!m.Settings.RandomFirstMove || m.Settings.PositionPrepared || m.Settings.GameLoaded) {
        engine::Limits limits;
        limits.moveNumber = m.MoveNumber;
        limits.gameLoaded = m.Settings.GameLoaded;
        limits.draws = &m.Draws;
        limits.drawRules = session.options.DrawRules;
        candidates = session.engine.Think(position, limits, observer).bestMoves;
    }
    m.Settings.RandomFirstMove = false;

    if (candidates.empty()) {
        // The review may take the game up again at an earlier move: the
        // person's turn follows.
        EndGame(session, Outcome::PersonWon, display::OnLine(display::TextId::PersonWon, 10 * W));
        return;
    }

    m.ComputerChoice =
        static_cast<std::uint8_t>(platform::Random(static_cast<int>(candidates.size())) + 1);
    const rules::Move chosen = candidates[m.ComputerChoice - 1];
    const MoveRecord& move = chosen.path;
    const int slots = chosen.length;
    const Square origin = move[0];
    const Square final = move[slots + 1];
    const int landings = (slots + 1) / 2;

    // The search's own step after a move, on the game position: its settings
    // are those a saved game writes.
    session.engine.NoteGameMove(m.Board, chosen);
    m.Play(ComputerSide, chosen);
    ReportGameInProgress(m);

    BeginMoveText(m, origin);
    ShowOn(session, origin, "5");
    for (int p = 1; p <= slots - 1; ++p) ShowOn(session, move[p], "5");
    ShowOn(session, final, "5");

    for (int i = 1; i <= landings; ++i) {
        if (move[2 * i - 1] != 0) ShowOn(session, move[2 * i - 1], "0");
        WriteLandingText(m, i, move[2 * i]);
        if (move[2 * i] != 0) ShowOn(session, move[2 * i], "0");
    }

    ShowPiece(session, final);
    if (origin != final) ShowOn(session, origin, "0");
    FrameComputerMove(session, origin, final);
    m.Record(origin, final);

    if (!m.Settings.ShowThinking) ShowMoveList(session);
    m.ComputerTimeBefore = m.ComputerClock;
    EndIfDrawn(session, ComputerSide);
}

}  // namespace game
