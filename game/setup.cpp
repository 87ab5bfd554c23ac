// The game set-up: every board emptied and every setting back to its
// default, the setup screen, then the standard opening or the editor.
#include <algorithm>
#include <string>

#include "display/display.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/editor.h"
#include "game/hint.h"
#include "game/history.h"
#include "game/move_entry.h"
#include "game/setup.h"
#include "game/state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "rules/board.h"
#include "rules/stack.h"
#include "savedgames/savedgames.h"

namespace game {

namespace {

void ClearToBackground(int x1, int y1, int x2, int y2) {
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(x1, y1, x2, y2);
}

void DrawSetupScreen() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const int x = 10 * W + 2;
    ClearToBackground(10 * W + 1, 0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
    platform::OutTextXY(x, H / 2, "NIVEAU :");
    platform::OutTextXY(display::LevelDigitX(x, "NIVEAU :"), H / 2,
                        std::to_string(engine::Settings.SearchDepth - 1));
    display::WriteLevelHelp(x);
    platform::OutTextXY(x, (7 * H) / 2, Settings.GameMode ? "MODE : JEU" : "MODE : PROBLEME");
    platform::OutTextXY(x, 4 * H, "Taper F1 pour");
    platform::OutTextXY(x, (9 * H) / 2, Settings.GameMode ? "le mode problème" : "le mode jeu,");
    platform::OutTextXY(x, (11 * H) / 2, "F3 pour exercices");
    platform::OutTextXY(x, (13 * H) / 2, display::StarterText(Settings.ComputerStarts, x));
    platform::OutTextXY(x, 7 * H, display::InPanel("Taper F2 pour changer", "F2 pour changer", x));
    platform::OutTextXY(x, 9 * H, "ENTREE OU ESPACE");
    platform::OutTextXY(x, (19 * H) / 2, "POUR DEBUTER ");
}

// A tap on the lines that say how to begin (from the line above them to the
// one below, right of the board) begins, as Enter does.
bool OnBeginLines(const platform::KeyOrClick& input) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    return input.x > 10 * W && input.y >= (17 * H) / 2 && input.y < (21 * H) / 2;
}

}  // namespace

void SetupScreen() {
    namespace keys = platform::keys;
    do {
        DrawSetupScreen();
        // An extended key's own code is the one kept; the flag tells F1..F3
        // from the plain keys of those codes. Other taps change nothing.
        const platform::KeyOrClick input = platform::ReadKeyOrClick();
        if (input.clicked && !OnBeginLines(input)) continue;
        Game.KeyCode = input.clicked ? keys::Enter : input.code;
        const bool extended = input.extended;

        if (!extended) {
            if (Game.KeyCode >= '0' && Game.KeyCode <= '5') {
                const auto& level = engine::LevelTable[Game.KeyCode - '0'];
                engine::Settings.SearchDepth = level.startDepth;
                engine::Settings.LevelTimeBudget = level.timeBudget;
            } else if (Game.KeyCode == '7') {
                Settings.ShowThinking = 1;
            } else if (Game.KeyCode == 'T' || Game.KeyCode == 't') {
                Settings.ComputerStarts = !Settings.ComputerStarts;
                Settings.NumbersInverted = !Settings.NumbersInverted;
                Settings.RandomFirstMove = 0;
            } else if (Game.KeyCode == 'P' || Game.KeyCode == 'p') {
                Settings.GameMode = 0;
            } else if (Game.KeyCode == 'J' || Game.KeyCode == 'j') {
                Settings.GameMode = 1;
            } else if (Game.KeyCode == keys::Enter || Game.KeyCode == keys::Space) {
                Settings.SetupDone = 1;
            }
        } else if (Game.KeyCode == keys::F2) {
            Settings.ComputerStarts = !Settings.ComputerStarts;
            Settings.NumbersInverted = !Settings.NumbersInverted;
            Settings.RandomFirstMove = 0;
        } else if (Game.KeyCode == keys::F1) {
            Settings.GameMode = !Settings.GameMode;
        } else if (Game.KeyCode == keys::F3) {
            Settings.ExerciseChosen = 1;
            return;
        }
        engine::SetDepthParameters();
    } while (!Settings.SetupDone);
}

void StartNewGame() {
    for (auto& board : rules::Stack.BoardStack) rules::ClearBoard(board);
    Settings = GameSettings{};
    Game.History = GameHistory{};
    ResetHint();
    Game.GameOver = 0;
    Game.HumanPasses = 0;
    Turn.TakeBackDone = 0;
    engine::Settings = engine::SearchSettings{};

    SetupScreen();

    engine::Settings.StartDepth = engine::Settings.SearchDepth;
    engine::Settings.MaterialMargin = engine::Settings.SearchDepth > 5   ? 2
                                      : engine::Settings.SearchDepth > 4 ? 1
                                                                         : 0;
    engine::Settings.LevelMaterialMargin = engine::Settings.MaterialMargin;

    if (Settings.ExerciseChosen) {
        savedgames::ChooseAndLoadFile();
        display::SelectPen(display::FramePen, 0, display::Layout.GraphMode);
        ClearToBackground(12 * display::Layout.CellWidth - 7, 1,
                          std::max(14 * display::Layout.CellWidth, savedgames::ChooserRight()),
                          savedgames::ChooserBottom());
        display::RedrawBoard(View());
        ShowEditorPanel();
        Settings.PositionPrepared = 1;
    }
    if (!Settings.GameMode || Settings.ExerciseChosen) {
        PositionEditor();
    } else {
        ClearToBackground(0, (21 * display::Layout.CellHeight) / 2, display::Layout.ScreenMaxX,
                          display::Layout.ScreenMaxY);
        rules::SetOpeningPosition(rules::Stack.BoardStack[0]);
    }
    KeepOrBeginHistory(Settings.ComputerStarts ? rules::ComputerSide : rules::HumanSide);
}

}  // namespace game
