// The side panel: the player labels, the list of the last moves, and the
// help of the position editor with its two lines under the board.
#include <algorithm>
#include <string>

#include "display/display.h"
#include "engine/settings.h"
#include "game/state.h"

namespace display {

using platform::Bar;
using platform::OutTextXY;

namespace {

// The panel's texts stand on cleared background: a pen that a caller left
// in the background colour (the frame pen of some schemes) would hide them,
// so for as long as they are written it is swapped for one that shows.
int TakeTextPen() {
    const int saved = platform::GetColor();
    platform::SetColor(VisibleOn(saved, 0, game::GraphMode));
    return saved;
}

}  // namespace

void DrawSideLabels(std::uint8_t atBottom, std::int16_t cellWidth, std::int16_t cellHeight) {
    const int x = (41 * cellWidth) / 4;
    const int bottom = 10 * cellHeight;
    // The strips reach past the longer label even where 12 units are too
    // short for it (320 x 200), so that no letter of an old label is left.
    const int right = std::max(12 * cellWidth, x + 8 * 6 - 1);
    Bar(x - 5, 0, right, 6);
    Bar(x - 5, bottom, right, bottom + 6);
    const int pen = TakeTextPen();
    OutTextXY(x, atBottom ? bottom : 0, "ORVAND");
    OutTextXY(x, atBottom ? 0 : bottom, "VOUS");
    platform::SetColor(pen);
}

void DrawMoveList() {
    const int W = game::CellWidth, H = game::CellHeight;
    const int X = 10 * W;
    // The record ends at move 200; past it the last moves recorded stay shown.
    const int last = game::MoveNumber <= game::RecordedMoves ? game::MoveNumber
                                                              : game::RecordedMoves;
    int first = static_cast<std::uint8_t>(last - 10);
    if (first > 210 || first < 1) first = 1;

    Bar(X + 3, 30, game::ScreenMaxX, 10 * H + 1);
    const int pen = TakeTextPen();
    platform::Rectangle(X + 3, 0, game::ScreenMaxX - 1, 10 * H + 1);
    for (int k = first; k <= last; ++k) {
        const int y = (k - first) * 10 + 35;
        const auto& move = game::GameRecord[k];
        OutTextXY(X + 5, y, std::to_string(k) + ":");
        OutTextXY(X + 35, y, std::to_string(move[1][1]));
        OutTextXY(X + 55, y, "- " + std::to_string(move[1][2]));
        if (move[2][1] != 0) {
            OutTextXY(X + 100, y, std::to_string(move[2][1]));
            OutTextXY(X + 120, y, "- " + std::to_string(move[2][2]));
        }
    }
    platform::SetColor(pen);
    DrawSideLabels(game::ComputerAtBottom, game::CellWidth, game::CellHeight);
}

void ShowEditorPanel() {
    const int X = 10 * game::CellWidth, U = game::CellHeight;
    const int maxX = game::ScreenMaxX, maxY = game::ScreenMaxY;
    const int level = engine::StartDepth - 1;

    Bar(X + 1, 0, maxX, maxY);
    const int pen = TakeTextPen();
    OutTextXY(X + 2, U / 2, "NIVEAU :  ");
    OutTextXY(12 * game::CellWidth, U / 2, std::to_string(level));
    OutTextXY(X + 2, U, "Taper le N° du niveau");
    OutTextXY(X + 2, (3 * U) / 2, "choisi pour changer");
    OutTextXY(X + 2, 2 * U, "(0 à 5)");
    OutTextXY(X + 5, (7 * U) / 2,
              game::ComputerStarts ? "ORVAND (jaune) COMMENCE" : "VOUS (jaune) COMMENCEZ");
    OutTextXY(X + 5, 4 * U, "Changer : F2");
    OutTextXY(X + 5, 5 * U, "Inverser numeros : F3");
    OutTextXY(X + 5, 6 * U, game::ComputerAtBottom ? "Ordinateur en bas" : "Ordinateur en haut");
    OutTextXY(X + 5, (13 * U) / 2, "F4 pour changer");
    OutTextXY(X + 5, (15 * U) / 2, "Inverser joueurs : F5");
    OutTextXY(X + 5, (17 * U) / 2, "Charger partie : F7");
    OutTextXY(X + 5, (19 * U) / 2, "Sauver partie : F8");

    Bar(0, (45 * U) / 4, maxX, maxY);
    OutTextXY(0, (87 * U) / 8, "ESPACE POUR METTRE UN PION, LE CHANGER OU L'ENLEVER");
    OutTextXY(0, (91 * U) / 8, "FLECHES POUR SE DEPLACER, ENTRER POUR VALIDER");
    platform::SetColor(pen);
    DrawSideLabels(game::ComputerAtBottom, game::CellWidth, game::CellHeight);
}

}  // namespace display
