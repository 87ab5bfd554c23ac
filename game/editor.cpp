// The position editor: a cursor over Board 0, the space bar cycling the piece
// under it, the level keys and the function keys; Enter starts play.
#include "game/editor.h"

#include "display/display.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/commands.h"
#include "game/hint.h"
#include "game/move_entry.h"
#include "game/panels.h"
#include "game/saved_games.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "rules/position.h"

namespace game {

using namespace rules;
namespace keys = platform::keys;

namespace {

constexpr std::uint8_t NoInput = 1;
constexpr std::uint8_t BoardClick = 2;

// The next piece of the space bar's cycle on square s. A man put on the row
// where it is crowned is crowned there, as the rules crown it: on those rows
// the cycle passes over it.
PieceCode NextPiece(PieceCode piece, Square s) {
    switch (piece) {
        case EmptySquare: return s >= 46 ? ComputerKing : ComputerMan;
        case ComputerMan: return ComputerKing;
        case ComputerKing: return s <= 5 ? HumanKing : HumanMan;
        case HumanMan: return HumanKing;
        default: return EmptySquare;
    }
}

// Why play cannot begin from the position: the side to begin has no piece,
// or no move. Empty when it can.

std::string_view WhyPlayCannotBegin(const Match& m) {
    const bool computer = m.Settings.ComputerStarts;
    const rules::Position position = computer ? m.ComputerToMove() : m.PersonToMove();
    bool piece = false;
    for (Square s = 1; s <= 50 && !piece; ++s)
        piece = computer ? (m.Board[s] == ComputerMan || m.Board[s] == ComputerKing)
                         : (m.Board[s] == HumanMan || m.Board[s] == HumanKing);
    using display::TextId;
    if (!piece)
        return OnMessageLine(computer ? TextId::ComputerHasNoPiece : TextId::PersonHasNoPiece);
    if (!rules::LegalMoves(position).empty()) return {};
    return OnMessageLine(computer ? TextId::ComputerCannotMove : TextId::PersonCannotMove);
}

// The position on the board starts a game of its own: nothing of the game
// before, or of one loaded with F7, goes into its file. The game's own
// start clears the same after the editor.
void ForgetEarlierMoves(Match& m) {
    m.MoveNumber = 0;
    m.TakeBackCount = 0;
    for (auto& board : m.TakeBackBoards) ClearBoard(board);
    m.TakeBackRecordMarks.fill(0);
}

void RunEditorCommand(Session& session, std::uint8_t code, std::uint8_t& cursor) {
    GameSettings& settings = session.match.Settings;
    switch (code) {
        case keys::F2:
            settings.ComputerStarts = !settings.ComputerStarts;
            ShowEditorPanel(session);
            display::RedrawBoard(session.View());
            break;
        case keys::F3: InvertNumbers(session); break;
        case keys::F4: TurnBoard(session); break;
        case keys::F5: SwapPlayers(session); break;
        case keys::F7:
            LoadChosenGame(session);
            ShowEditorPanel(session);
            settings.PositionPrepared = true;
            break;
        case keys::F8:
            ForgetEarlierMoves(session.match);
            SaveGame(session);
            display::RedrawBoard(session.View());
            break;
        case keys::F9:
            settings.ShowThinking = !settings.ShowThinking;
            if (settings.ShowThinking) ClearSidePanel(session.match);
            else ShowMoveList(session);
            break;
        case keys::F10: QuitPrompt(session); break;
        default: cursor = StepCursor(session.match, cursor, code); break;
    }
}

}  // namespace

void PositionEditor(Session& session) {
    Match& m = session.match;
    GameSettings& settings = m.Settings;
    std::uint8_t& key = session.KeyCode;
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    if (!settings.ExerciseChosen) {
        // Problem mode: an empty board, turned, numbered from the top left.
        display::BlankArea(10 * W + 2, 3, display::Layout.ScreenMaxX - 3, 10 * H);
        settings.PositionPrepared = true;
        settings.ComputerAtBottom = true;
        settings.NumbersInverted = false;
        ShowEditorPanel(session);
        display::DrawSquareNumbers(session.View());
    }

    // As at the start of the person's turn: only input given from now on.
    platform::FlushKeys();
    std::uint8_t cursor = 1;
    display::MarkBoardSquare(cursor, session.View());
    for (;;) {
        // What the last command said, on the message line until the next
        // input or for a moment.
        ShowPostedNotice(session);
        display::MouseShow();
        display::MouseRead(display::Mouse.MouseX, display::Mouse.MouseY,
                           display::Mouse.MouseButtons);
        key = NoInput;
        const std::uint8_t clicked =
            display::Mouse.MouseButtons == 1
                ? SquareAtPoint(m, display::Mouse.MouseX, display::Mouse.MouseY)
                : 0;
        if (clicked != 0) {
            // Keys wait while the button is held, but the input is still
            // polled so that a release is seen.
            platform::KeyPressed();
            display::MouseHide();
            display::ShowBoardSquare(cursor, session.View());
            cursor = clicked;
            key = BoardClick;
        } else if (platform::KeyPressed()) {
            key = platform::ReadKey();
        }
        if (key != NoInput) display::MarkBoardSquare(cursor, session.View());
        if (session.Hint.Shown == HintShown::Notice && (key != NoInput || NoticeExpired(session))) {
            HideHint();
            session.Hint.Shown = HintShown::Nothing;
        }

        if (key == keys::Space) {
            m.Board[cursor] = NextPiece(m.Board[cursor], cursor);
            display::ShowBoardSquare(cursor, session.View());
            display::MarkBoardSquare(cursor, session.View());
        } else if (key == keys::Enter) {
            const std::string_view why = WhyPlayCannotBegin(m);
            if (why.empty()) break;
            PostNotice(session, why);
        } else if (key >= '0' && key <= '9') {
            engine::SearchSettings& search = session.engine.Settings();
            if (engine::IsModernLevel(key - '0')) {
                search.ModernLevel = static_cast<std::uint8_t>(key - '0');
            } else {
                const auto& level = engine::LevelTable[key - '0'];
                search.ModernLevel = 0;
                search.LevelTimeBudget = level.timeBudget;
                search.StartDepth = level.startDepth;
            }
            ShowEditorPanel(session);
            engine::SetDepthParameters(search);
        } else if (key == keys::Extended) {
            display::ShowBoardSquare(cursor, session.View());
            key = platform::ReadKey();
            RunEditorCommand(session, key, cursor);
            // Esc at the quit prompt: no game from this position.
            if (m.GameOver) return;
            display::MarkBoardSquare(cursor, session.View());
        }
    }
    settings.RandomFirstMove = false;
}

}  // namespace game
