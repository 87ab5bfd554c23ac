// The game set-up: every board emptied and every setting back to its
// default, the setup screen, then the standard opening or the editor.
#include "game/setup.h"

#include <algorithm>
#include <string>

#include "display/display.h"
#include "display/layout.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "game/choices.h"
#include "game/dialogs.h"
#include "game/editor.h"
#include "game/panels.h"
#include "game/saved_games.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "rules/board.h"

namespace game {

namespace {

// The fill pattern stays solid in colour 0 afterwards, so a caller that fills anything else must
// set its own.
void ClearToBackground(int x1, int y1, int x2, int y2) {
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(x1, y1, x2, y2);
}

// SetupScreen calls this at the start of each pass, so a key only changes settings and the next
// pass shows the result. The whole area right of the board is cleared first, because a new text
// may be shorter than the one it replaces.
void DrawSetupScreen(Session& session) {
    const GameSettings& settings = session.match.Settings;
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const int x = 10 * W + 2;
    ClearToBackground(10 * W + 1, 0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
    using display::Say;
    using display::TextId;
    platform::OutTextXY(x, H / 2, Say(TextId::LevelLabel));
    const engine::SearchSettings& search = session.engine.Settings();
    // Outside the modern levels the digit comes from the search depth: a SearchDepth of 3 is shown
    // as level 2.
    const int level =
        engine::IsModernLevel(search.ModernLevel) ? search.ModernLevel : search.SearchDepth - 1;
    platform::OutTextXY(display::LevelDigitX(x, Say(TextId::LevelLabel)), H / 2,
                        std::to_string(level));
    display::WriteLevelHelp(x);
    platform::OutTextXY(x, (7 * H) / 2,
                        Say(settings.GameMode ? TextId::GameMode : TextId::ProblemMode));
    platform::OutTextXY(x, 4 * H, display::InPanel(TextId::ModeKey, x));
    platform::OutTextXY(x, (9 * H) / 2,
                        Say(settings.GameMode ? TextId::ToProblemMode : TextId::ToGameMode));
    platform::OutTextXY(x, (11 * H) / 2, display::InPanel(TextId::ExercisesKey, x));
    platform::OutTextXY(x, (13 * H) / 2, display::StarterText(settings.ComputerStarts, x));
    platform::OutTextXY(x, 7 * H, display::InPanel(TextId::StarterKey, x));
    platform::OutTextXY(
        x, 8 * H,
        display::InPanel(settings.ShowThinking ? TextId::ThinkingShown : TextId::ThinkingKey, x));
    platform::OutTextXY(x, 9 * H, Say(TextId::BeginKeys));
    platform::OutTextXY(x, (19 * H) / 2, Say(TextId::ToBegin));
}

// A tap on the lines that say how to begin (from the line above them to the
// one below, right of the board) begins, as Enter does.
bool OnBeginLines(const platform::KeyOrClick& input) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    return input.x > 10 * W && input.y >= (17 * H) / 2 && input.y < (21 * H) / 2;
}

}  // namespace

// Ends in one of two ways: Enter, Space or a tap on the begin lines sets SetupDone, while F3
// returns at once with ExerciseChosen set and SetupDone untouched. StartNewGame tells them apart
// by ExerciseChosen.
void SetupScreen(Session& session) {
    namespace keys = platform::keys;
    GameSettings& settings = session.match.Settings;
    engine::SearchSettings& search = session.engine.Settings();
    std::uint8_t& key = session.KeyCode;
    do {
        DrawSetupScreen(session);
        // An extended key's own code is the one kept; the flag tells F1..F3
        // from the plain keys of those codes. Other taps change nothing.
        const platform::KeyOrClick input = platform::ReadKeyOrClick();
        // In a do-while this jumps to the loop's test, so KeyCode keeps its earlier value and the
        // screen is drawn again.
        if (input.clicked && !OnBeginLines(input)) continue;
        key = input.clicked ? keys::Enter : input.code;
        const bool extended = input.extended;

        if (!extended) {
            if (key >= '0' && key <= '9') {
                engine::ChooseLevel(search, key - '0');
            } else if (key == 'T' || key == 't') {
                // Starter and numbering flip together, here and under F2, so their relation holds.
                // A second press restores both, but RandomFirstMove stays off.
                settings.ComputerStarts = !settings.ComputerStarts;
                settings.NumbersInverted = !settings.NumbersInverted;
                settings.RandomFirstMove = false;
            } else if (key == 'P' || key == 'p') {
                settings.GameMode = false;
            } else if (key == 'J' || key == 'j') {
                settings.GameMode = true;
            } else if (key == keys::Enter || key == keys::Space) {
                settings.SetupDone = true;
            }
        } else if (key == keys::F2) {
            settings.ComputerStarts = !settings.ComputerStarts;
            settings.NumbersInverted = !settings.NumbersInverted;
            settings.RandomFirstMove = false;
        } else if (key == keys::F1) {
            settings.GameMode = !settings.GameMode;
        } else if (key == keys::F3) {
            settings.ExerciseChosen = true;
            return;
        } else if (key == keys::F9) {
            settings.ShowThinking = !settings.ShowThinking;
        }
        // Runs after the key is handled, so that a level just chosen is already in the settings it
        // works from.
        engine::SetDepthParameters(search);
    } while (!settings.SetupDone);
}

void BeginPlay(Session& session) {
    session.match.BeginPlay();
    engine::SearchSettings& search = session.engine.Settings();
    search.MaxQuietLevels = 19;
    // A copy of the threshold as it stands at this call; later changes to WideThreshold do not
    // reach it.
    search.WideThresholdSaved = search.WideThreshold;
}

// The old match and its history are dropped here, so FinishGame must have run before if that game
// is to be recorded. Choices and options survive. Both resets, of the match and of the engine's
// settings, precede ApplyChoices, or they would wipe out what it puts in.
void StartNewGame(Session& session) {
    session.match = Match{};
    session.Hint = HintState{};
    session.LastMove = {};
    session.PositionsShown = -1;
    session.Turn.TakeBackDone = false;
    engine::SearchSettings& search = session.engine.Settings();
    search = engine::SearchSettings{};
    // The set-up starts from the choices the last game came to.
    ApplyChoices(session, session.Choices);

    SetupScreen(session);

    search.StartDepth = search.SearchDepth;
    // Depth 4 or less gives 0, depth 5 gives 1 and anything deeper 2. It waits for SetupScreen,
    // where the level can still change.
    search.MaterialMargin = search.SearchDepth > 5 ? 2 : search.SearchDepth > 4 ? 1 : 0;
    search.LevelMaterialMargin = search.MaterialMargin;

    Match& m = session.match;
    if (m.Settings.ExerciseChosen) {
        // The result is not needed: after a cancelled choice ExerciseChosen is still set, and the
        // editor opens on the board as it stands.
        ChooseAndLoadFile(session);
        display::SelectPen(display::FramePen, 0, display::Layout.GraphMode);
        ClearToBackground(12 * display::Layout.CellWidth - 7, 1,
                          std::max(14 * display::Layout.CellWidth, ChooserRight()),
                          ChooserBottom());
        // ListFiles may have widened the chooser's box to the left over the board, and a loaded
        // file changes the position, so the board is drawn again after the load.
        display::RedrawBoard(session.View());
        ShowEditorPanel(session);
        m.Settings.PositionPrepared = true;
    }
    if (!m.Settings.GameMode || m.Settings.ExerciseChosen) {
        PositionEditor(session);
    } else {
        ClearToBackground(0, (21 * display::Layout.CellHeight) / 2, display::Layout.ScreenMaxX,
                          display::Layout.ScreenMaxY);
        rules::SetOpeningPosition(m.Board);
    }
    // Comes after the editor or the opening has settled the board, and takes the starter as the
    // settings have it by then.
    m.KeepOrBeginHistory(m.Settings.ComputerStarts ? rules::ComputerSide : rules::HumanSide);
    // Reads the history, so it follows the line above. A loaded game of 12 half-moves with none
    // added does not count as in progress.
    ReportGameInProgress(m);
}

}  // namespace game
