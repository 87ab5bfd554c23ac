// The computer's turn: the choice of a move, playing it on the game
// position, showing it on the board and in the panel, and recording it.
#include <string>

#include "display/display.h"
#include "display/layout.h"
#include "engine/engine.h"
#include "engine/search.h"
#include "engine/settings.h"
#include "game/computer_turn.h"
#include "game/draws.h"
#include "game/hint.h"
#include "game/history.h"
#include "game/move_entry.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/stack.h"

namespace game {

namespace {

void ShowOn(rules::Square s, const char* code) {
    display::ShowSquare(code, rules::RowOfSquare[s], rules::ColumnOfSquare[s], View());
}

void ShowPiece(rules::Square s) {
    const char code[2] = {rules::Stack.BoardStack[0][s], 0};
    ShowOn(s, code);
}

void WriteSquare(int x, int y, rules::Square s) {
    platform::OutTextXY(x, y, std::to_string(ShownNumber(s)));
}

}  // namespace

void ThinkingDisplay::IterationBegins() {
    if (Settings.ShowThinking) display::ClearThinkingPanel(Settings.ComputerAtBottom != 0);
}

void ThinkingDisplay::RootMoveBegins(int i) { display::DrawThinkingIndicator(i); }

void ThinkingDisplay::RootMoveScored(int i) {
    const rules::MoveRecord& m = rules::Stack.PlyMoveLists[0][i];
    display::DrawRootMoveLine(
        i, ShownNumber(m[0]), ShownNumber(m[rules::Stack.CaptureSlots[0] + 1]),
        engine::Search.RootScore[i], engine::Search.RootTieScore[i], Settings.ShowThinking != 0);
}

void ThinkingDisplay::ClockRead(int i, std::int32_t seconds) {
    Game.ComputerClock = seconds + Game.ComputerTimeBefore;
    display::DrawComputerClock(i, Game.ComputerClock, Settings.ComputerAtBottom != 0);
}

void ThinkingDisplay::IterationEnds() {
    display::ShowPositionsMade(engine::Settings.PositionsMade);
}

void PlayComputerTurn() {
    using namespace rules;
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;

    // The first move of a standard game is drawn among all legal moves.
    // The search draws its thinking in the side panel, unless a tool or a
    // test watches it in its own way.
    static ThinkingDisplay thinking;
    if (engine::Observer == nullptr) engine::Observer = &thinking;
    // A single move is played unsearched: no iteration clears the root
    // moves of the last turn from the thinking display.
    if (Settings.ShowThinking && rules::Stack.MoveCount == 1)
        display::ClearThinkingPanel(Settings.ComputerAtBottom != 0);
    if (!Settings.RandomFirstMove || Settings.PositionPrepared || Settings.GameLoaded)
        engine::ChooseComputerMove(Game.MoveNumber, Settings.GameLoaded);
    Settings.RandomFirstMove = 0;

    if (rules::Stack.MoveCount == 0) {
        platform::OutTextXY(10 * W, (display::Layout.ScreenMaxY - H) / 2,
                            display::OnLine(" VOUS AVEZ GAGNE !", "VOUS AVEZ GAGNE !", 10 * W));
        Game.GameOver = 1;
        // A key or a tap goes on to the next game.
        Game.KeyCode = platform::ReadKeyOrClick().code;
        FinishGame(Outcome::PersonWon);
        return;
    }

    Game.ComputerChoice = static_cast<std::uint8_t>(platform::Random(rules::Stack.MoveCount) + 1);
    const MoveRecord move = rules::Stack.PlyMoveLists[0][Game.ComputerChoice];
    const int slots = rules::Stack.CaptureSlots[0];
    const Square origin = move[0];
    const Square final = move[slots + 1];
    const int landings = (slots + 1) / 2;

    // The counters of the game position are those of Board 0 whether or not
    // a search has counted them.
    rules::Stack.Ply = 0;
    CountPieces();
    rules::Stack.MoveIndex[0] = Game.ComputerChoice;
    rules::Stack.ParentPly = 0;
    const Board before = rules::Stack.BoardStack[0];
    engine::MakeSearchMove();

    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(10 * W + 4, 6 * H, display::Layout.ScreenMaxX - 2, 9 * H - 1);
    platform::OutTextXY(10 * W + 4, 6 * H, "JE JOUE : ");
    WriteSquare(10 * W + 15, (13 * H) / 2, origin);

    ShowOn(origin, "5");
    for (int p = 1; p <= slots - 1; ++p) ShowOn(move[p], "5");
    ShowOn(final, "5");

    for (int i = 1; i <= landings; ++i) {
        if (move[2 * i - 1] != 0) ShowOn(move[2 * i - 1], "0");
        int x = 0, y = 0;
        if (i <= 3) {
            x = 10 * W + 15 + 35 * i;
            y = (13 * H) / 2;
        } else if (i <= 7) {
            x = 10 * W + 15 + 35 * (i - 4);
            y = (14 * H) / 2;
        } else {
            x = 10 * W + 15 + 35 * (i - 8);
            y = (15 * H) / 2;
        }
        WriteSquare(x, y, move[2 * i]);
        if (move[2 * i] != 0) ShowOn(move[2 * i], "0");
    }

    for (Square s = 46; s <= 50; ++s)
        if (rules::Stack.BoardStack[0][s] == ComputerMan)
            rules::Stack.BoardStack[0][s] = ComputerKing;

    ShowPiece(final);
    if (origin != final) ShowOn(origin, "0");
    FrameComputerMove(origin, final);
    AddToHistory(before, ComputerSide, move, slots);

    // Past the last numbered move the game goes on unrecorded.
    if (Game.MoveNumber >= 1 && Game.MoveNumber <= RecordedMoves) {
        auto& entry = Game.GameRecord[Game.MoveNumber];
        const int half = entry[1][1] == 0 ? 1 : 2;
        entry[half][1] = ShownNumber(origin);
        entry[half][2] = ShownNumber(final);
    }

    if (!Settings.ShowThinking) ShowMoveList();
    Game.ComputerTimeBefore = Game.ComputerClock;
    RecordHalfMoveForDraws(before, ComputerSide);
}

}  // namespace game
