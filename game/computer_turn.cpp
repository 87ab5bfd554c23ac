// The computer's turn: the choice of a move, playing it on the game
// position, showing it on the board and in the panel, and recording it.
#include <string>

#include "display/display.h"
#include "engine/engine.h"
#include "game/game.h"
#include "game/state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace game {

std::uint8_t ComputerChoice = 0;

namespace {

void ShowOn(rules::Square s, const char* code) {
    display::ShowSquare(code, rules::RowOfSquare[s], rules::ColumnOfSquare[s]);
}

void ShowPiece(rules::Square s) {
    const char code[2] = {rules::BoardStack[0][s], 0};
    ShowOn(s, code);
}

void WriteSquare(int x, int y, rules::Square s) {
    platform::OutTextXY(x, y, std::to_string(ShownNumber(s)));
}

}  // namespace

void PlayComputerTurn() {
    using namespace rules;
    const int W = CellWidth, H = CellHeight;

    // The first move of a standard game is drawn among all legal moves.
    if (!RandomFirstMove || PositionPrepared || GameLoaded) engine::ChooseComputerMove();
    RandomFirstMove = 0;

    if (MoveCount == 0) {
        platform::OutTextXY(10 * W, (ScreenMaxY - H) / 2, " VOUS AVEZ GAGNE !");
        GameOver = 1;
        KeyCode = platform::ReadKey();
        if (KeyCode == platform::keys::Extended) KeyCode = platform::ReadKey();
        return;
    }

    ComputerChoice = static_cast<std::uint8_t>(platform::Random(MoveCount) + 1);
    const MoveRecord move = PlyMoveLists[0][ComputerChoice];
    const int slots = CaptureSlots[0];
    const Square origin = move[0];
    const Square final = move[slots + 1];
    const int landings = (slots + 1) / 2;

    // The counters of the game position are those of Board 0 whether or not
    // a search has counted them.
    Ply = 0;
    CountPieces();
    MoveIndex[0] = ComputerChoice;
    ParentPly = 0;
    MakeMove();

    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(10 * W + 4, 6 * H, ScreenMaxX - 2, 9 * H - 1);
    platform::OutTextXY(10 * W + 4, 6 * H, "JE JOUE : ");
    WriteSquare(10 * W + 15, (13 * H) / 2, origin);

    ShowOn(origin, "5");
    for (int p = 1; p <= slots - 1; ++p) ShowOn(move[p], "5");
    ShowOn(final, "5");

    for (int i = 1; i <= landings; ++i) {
        if (move[2 * i - 1] != 0) ShowOn(move[2 * i - 1], "0");
        int x, y;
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
        if (BoardStack[0][s] == ComputerMan) BoardStack[0][s] = ComputerKing;

    ShowPiece(final);
    if (origin != final) ShowOn(origin, "0");

    // Past the last numbered move the game goes on unrecorded.
    if (MoveNumber >= 1 && MoveNumber <= RecordedMoves) {
        auto& entry = GameRecord[MoveNumber];
        const int half = entry[1][1] == 0 ? 1 : 2;
        entry[half][1] = ShownNumber(origin);
        entry[half][2] = ShownNumber(final);
    }

    if (!ShowThinking) display::DrawMoveList();
    ComputerTimeBefore = ComputerClock;
}

}  // namespace game
