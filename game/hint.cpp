// F1's hint and an exercise's solution on the message line, and the frame of
// the computer's last move.
#include "game/hint.h"

#include <algorithm>
#include <utility>

#include "display/display.h"
#include "display/last_move.h"
#include "display/layout.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "game/panels.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "savedgames/savedgames.h"

namespace game {

using namespace rules;

namespace {

constexpr int GlyphWidth = 8;

// F12's report: the screenshot's name, or that none could be written.

int MessageColumns() { return (10 * display::Layout.CellWidth) / GlyphWidth; }

void ClearMessage() { ClearMessageLine(10 * display::Layout.CellWidth); }

// Characters, not bytes: the statement's lines are UTF-8.
int Columns(std::string_view text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string_view FirstColumns(std::string_view text, int columns) {
    std::size_t i = 0;
    for (int n = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (n++ == columns) break;
    }
    return text.substr(0, i);
}

}  // namespace

void WriteMessageLine(std::string_view text) {
    ClearMessage();
    platform::OutTextXY(0, MessageLine(), FitMessage(text, MessageColumns()));
}

void BlinkMove(const display::BoardView& view, const rules::Move& m, Square cursor) {
    const MoveRecord& move = m.path;
    const int slots = m.length;
    auto blink = [&](Square s) {
        if (s != 0) display::MarkBoardSquare(s, view);
    };
    blink(move[0]);
    for (int p = 1; p <= slots - 1; ++p) blink(move[p]);
    blink(move[slots + 1]);
    bool cursorDrawnOver = false;
    for (int p = 0; p <= slots + 1; ++p) {
        if (move[p] == 0) continue;
        display::ShowBoardSquare(move[p], view);
        cursorDrawnOver = cursorDrawnOver || move[p] == cursor;
    }
    if (cursorDrawnOver) display::MarkBoardSquare(cursor, view);
}

namespace {
std::string ScreenshotNotice(const std::string& name) {
    if (name.empty()) return std::string(OnMessageLine(display::TextId::ScreenshotFailed));
    const display::TextForms forms = display::Forms(display::TextId::Screenshot);
    const std::string text = display::Fill(forms.text, {name});
    const std::string shorter = display::Fill(forms.shorter, {name});
    return std::string(OnMessageLine(text, shorter));
}

bool IsExerciseSolutionDue(const Session& session) {
    const Match& m = session.match;
    return m.Settings.ExerciseChosen && !session.Hint.SolutionGiven &&
           !m.ExerciseText[savedgames::ExerciseLines].empty();
}

// The hint's search draws nothing, but the window still answers.
class KeepingWindowAlive : public engine::SearchObserver {
  public:
    void KeepAlive() override { platform::PumpEvents(); }
};

}  // namespace

engine::Result ThinkAsTheGame(Session& session, const rules::Position& position,
                              const engine::Limits& limits, engine::SearchObserver* observer) {
    // The search leaves its traces in the hint's engine only.
    engine::Engine& hint = session.hintEngine;
    hint.Settings() = session.engine.Settings();
    hint.SetPace(session.engine.GetPace());
    hint.SetClockSource(session.engine.ClockSource());
    return hint.Think(position, limits, observer);
}

bool SuggestMove(Session& session, rules::Move& move) {
    // The game's settings as they stand, on the game's clock: the search the
    // computer would make.
    engine::Limits limits;
    limits.moveNumber = session.match.MoveNumber;
    limits.gameLoaded = session.match.Settings.GameLoaded;
    limits.draws = &session.match.Draws;
    limits.drawRules = session.options.DrawRules;
    KeepingWindowAlive keeping;
    const engine::Result result =
        ThinkAsTheGame(session, session.match.PersonToMove(), limits, &keeping);
    if (result.bestMoves.empty()) return false;
    // The first candidate, not a random one: the same position always gets
    // the same hint, and the game's random draws are left alone.
    move = result.bestMoves.front();
    return true;
}

std::string HintText(const Match& match, const rules::Move& move) {
    std::string text(display::Say(display::TextId::Hint));
    auto add = [&](Square s) {
        text += ' ';
        text += std::to_string(match.ShownNumber(s));
    };
    add(move.path[0]);
    for (int i = 1; i <= (move.length + 1) / 2; ++i) add(move.path[2 * i]);
    return text;
}

std::string FitMessage(std::string_view text, int columns) {
    if (Columns(text) > columns) {
        const std::size_t label = text.find(" : ");
        if (label != std::string_view::npos) text.remove_prefix(label + 3);
    }
    return std::string(FirstColumns(text, columns));
}

void RunHintKey(Session& session, HintShown before) {
    if (IsExerciseSolutionDue(session)) {
        session.Hint.SolutionGiven = true;
        WriteMessageLine(session.match.ExerciseText[savedgames::ExerciseLines]);
        session.Hint.Shown = HintShown::Solution;
        return;
    }
    // The input that took the hint away was this F1.
    if (before == HintShown::Move) return;
    rules::Move move;
    if (!SuggestMove(session, move)) return;
    WriteMessageLine(HintText(session.match, move));
    session.Hint.Shown = HintShown::Move;
    BlinkMove(session.View(), move, session.match.CursorSquare);
}

void FrameComputerMove(Session& session, Square origin, Square final) {
    // A move framed before stays only when the person passed.
    const display::LastMoveMark before = std::exchange(session.LastMove, {});
    for (Square s : {before.Origin, before.Final})
        if (s != 0) display::ShowBoardSquare(s, session.View());
    session.LastMove = {origin, final};
    display::DrawLastMoveFrame(origin, session.View());
    display::DrawLastMoveFrame(final, session.View());
}

void RemoveComputerMoveFrame(Session& session) {
    const display::LastMoveMark framed = std::exchange(session.LastMove, {});
    for (Square s : {framed.Origin, framed.Final}) {
        if (s == 0) continue;
        display::ShowBoardSquare(s, session.View());
        // The square entered may be one of them: its cursor comes back.
        if (s == session.match.CursorSquare) display::MarkBoardSquare(s, session.View());
    }
}

void HideHint() { ClearMessage(); }

void PostNotice(Session& session, std::string_view text) { session.Hint.Notice = text; }

bool ShowPostedNotice(Session& session) {
    HintState& hint = session.Hint;
    std::string shot;
    if (platform::TakeScreenshotReport(shot)) hint.Notice = ScreenshotNotice(shot);
    if (hint.Notice.empty()) return false;
    WriteMessageLine(hint.Notice);
    hint.Notice.clear();
    hint.Shown = HintShown::Notice;
    hint.NoticeSince = TimeOfDay();
    return true;
}

bool NoticeExpired(const Session& session) {
    return engine::ElapsedSeconds(session.Hint.NoticeSince, TimeOfDay()) >= NoticeSeconds;
}

}  // namespace game
