// The position editor: a cursor over Board 0, the space bar cycling the piece
// under it, the level keys and the function keys; Enter starts play.
#include "display/display.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/editor.h"
#include "game/human_turn.h"
#include "game/move_entry.h"
#include "game/state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "rules/stack.h"
#include "savedgames/savedgames.h"

namespace game {

using namespace rules;
namespace keys = platform::keys;

namespace {

constexpr std::uint8_t NoInput = 1;
constexpr std::uint8_t BoardClick = 2;

PieceCode NextPiece(PieceCode piece) {
    switch (piece) {
        case EmptySquare: return ComputerMan;
        case ComputerMan: return ComputerKing;
        case ComputerKing: return HumanMan;
        case HumanMan: return HumanKing;
        default: return EmptySquare;
    }
}

// The position on the board starts a game of its own: nothing of the game
// before, or of one loaded with F7, goes into its file. The game's own
// start clears the same after the editor.
void ForgetEarlierMoves() {
    Game.MoveNumber = 0;
    Game.TakeBackCount = 0;
    for (auto& board : Game.TakeBackBoards) ClearBoard(board);
    Game.TakeBackRecordMarks.fill(0);
}

void RunEditorCommand(std::uint8_t code, std::uint8_t& cursor) {
    switch (code) {
        case keys::F2:
            Settings.ComputerStarts = !Settings.ComputerStarts;
            ShowEditorPanel();
            display::RedrawBoard(View());
            break;
        case keys::F3: InvertNumbers(); break;
        case keys::F4: TurnBoard(); break;
        case keys::F5: SwapPlayers(); break;
        case keys::F7:
            LoadChosenGame();
            ShowEditorPanel();
            Settings.PositionPrepared = 1;
            break;
        case keys::F8:
            ForgetEarlierMoves();
            savedgames::SaveGame();
            display::RedrawBoard(View());
            break;
        case keys::F9:
            Settings.ShowThinking = !Settings.ShowThinking;
            if (Settings.ShowThinking) ClearSidePanel();
            else ShowMoveList();
            break;
        case keys::F10: QuitPrompt(); break;
        default: cursor = StepCursor(cursor, code); break;
    }
}

}  // namespace

void PositionEditor() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    if (!Settings.ExerciseChosen) {
        // Problem mode: an empty board, turned, numbered from the top left.
        display::BlankArea(10 * W + 2, 3, display::Layout.ScreenMaxX - 3, 10 * H);
        Settings.PositionPrepared = 1;
        Settings.ComputerAtBottom = 1;
        Settings.NumbersInverted = 0;
        ShowEditorPanel();
        display::DrawSquareNumbers(View());
    }

    // As at the start of the person's turn: only input given from now on.
    platform::FlushKeys();
    std::uint8_t cursor = 1;
    display::MarkBoardSquare(cursor, View());
    for (;;) {
        display::MouseShow();
        display::MouseRead(display::Mouse.MouseX, display::Mouse.MouseY,
                           display::Mouse.MouseButtons);
        Game.KeyCode = NoInput;
        const std::uint8_t clicked =
            display::Mouse.MouseButtons == 1
                ? SquareAtPoint(display::Mouse.MouseX, display::Mouse.MouseY)
                : 0;
        if (clicked != 0) {
            // Keys wait while the button is held, but the input is still
            // polled so that a release is seen.
            platform::KeyPressed();
            display::MouseHide();
            display::ShowBoardSquare(cursor, View());
            cursor = clicked;
            Game.KeyCode = BoardClick;
        } else if (platform::KeyPressed()) {
            Game.KeyCode = platform::ReadKey();
        }
        if (Game.KeyCode != NoInput) display::MarkBoardSquare(cursor, View());

        if (Game.KeyCode == keys::Space) {
            rules::Stack.BoardStack[0][cursor] = NextPiece(rules::Stack.BoardStack[0][cursor]);
            display::ShowBoardSquare(cursor, View());
            display::MarkBoardSquare(cursor, View());
        } else if (Game.KeyCode == keys::Enter) {
            break;
        } else if (Game.KeyCode >= '0' && Game.KeyCode <= '5') {
            const auto& level = engine::LevelTable[Game.KeyCode - '0'];
            engine::Settings.LevelTimeBudget = level.timeBudget;
            engine::Settings.StartDepth = level.startDepth;
            ShowEditorPanel();
            engine::SetDepthParameters();
        } else if (Game.KeyCode == keys::Extended) {
            display::ShowBoardSquare(cursor, View());
            Game.KeyCode = platform::ReadKey();
            RunEditorCommand(Game.KeyCode, cursor);
            // Esc at the quit prompt: no game from this position.
            if (Game.GameOver) return;
            display::MarkBoardSquare(cursor, View());
        }
    }
    Settings.RandomFirstMove = 0;
}

}  // namespace game
