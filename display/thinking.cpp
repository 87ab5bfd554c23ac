// The thinking display of the computer's turn: the indicator, the root move
// lines, the computer's clock, the positions made, drawn as the search goes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "display/display.h"
#include "platform/graphics.h"

namespace display {

namespace {

// The seconds of the computer's clock last drawn: the clock is drawn again
// only when they change.
std::string LastSecondsText;

std::string Cut(std::string text, std::size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

}  // namespace

void DrawThinkingIndicator(int i) {
    using namespace platform;
    const int u = Layout.CellWidth, v = Layout.CellHeight;
    const int k = i % 3;
    Bar(10 * u + 6, 5 * v, 13 * u - 1, 6 * v - 5);
    Bar(10 * u + 6, 15 * v / 2, 13 * u - 1, 17 * v / 2 - 5);
    // The text's own line, or a shorter text would keep the dots of a longer.
    Bar(10 * u + 6, 6 * v, Layout.ScreenMaxX - 2, 6 * v + 7);
    OutTextXY(10 * u + 5, 6 * v, std::string(Say(TextId::Thinking)) + std::string(k + 1, '.'));
    // The face shows on the panel's black whatever pen was left (after a
    // load, the two-colour screens' frame pen is black).
    const int pen = platform::GetColor();
    SetColor(VisibleOn(pen, 0, Layout.GraphMode));
    Circle(11 * u + 7, 8 * v + 1, 13);
    SetColor(pen);
    if (k == 0) {
        OutTextXY(11 * u, 8 * v - 6, "\\/");
    } else if (k == 1) {
        OutTextXY(11 * u, 8 * v - 6, "\\_");
    } else {
        OutTextXY(11 * u, 8 * v - 6, "\\");
        OutTextXY(11 * u, 8 * v + 2, "/");
    }
}

void DrawRootMoveLine(int i, int shownOrigin, int shownDestination, int score, int tieScore,
                      bool showThinking) {
    using namespace platform;
    const int u = Layout.CellWidth, v = Layout.CellHeight;
    const std::string origin = std::to_string(shownOrigin);
    const std::string destination = std::to_string(shownDestination);
    const std::string scoreText = std::to_string(score);
    const std::string tie = std::to_string(tieScore);
    if (!showThinking) {
        Bar(10 * u + 6, 13 * v / 2, 13 * u - 1, 9 * v);
        const int y = 13 * v / 2;
        OutTextXY(10 * u + 8, y, origin + "-");
        OutTextXY(10 * u + 35, y, destination);
        OutTextXY(10 * u + 60, y, scoreText);
        OutTextXY(10 * u + 93, y, tie);
    } else if (i < 18 && 10 * i + 40 + 8 <= 5 * v) {
        // Only the lines above the indicator's strip at 5v: further down the
        // indicator, its text and its face are drawn over them (15 lines on
        // the 480-line screen, 10 on the 350-line ones, 3 on the 200-line one).
        const int y = 10 * i + 40;
        OutTextXY(10 * u + 4, y, origin);
        OutTextXY(10 * u + 20, y, "-");
        OutTextXY(10 * u + 30, y, destination);
        OutTextXY(10 * u + 55, y, scoreText);
        OutTextXY(10 * u + 90, y, tie);
    }
}

void DrawComputerClock(int i, std::int32_t seconds, bool computerAtBottom) {
    const std::int32_t hours = seconds / 3600;
    const std::int32_t minutes = (seconds - 3600 * hours) / 60;
    const std::int32_t rest = seconds - 3600 * hours - 60 * minutes;
    const std::string secondsText = Cut(std::to_string(rest), 3);
    const std::string text =
        Cut(Fill(TextId::Clock,
                 {Cut(std::to_string(hours), 3), Cut(std::to_string(minutes), 3), secondsText}),
            20);
    if (i == 1 || secondsText != LastSecondsText) {
        const int u = Layout.CellWidth, v = Layout.CellHeight;
        const int y = computerAtBottom ? 10 * v + 20 : 20;
        // As wide as the panel: on the small screens the text is wider than 51u/4.
        platform::Bar(10 * u + 4, y, Layout.ScreenMaxX - 2, y + 10);
        platform::OutTextXY(41 * u / 4, y, text);
    }
    LastSecondsText = secondsText;
}

int PositionsLine() {
    const int v = Layout.CellHeight;
    const int line = 11 * v - 10;
    // Under the board stand the label (at 10v) and a clock (at 10v + 20).
    // Where the cell is too low for the count to have a line of its own
    // below them (EGA, Hercules, CGA), it goes between the two.
    const bool meetsLabel = line < 10 * v + 8;
    const bool meetsClock = line < 10 * v + 28 && line + 8 > 10 * v + 20;
    return meetsLabel || meetsClock ? 10 * v + 10 : line;
}

void ShowPositionsMade(std::int32_t positions) {
    const int u = Layout.CellWidth;
    std::string text = std::to_string(positions);
    // Blanks up to seven cells: the font draws a NUL as "?".
    text.resize(7, ' ');
    // The strip is cleared over all seven characters: cleared only to 11u - 1,
    // a shorter number would keep the last digits of a longer one beside it.
    // It stops above the clock's line.
    const int y = PositionsLine();
    platform::Bar(10 * u + 5, y, 10 * u + 5 + 7 * 8 - 1, y + 9);
    platform::OutTextXY(10 * u + 5, y, text);
}

void ShowPositionsCount(std::int64_t positions) {
    if (positions < 10'000'000) {
        ShowPositionsMade(static_cast<std::int32_t>(positions));
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%.1fM", static_cast<double>(positions) / 1e6);
    const int u = Layout.CellWidth;
    const int y = PositionsLine();
    platform::Bar(10 * u + 5, y, 10 * u + 5 + 7 * 8 - 1, y + 9);
    platform::OutTextXY(10 * u + 5, y, text);
}

std::string IterationScoreText(const IterationLine& line, bool narrow) {
    if (line.won) return std::string(Say(TextId::IterationWon));
    if (line.lost) return std::string(Say(TextId::IterationLost));
    const double men = line.score / 100.0;
    const double size = std::abs(men);
    // Five characters at most, four on the narrow panel.
    const char* format =
        narrow ? (size < 9.95 ? "%+.1f" : "%+.0f") : (size < 9.995 ? "%+.2f" : "%+.1f");
    char text[16];
    std::snprintf(text, sizeof text, format, men);
    // A score that rounds to nothing has no sign.
    std::string shown = text;
    if (shown.find_first_not_of("-+0.") == std::string::npos) shown[0] = '+';
    return shown;
}

std::string SpeedText(double positionsPerSecond) {
    char text[16];
    if (positionsPerSecond < 999'500)
        std::snprintf(text, sizeof text, "%.0fk", positionsPerSecond / 1e3);
    else if (positionsPerSecond < 9'950'000)
        std::snprintf(text, sizeof text, "%.1fM", positionsPerSecond / 1e6);
    else std::snprintf(text, sizeof text, "%.0fM", positionsPerSecond / 1e6);
    return text;
}

void DrawIterationLines(const std::vector<IterationLine>& lines) {
    using namespace platform;
    const int u = Layout.CellWidth, v = Layout.CellHeight;
    const int left = 10 * u + 4, right = Layout.ScreenMaxX - 2;
    // The rows of the root moves' lines: those above the indicator's strip.
    int rows = 0;
    while (rows < 17 && 10 * (rows + 1) + 40 + 8 <= 5 * v) ++rows;
    const int first =
        static_cast<int>(lines.size()) > rows ? static_cast<int>(lines.size()) - rows : 0;
    Bar(left, 50, right, 10 * rows + 40 + 7);
    // Columns a narrow gap apart; where five characters of score leave no
    // room for a move, four.
    constexpr int Gap = 4, Glyph = 8;
    const bool narrow =
        left + 2 * Glyph + Gap + 5 * Glyph + Gap + 4 * Glyph + Gap + 5 * Glyph - 1 > right;
    const int scoreX = left + 2 * Glyph + Gap;
    const int speedX = scoreX + (narrow ? 4 : 5) * Glyph + Gap;
    const int movesX = speedX + 4 * Glyph + Gap;
    for (int k = first; k < static_cast<int>(lines.size()); ++k) {
        const IterationLine& line = lines[static_cast<std::size_t>(k)];
        const int y = 10 * (k - first + 1) + 40;
        const std::string depth = std::to_string(line.depth);
        OutTextXY(left + (depth.size() < 2 ? Glyph : 0), y, depth);
        OutTextXY(scoreX, y, IterationScoreText(line, narrow));
        OutTextXY(speedX, y, SpeedText(line.positionsPerSecond));
        std::string moves;
        for (const std::string& m : line.moves) {
            const std::string longer = moves.empty() ? m : moves + " " + m;
            if (!moves.empty() && movesX + TextWidth(longer) - 1 > right) break;
            moves = longer;
        }
        OutTextXY(movesX, y, moves);
    }
}

void ClearThinkingPanel(bool computerAtBottom) {
    const int u = Layout.CellWidth, v = Layout.CellHeight;
    // From the board's edge: the editor panel's texts start 2 pixels right of it.
    platform::Bar(10 * u + 1, 30, Layout.ScreenMaxX, Layout.ScreenMaxY);
    DrawFrame(10 * u + 3, 0, Layout.ScreenMaxX - 1, 10 * v + 1);
    // The labels stand in the frame's edges, as over the move list.
    DrawSideLabels(computerAtBottom);
}

}  // namespace display
