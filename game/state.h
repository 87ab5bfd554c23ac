// The game state and the settings of a game, shared by the game flow and the
// saved games.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "display/layout.h"
#include "rules/board.h"
#include "rules/draws.h"
#include "rules/moves.h"

namespace game {

// GameRecord[n][h][e]: move number 1..200, half-move 1..2, 1 origin 2 final;
// squares as shown when the move was played, 0 for no move.
constexpr int RecordedMoves = 200;
using GameRecordTable = std::array<std::array<std::array<std::uint8_t, 3>, 3>, RecordedMoves + 1>;

// Entry 0 is the position at the start of the current human turn.
constexpr int TakeBackEntries = 21;

// One half-move of the game history: the position it was played from, the
// side that played it and the rules' record of it (captureSlots as in the
// list it came from).
struct HistoryMove {
    rules::Board before{};
    std::uint8_t side = rules::HumanSide;
    std::uint8_t captureSlots = 1;
    rules::MoveRecord move{};
};

// Every half-move of the game from the position the history began with;
// what the standard notation writes. Squares are internal: White is the
// computer when computerIsWhite.
struct GameHistory {
    bool active = false;
    bool computerIsWhite = false;
    rules::Board start{};
    std::uint8_t startSide = rules::HumanSide;
    int firstMoveNumber = 1;
    std::vector<HistoryMove> moves;
    rules::Board current{};  // after the last move
    int loadedMoves = 0;     // moves that came with a loaded game
    bool finished = false;   // the game's end has been written

    std::uint8_t SideToMove() const {
        if (moves.empty()) return startSide;
        return moves.back().side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
    }
};

// The state of the game being played.
struct GameState {
    std::uint8_t GameOver = 0;
    std::uint8_t MoveNumber = 0;
    std::uint8_t ComputerMovesThisCycle = 0;
    std::uint8_t CursorSquare = 33;
    GameRecordTable GameRecord{};
    GameHistory History{};

    std::array<rules::Board, TakeBackEntries> TakeBackBoards{};
    std::uint8_t TakeBackCount = 0;
    // Where each take-back position stands in the record: the first half-move
    // slot after the last one recorded when that position was saved. A
    // take-back clears the slots from there on.
    std::array<int, TakeBackEntries> TakeBackRecordMarks{};
    // The draw counts of the game position, and those of each take-back
    // position, which a take-back puts back by copy.
    rules::DrawState Draws{};
    std::array<rules::DrawState, TakeBackEntries> TakeBackDraws{};
    // The game ended drawn.
    std::uint8_t GameDrawn = 0;

    std::int32_t HumanClock = 0, HumanTimeBefore = 0, HumanTurnStart = 0;
    std::int32_t ComputerClock = 0, ComputerTimeBefore = 0;

    rules::MoveList EmptyMoveList{};
    std::uint8_t HumanPasses = 0;
    // The candidate the computer's turn drew among the equally best moves.
    std::uint8_t ComputerChoice = 0;

    // The last key or click: a plain key's character, an extended key's
    // second code, or ClickCode after a click on a square.
    std::uint8_t KeyCode = 0;
};
extern GameState Game;
constexpr std::uint8_t ClickCode = 10;

// The settings and flags of a game, as a new game starts them.
struct GameSettings {
    std::uint8_t GameMode = 1;
    std::uint8_t ComputerStarts = 1;
    std::uint8_t NumbersInverted = 1;
    std::uint8_t ComputerAtBottom = 0;
    std::uint8_t ShowThinking = 0;
    std::uint8_t RandomFirstMove = 1;
    std::uint8_t PositionPrepared = 0;
    std::uint8_t GameLoaded = 0;
    std::uint8_t ExerciseChosen = 0;
    std::uint8_t GameReloaded = 0;
    std::uint8_t ReservedFlag = 0;
    // During play the same byte says whether the person's move was accepted:
    // the flag line of a saved game keeps it in this place.
    std::uint8_t SetupDone = 0;
};
extern GameSettings Settings;

// Whether a game ends drawn by the draw rules; off, only a side without a
// move ends it. Chosen at start-up, kept from game to game.
extern bool DrawRules;

// The number under which the person sees internal square k (its own inverse).
inline std::uint8_t ShownNumber(std::uint8_t k) {
    return Settings.ComputerAtBottom == Settings.NumbersInverted
               ? k
               : static_cast<std::uint8_t>(51 - k);
}

// Whether draw counts end on this position with this side to play.
inline bool DrawsEndOn(const rules::DrawState& draws, const rules::Board& board,
                       std::uint8_t sideToMove) {
    return draws.seenCount > 0 &&
           draws.seen[draws.seenCount - 1] == rules::SeenPosition{board, sideToMove};
}

// How the board stands on the screen in this game.
inline display::BoardView View() {
    return {Settings.ComputerStarts != 0, Settings.ComputerAtBottom != 0,
            Settings.NumbersInverted != 0};
}

}  // namespace game
