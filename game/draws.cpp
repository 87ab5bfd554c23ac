// The draw rules in the game: the counts of the game position and the end of
// a drawn game.
#include "game/draws.h"

#include "display/layout.h"
#include "game/history.h"
#include "game/state.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "rules/draws.h"
#include "rules/moves.h"
#include "rules/stack.h"

namespace game {

namespace {

// Whether `side` has a legal move on Board 0; the stack is left as it was.
bool HasLegalMove(std::uint8_t side) {
    static rules::SearchStack kept;
    kept = rules::Stack;
    rules::Stack.Ply = 0;
    rules::GenerateMoves(side);
    const bool any = rules::Stack.MoveCount > 0;
    rules::Stack = kept;
    return any;
}

}  // namespace

void StartDrawCounts(std::uint8_t sideToMove) {
    Game.Draws = rules::StartingDrawState(rules::Stack.BoardStack[0], sideToMove);
}

void KeepOrStartDrawCounts(std::uint8_t sideToMove) {
    if (!DrawsEndOn(Game.Draws, rules::Stack.BoardStack[0], sideToMove))
        StartDrawCounts(sideToMove);
}

bool RecordHalfMoveForDraws(const rules::Board& before, std::uint8_t side) {
    rules::RecordHalfMove(Game.Draws, before, rules::Stack.BoardStack[0], side);
    if (!DrawRules || rules::Drawn(Game.Draws) == rules::DrawReason::None) return false;
    // A side left without a move has lost, whatever the counts reached.
    if (!HasLegalMove(side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide))
        return false;
    const int H = display::Layout.CellHeight;
    platform::OutTextXY(10 * display::Layout.CellWidth, (display::Layout.ScreenMaxY - H) / 2,
                        " PARTIE NULLE !");
    Game.GameOver = 1;
    Game.GameDrawn = 1;
    // A key or a tap goes on to the next game.
    Game.KeyCode = platform::ReadKeyOrClick().code;
    FinishGame(Outcome::Draw);
    return true;
}

}  // namespace game
