// The position editor: a cursor over Board 0, the space bar cycling the piece
// under it, the level keys and the function keys; Enter starts play.
#include "display/display.h"
#include "engine/settings.h"
#include "game/game.h"
#include "game/move_entry.h"
#include "game/state.h"
#include "platform/console.h"
#include "platform/graphics.h"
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

void RunEditorCommand(std::uint8_t code, std::uint8_t& cursor) {
    switch (code) {
        case keys::F2:
            ComputerStarts = !ComputerStarts;
            display::ShowEditorPanel();
            display::RedrawBoard();
            break;
        case keys::F3:
            InvertNumbers();
            break;
        case keys::F4:
            TurnBoard();
            break;
        case keys::F5:
            SwapPlayers();
            break;
        case keys::F7:
            LoadChosenGame();
            display::ShowEditorPanel();
            PositionPrepared = 1;
            break;
        case keys::F8:
            savedgames::SaveGame();
            display::RedrawBoard();
            break;
        case keys::F9:
            ShowThinking = !ShowThinking;
            if (ShowThinking) ClearSidePanel();
            else display::DrawMoveList();
            break;
        case keys::F10:
            QuitPrompt();
            break;
        default:
            cursor = StepCursor(cursor, code);
            break;
    }
}

}  // namespace

void PositionEditor() {
    const int W = CellWidth, H = CellHeight;
    if (!ExerciseChosen) {
        // Problem mode: an empty board, turned, numbered from the top left.
        BlankArea(10 * W + 2, 3, ScreenMaxX - 3, 10 * H);
        PositionPrepared = 1;
        ComputerAtBottom = 1;
        NumbersInverted = 0;
        display::ShowEditorPanel();
        display::DrawSquareNumbers(ComputerAtBottom, NumbersInverted, static_cast<std::uint8_t>(W),
                                   static_cast<std::uint8_t>(H), GraphMode);
    }

    std::uint8_t cursor = 1;
    MarkBoardSquare(cursor);
    for (;;) {
        display::MouseShow();
        display::MouseRead(display::MouseX, display::MouseY, display::MouseButtons);
        KeyCode = NoInput;
        const std::uint8_t clicked =
            display::MouseButtons == 1 ? SquareAtPoint(display::MouseX, display::MouseY) : 0;
        if (clicked != 0) {
            // Keys wait while the button is held, but the input is still
            // polled so that a release is seen.
            platform::KeyPressed();
            display::MouseHide();
            ShowBoardSquare(cursor);
            cursor = clicked;
            KeyCode = BoardClick;
        } else if (platform::KeyPressed()) {
            KeyCode = platform::ReadKey();
        }
        if (KeyCode != NoInput) MarkBoardSquare(cursor);

        if (KeyCode == keys::Space) {
            BoardStack[0][cursor] = NextPiece(BoardStack[0][cursor]);
            ShowBoardSquare(cursor);
            MarkBoardSquare(cursor);
        } else if (KeyCode == keys::Enter) {
            break;
        } else if (KeyCode >= '0' && KeyCode <= '5') {
            const auto& level = engine::LevelTable[KeyCode - '0'];
            engine::LevelTimeBudget = level.timeBudget;
            engine::StartDepth = level.startDepth;
            display::ShowEditorPanel();
            engine::SetDepthParameters();
        } else if (KeyCode == keys::Extended) {
            ShowBoardSquare(cursor);
            KeyCode = platform::ReadKey();
            RunEditorCommand(KeyCode, cursor);
            MarkBoardSquare(cursor);
        }
    }
    RandomFirstMove = 0;
}

}  // namespace game
