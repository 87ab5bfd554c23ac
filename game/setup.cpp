// The game set-up: every board emptied and every setting back to its
// default, the setup screen, then the standard opening or the editor.
#include <string>

#include "display/display.h"
#include "engine/settings.h"
#include "game/game.h"
#include "game/move_entry.h"
#include "game/state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "rules/board.h"
#include "savedgames/savedgames.h"

namespace game {

namespace {

void ClearToBackground(int x1, int y1, int x2, int y2) {
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(x1, y1, x2, y2);
}

void DrawSetupScreen() {
    const int W = CellWidth, H = CellHeight;
    const int x = 10 * W + 2;
    ClearToBackground(10 * W + 1, 0, ScreenMaxX, ScreenMaxY);
    platform::OutTextXY(x, H / 2, "NIVEAU :");
    platform::OutTextXY(12 * W, H / 2, std::to_string(engine::SearchDepth - 1));
    platform::OutTextXY(x, H, "Taper le N° du niveau");
    platform::OutTextXY(x, (3 * H) / 2, "choisi pour changer");
    platform::OutTextXY(x, 2 * H, "(0 à 5)");
    platform::OutTextXY(x, (7 * H) / 2, GameMode ? "MODE : JEU" : "MODE : PROBLEME");
    platform::OutTextXY(x, 4 * H, "Taper F1 pour");
    platform::OutTextXY(x, (9 * H) / 2, GameMode ? "le mode problème" : "le mode jeu,");
    platform::OutTextXY(x, (11 * H) / 2, "F3 pour exercices");
    platform::OutTextXY(x, (13 * H) / 2,
                        ComputerStarts ? "ORVAND (jaune) COMMENCE" : "VOUS (jaune) COMMENCEZ");
    platform::OutTextXY(x, 7 * H, "Taper F2 pour changer");
    platform::OutTextXY(x, 9 * H, "ENTREE OU ESPACE");
    platform::OutTextXY(x, (19 * H) / 2, "POUR DEBUTER ");
}

}  // namespace

void SetupScreen() {
    namespace keys = platform::keys;
    do {
        DrawSetupScreen();
        // An extended key arrives as 0 and then its own code, which is the
        // one kept; the flag tells F1..F3 from the plain keys of those codes.
        KeyCode = platform::ReadKey();
        const bool extended = KeyCode == keys::Extended;
        if (extended) KeyCode = platform::ReadKey();

        if (!extended) {
            if (KeyCode >= '0' && KeyCode <= '5') {
                const auto& level = engine::LevelTable[KeyCode - '0'];
                engine::SearchDepth = level.startDepth;
                engine::LevelTimeBudget = level.timeBudget;
            } else if (KeyCode == '7') {
                ShowThinking = 1;
            } else if (KeyCode == 'T' || KeyCode == 't') {
                ComputerStarts = !ComputerStarts;
                NumbersInverted = !NumbersInverted;
                RandomFirstMove = 0;
            } else if (KeyCode == 'P' || KeyCode == 'p') {
                GameMode = 0;
            } else if (KeyCode == 'J' || KeyCode == 'j') {
                GameMode = 1;
            } else if (KeyCode == keys::Enter || KeyCode == keys::Space) {
                SetupDone = 1;
            }
        } else if (KeyCode == keys::F2) {
            ComputerStarts = !ComputerStarts;
            NumbersInverted = !NumbersInverted;
            RandomFirstMove = 0;
        } else if (KeyCode == keys::F1) {
            GameMode = !GameMode;
        } else if (KeyCode == keys::F3) {
            ExerciseChosen = 1;
            return;
        }
        engine::SetDepthParameters();
    } while (!SetupDone);
}

void StartNewGame() {
    for (auto& board : rules::BoardStack) rules::ClearBoard(board);
    ResetGameSettings();
    HumanPasses = 0;
    TakeBackDone = 0;
    engine::ResetSearchSettings();

    SetupScreen();

    engine::StartDepth = engine::SearchDepth;
    engine::MaterialMargin = engine::SearchDepth > 5 ? 2 : engine::SearchDepth > 4 ? 1 : 0;
    engine::LevelMaterialMargin = engine::MaterialMargin;

    if (ExerciseChosen) {
        savedgames::ChooseAndLoadFile(static_cast<std::uint8_t>(CellWidth),
                                      static_cast<std::uint8_t>(CellHeight));
        display::SelectPen(display::FramePen, 0, GraphMode);
        ClearToBackground(12 * CellWidth - 7, 1, 14 * CellWidth, 3 * CellHeight);
        display::RedrawBoard();
        display::ShowEditorPanel();
        PositionPrepared = 1;
    }
    if (!GameMode || ExerciseChosen) {
        PositionEditor();
        return;
    }
    ClearToBackground(0, (21 * CellHeight) / 2, ScreenMaxX, ScreenMaxY);
    rules::SetOpeningPosition(rules::BoardStack[0]);
}

}  // namespace game
