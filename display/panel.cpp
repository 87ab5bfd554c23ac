// The side panel: the player labels, the list of the last moves, and the
// help of the position editor with its two lines under the board.
#include <algorithm>
#include <string>

#include "display/display.h"

namespace display {

using platform::Bar;
using platform::OutTextXY;

namespace {

// The panel's texts stand on cleared background: a pen that a caller left
// in the background colour (the frame pen of some schemes) would hide them,
// so for as long as they are written it is swapped for one that shows.
int TakeTextPen() {
    const int saved = platform::GetColor();
    platform::SetColor(VisibleOn(saved, 0, Layout.GraphMode));
    return saved;
}

}  // namespace

void DrawSideLabels(bool computerAtBottom) {
    const int cellWidth = Layout.CellWidth, cellHeight = Layout.CellHeight;
    const int x = (41 * cellWidth) / 4;
    const int bottom = 10 * cellHeight;
    // The strips reach past the longer label even where 12 units are too
    // short for it (320 x 200), so that no letter of an old label is left.
    const int right = std::max(12 * cellWidth, x + 8 * 6 - 1);
    Bar(x - 5, 0, right, 6);
    Bar(x - 5, bottom, right, bottom + 6);
    const int pen = TakeTextPen();
    OutTextXY(x, computerAtBottom ? bottom : 0, "ORVAND");
    OutTextXY(x, computerAtBottom ? 0 : bottom, "VOUS");
    platform::SetColor(pen);
}

void DrawMoveList(std::span<const RecordLine> record, int moveNumber, bool computerAtBottom) {
    const int W = Layout.CellWidth, H = Layout.CellHeight;
    const int X = 10 * W;
    // The record ends at its last line; past it the last moves recorded stay shown.
    const int recorded = static_cast<int>(record.size()) - 1;
    const int last = moveNumber <= recorded ? moveNumber : recorded;
    int first = static_cast<std::uint8_t>(last - 10);
    if (first > 210 || first < 1) first = 1;
    // A loaded game has no record of the moves before its position: the
    // list starts at the first move recorded.
    while (first <= last && record[first][1][1] == 0 && record[first][2][1] == 0) ++first;

    Bar(X + 3, 30, Layout.ScreenMaxX, 10 * H + 1);
    const int pen = TakeTextPen();
    platform::Rectangle(X + 3, 0, Layout.ScreenMaxX - 1, 10 * H + 1);
    for (int k = first; k <= last; ++k) {
        const int y = (k - first) * 10 + 35;
        const RecordLine& move = record[k];
        OutTextXY(X + 5, y, std::to_string(k) + ":");
        OutTextXY(X + 35, y, std::to_string(move[1][1]));
        OutTextXY(X + 55, y, "- " + std::to_string(move[1][2]));
        if (move[2][1] != 0) {
            OutTextXY(X + 100, y, std::to_string(move[2][1]));
            OutTextXY(X + 120, y, "- " + std::to_string(move[2][2]));
        }
    }
    platform::SetColor(pen);
    DrawSideLabels(computerAtBottom);
}

void ShowEditorPanel(int level, const BoardView& view) {
    const int X = 10 * Layout.CellWidth, U = Layout.CellHeight;
    const int maxX = Layout.ScreenMaxX, maxY = Layout.ScreenMaxY;

    Bar(X + 1, 0, maxX, maxY);
    const int pen = TakeTextPen();
    OutTextXY(X + 2, U / 2, "NIVEAU :  ");
    OutTextXY(12 * Layout.CellWidth, U / 2, std::to_string(level));
    OutTextXY(X + 2, U, "Taper le N° du niveau");
    OutTextXY(X + 2, (3 * U) / 2, "choisi pour changer");
    OutTextXY(X + 2, 2 * U, "(0 à 5)");
    OutTextXY(X + 5, (7 * U) / 2,
              view.computerStarts ? "ORVAND (jaune) COMMENCE" : "VOUS (jaune) COMMENCEZ");
    OutTextXY(X + 5, 4 * U, "Changer : F2");
    OutTextXY(X + 5, 5 * U, "Inverser numeros : F3");
    OutTextXY(X + 5, 6 * U, view.computerAtBottom ? "Ordinateur en bas" : "Ordinateur en haut");
    OutTextXY(X + 5, (13 * U) / 2, "F4 pour changer");
    OutTextXY(X + 5, (15 * U) / 2, "Inverser joueurs : F5");
    OutTextXY(X + 5, (17 * U) / 2, "Charger partie : F7");
    OutTextXY(X + 5, (19 * U) / 2, "Sauver partie : F8");

    Bar(0, (45 * U) / 4, maxX, maxY);
    OutTextXY(0, (87 * U) / 8, "ESPACE POUR METTRE UN PION, LE CHANGER OU L'ENLEVER");
    OutTextXY(0, (91 * U) / 8, "FLECHES POUR SE DEPLACER, ENTRER POUR VALIDER");
    platform::SetColor(pen);
    DrawSideLabels(view.computerAtBottom);
}

}  // namespace display
