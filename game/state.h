// The game state and the settings of a game, shared by the game flow, the
// display, the engine's thinking display and the saved games.
#pragma once

#include <array>
#include <cstdint>

#include "rules/board.h"
#include "rules/moves.h"

namespace game {

// Screen geometry, set once at start-up.
extern std::int16_t GraphDriver;
extern std::int16_t GraphMode;
extern std::int16_t ScreenMaxX;
extern std::int16_t ScreenMaxY;
extern std::int16_t CellWidth;
extern std::int16_t CellHeight;

// Game state.
extern std::uint8_t GameOver;
extern std::uint8_t MoveNumber;
extern std::uint8_t ComputerMovesThisCycle;
extern std::uint8_t CursorSquare;

// GameRecord[n][h][e]: move number 1..200, half-move 1..2, 1 origin 2 final;
// squares as shown when the move was played, 0 for no move.
constexpr int RecordedMoves = 200;
using GameRecordTable =
    std::array<std::array<std::array<std::uint8_t, 3>, 3>, RecordedMoves + 1>;
extern GameRecordTable GameRecord;

// Entry 0 is the position at the start of the current human turn.
constexpr int TakeBackEntries = 21;
extern std::array<rules::Board, TakeBackEntries> TakeBackBoards;
extern std::uint8_t TakeBackCount;

extern std::int32_t HumanClock, HumanTimeBefore, HumanTurnStart;
extern std::int32_t ComputerClock, ComputerTimeBefore;

extern rules::MoveList EmptyMoveList;
extern std::uint8_t HumanPasses;

// Settings of a game.
extern std::uint8_t GameMode;
extern std::uint8_t ComputerStarts;
extern std::uint8_t NumbersInverted;
extern std::uint8_t ComputerAtBottom;
extern std::uint8_t ShowThinking;
extern std::uint8_t RandomFirstMove;
extern std::uint8_t PositionPrepared;
extern std::uint8_t GameLoaded;
extern std::uint8_t ExerciseChosen;
extern std::uint8_t GameReloaded;
extern std::uint8_t ReservedFlag;
extern std::uint8_t SetupDone;

// The last key or click: a plain key's character, an extended key's second
// code, or 10 after a click on a square.
extern std::uint8_t KeyCode;
constexpr std::uint8_t ClickCode = 10;

// Puts every setting of a game back to its default.
void ResetGameSettings();

// The number under which the person sees internal square k (its own inverse).
inline std::uint8_t ShownNumber(std::uint8_t k) {
    return ComputerAtBottom == NumbersInverted ? k : static_cast<std::uint8_t>(51 - k);
}

}  // namespace game
