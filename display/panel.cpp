// The side panel: the player labels, the list of the last moves, and the
// help of the position editor with its two lines under the board.
#include <algorithm>
#include <string>

#include "display/display.h"

namespace display {

using platform::Bar;
using platform::OutTextXY;

int LevelDigitX(int labelX, std::string_view label) {
    // One blank after the label's last letter at the least.
    while (!label.empty() && label.back() == ' ') label.remove_suffix(1);
    return std::max(12 * Layout.CellWidth, labelX + platform::TextWidth(label) + 8);
}

namespace {

std::string_view Fitted(std::string_view text, std::string_view shorter, int x, int right) {
    return x + platform::TextWidth(text) - 1 <= right ? text : shorter;
}

}  // namespace

std::string_view InPanel(std::string_view text, std::string_view shorter, int x) {
    // Inside the frame drawn at ScreenMaxX - 1.
    return Fitted(text, shorter, x, Layout.ScreenMaxX - 2);
}

std::string_view OnLine(std::string_view text, std::string_view shorter, int x) {
    // The 320-wide screen's limit is its width, not its last pixel.
    return Fitted(text, shorter, x, std::min<int>(Layout.ScreenMaxX, platform::GetMaxX()));
}

namespace {

// The right end of a label's strip: past the longer label even where 12
// units are too short for it (320 x 200), so that no letter of an old label
// is left.
int LabelStripRight() {
    const int cellWidth = Layout.CellWidth;
    return std::max(12 * cellWidth, (41 * cellWidth) / 4 + 8 * 6 - 1);
}

// The strip of the label at y cleared.
void ClearLabelStrip(int y) {
    const int cellWidth = Layout.CellWidth;
    const int x = (41 * cellWidth) / 4;
    const int right = LabelStripRight();
    // Never over the board's right edge (at 10 units; 41/4 units less 5 pixels
    // reach it on the 320-wide screen).
    const int left = std::max(x - 5, 10 * cellWidth + 1);
    Bar(left, y, right, y + 6);
}

}  // namespace

void DrawSideLabels(bool computerAtBottom) {
    const int x = (41 * Layout.CellWidth) / 4;
    const int bottom = 10 * Layout.CellHeight;
    ClearLabelStrip(0);
    ClearLabelStrip(bottom);
    OutTextXY(x, computerAtBottom ? bottom : 0, "ORVAND");
    OutTextXY(x, computerAtBottom ? 0 : bottom, "VOUS");
}

void ClearBottomLabel() { ClearLabelStrip(10 * Layout.CellHeight); }

void DrawPlayLevel(int level) {
    const int x = LabelStripRight() + 9;
    // In the frame's top edge, as the label beside it.
    BlankArea(x - 1, 0, Layout.ScreenMaxX - 2, 6);
    OutTextXY(x, 0, "NIVEAU " + std::to_string(level));
}

void DrawMoveList(std::span<const RecordLine> record, int moveNumber, bool computerAtBottom) {
    const int W = Layout.CellWidth, H = Layout.CellHeight;
    const int X = 10 * W;
    // The record ends at its last line; past it the last moves recorded stay shown.
    const int recorded = static_cast<int>(record.size()) - 1;
    const int last = moveNumber <= recorded ? moveNumber : recorded;
    // Eleven lines, or as many as stand above the help lines (at 7H).
    const int lines = std::clamp((7 * H - 35) / 10, 1, 11);
    int first = static_cast<std::uint8_t>(last - (lines - 1));
    if (first > 210 || first < 1) first = 1;
    // A loaded game has no record of the moves before its position: the
    // list starts at the first move recorded.
    while (first <= last && record[first][1][1] == 0 && record[first][2][1] == 0) ++first;

    // From the board's edge: the editor panel's texts start 2 pixels right of it.
    Bar(X + 1, 30, Layout.ScreenMaxX, 10 * H + 1);
    DrawFrame(X + 3, 0, Layout.ScreenMaxX - 1, 10 * H + 1);
    // Where the second half-move would run past the frame (the 320-wide
    // screen's panel is 140 pixels), the columns close up and the dash
    // loses its blank.
    const bool narrow = X + 120 + 4 * 8 > Layout.ScreenMaxX - 1;
    const std::array<int, 4> column =
        narrow ? std::array{38, 54, 86, 102} : std::array{35, 55, 100, 120};
    const std::string dash = narrow ? "-" : "- ";
    for (int k = first; k <= last; ++k) {
        const int y = (k - first) * 10 + 35;
        const RecordLine& move = record[k];
        // A line with neither half played (the move number moved on by F2
        // in the person's turn) has nothing to show: no "0 - 0".
        if (move[1][1] == 0 && move[2][1] == 0) continue;
        OutTextXY(X + 5, y, std::to_string(k) + ":");
        OutTextXY(X + column[0], y, std::to_string(move[1][1]));
        OutTextXY(X + column[1], y, dash + std::to_string(move[1][2]));
        if (move[2][1] != 0) {
            OutTextXY(X + column[2], y, std::to_string(move[2][1]));
            OutTextXY(X + column[3], y, dash + std::to_string(move[2][2]));
        }
    }
    DrawSideLabels(computerAtBottom);
}

void WriteLevelHelp(int x) {
    const int U = Layout.CellHeight;
    OutTextXY(x, U, InPanel("Taper le N° du niveau", "Taper le N°", x));
    OutTextXY(x, (3 * U) / 2, InPanel("choisi pour changer", "du niveau choisi", x));
    OutTextXY(x, 2 * U, "(0 à 9)");
}

TextForms StarterTexts(bool computerStarts) {
    // The short form drops the colour: on the four-colour screen the
    // starter's pieces are not yellow.
    return computerStarts ? TextForms{"ORVAND (jaune) COMMENCE", "ORVAND COMMENCE"}
                          : TextForms{"VOUS (jaune) COMMENCEZ", "VOUS COMMENCEZ"};
}

TextForms OrientationTexts(bool computerAtBottom) {
    return computerAtBottom ? TextForms{"Ordinateur en bas", "ORVAND en bas"}
                            : TextForms{"Ordinateur en haut", "ORVAND en haut"};
}

std::string_view StarterText(bool computerStarts, int x) {
    const TextForms forms = StarterTexts(computerStarts);
    return InPanel(forms.text, forms.shorter, x);
}

void ShowEditorPanel(int level, const BoardView& view) {
    const int X = 10 * Layout.CellWidth, U = Layout.CellHeight;
    const int maxX = Layout.ScreenMaxX, maxY = Layout.ScreenMaxY;

    Bar(X + 1, 0, maxX, maxY);
    OutTextXY(X + 2, U / 2, "NIVEAU :  ");
    OutTextXY(LevelDigitX(X + 2, "NIVEAU :  "), U / 2, std::to_string(level));
    WriteLevelHelp(X + 2);
    OutTextXY(X + 5, (7 * U) / 2, StarterText(view.computerStarts, X + 5));
    OutTextXY(X + 5, 4 * U, "Changer : F2");
    OutTextXY(X + 5, 5 * U, InPanel("Inverser numeros : F3", "Numeros : F3", X + 5));
    const TextForms orientation = OrientationTexts(view.computerAtBottom);
    OutTextXY(X + 5, 6 * U, InPanel(orientation.text, orientation.shorter, X + 5));
    OutTextXY(X + 5, (13 * U) / 2, "F4 pour changer");
    OutTextXY(X + 5, (15 * U) / 2, InPanel("Inverser joueurs : F5", "Joueurs : F5", X + 5));
    OutTextXY(X + 5, (17 * U) / 2, InPanel("Charger partie : F7", "Charger : F7", X + 5));
    OutTextXY(X + 5, (19 * U) / 2, InPanel("Sauver partie : F8", "Sauver : F8", X + 5));

    Bar(0, (45 * U) / 4, maxX, maxY);
    OutTextXY(0, (87 * U) / 8,
              OnLine("ESPACE POUR METTRE UN PION, LE CHANGER OU L'ENLEVER",
                     "ESPACE : POSER, CHANGER, ENLEVER UN PION", 0));
    OutTextXY(0, (91 * U) / 8,
              OnLine("FLECHES POUR SE DEPLACER, ENTRER POUR VALIDER",
                     "FLECHES : SE DEPLACER, ENTRER : VALIDER", 0));
    DrawSideLabels(view.computerAtBottom);
}

}  // namespace display
