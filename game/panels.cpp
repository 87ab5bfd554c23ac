/*
 * Places and draws the text around the board from the layout's cell size: the board spans ten
 * cells each way, so the panel starts at ten cell widths and the message line lies below ten cell
 * heights. The functions keep no state of their own and work out their lines from the layout at
 * each call. ClearSidePanel wipes the panel down to its frame and labels, so a move list or clock
 * has to be drawn after it.
 */
#include "game/panels.h"

#include <algorithm>

#include "display/display.h"
#include "display/layout.h"
#include "engine/engine.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"

namespace game {

int HumanClockLine(const Match& match) {
    return match.Settings.ComputerAtBottom ? 20 : 10 * display::Layout.CellHeight + 20;
}

// The two terms meet at a cell height of 24, where both give 252. At 20 the second is the smaller,
// 217 - 9 = 208, and its eight rows of text end at 215; at 48 the first is, with 504.
int MessageLine() {
    const int H = display::Layout.CellHeight;
    return std::min((21 * H) / 2, (87 * H) / 8 - 9);
}

void ClearMessageLine(int right) {
    const int H = display::Layout.CellHeight;
    display::BlankArea(0, MessageLine(), right, std::max((43 * H) / 4, MessageLine() + 7));
}

std::string_view OnMessageLine(std::string_view text, std::string_view shorter) {
    return platform::TextWidth(text) <= 10 * display::Layout.CellWidth ? text : shorter;
}

std::string_view OnMessageLine(display::TextId id) {
    const display::TextForms forms = display::Forms(id);
    return OnMessageLine(forms.text, forms.shorter);
}

// Nothing is padded: 7327 seconds give 2, 2 and 7.
std::string ClockText(std::int32_t seconds) {
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = (seconds - 3600 * hours) / 60;
    const std::int32_t rest = seconds - 3600 * hours - 60 * minutes;
    return display::Fill(display::TextId::Clock,
                         {std::to_string(hours), std::to_string(minutes), std::to_string(rest)});
}

void DrawHumanClock(const Match& match) {
    const int W = display::Layout.CellWidth;
    const int y = HumanClockLine(match);
    // The strip spans the panel's width (the text is wider than 51W/4 on the
    // small screens) and the text's height: below it, at the top, stands the
    // editor panel's second line after F4.
    display::BlankArea(10 * W + 4, y, display::Layout.ScreenMaxX - 2, y + 7);
    platform::OutTextXY((41 * W) / 4, y, ClockText(match.HumanClock));
}

void ShowPlayLevel(Session& session) {
    display::DrawPlayLevel(
        std::clamp(engine::LevelOf(session.engine.Settings()), 0, engine::LastModernLevel));
}

void ShowMoveList(Session& session) {
    const Match& m = session.match;
    display::DrawMoveList(m.GameRecord, m.MoveNumber, m.Settings.ComputerAtBottom);
}

void ShowEditorPanel(Session& session) {
    display::ShowEditorPanel(engine::LevelOf(session.engine.Settings()), session.View());
}

void ClearSidePanel(const Match& match) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    display::BlankArea(10 * W + 3, 0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
    display::DrawFrame(10 * W + 3, 0, display::Layout.ScreenMaxX - 1, 10 * H + 1);
    display::DrawSideLabels(match.Settings.ComputerAtBottom);
}

// Runs from 0 to 86399 and starts again at midnight, so a later reading can be the smaller one.
std::int32_t TimeOfDay() {
    const platform::ClockTime t = platform::GetTime();
    return 3600 * static_cast<std::int32_t>(t.hour) + 60 * static_cast<std::int32_t>(t.minute) +
           static_cast<std::int32_t>(t.second);
}

}  // namespace game
