#include "game/state.h"

namespace game {

std::int16_t GraphDriver = 0;
std::int16_t GraphMode = 0;
std::int16_t ScreenMaxX = 0;
std::int16_t ScreenMaxY = 0;
std::int16_t CellWidth = 0;
std::int16_t CellHeight = 0;

std::uint8_t GameOver = 0;
std::uint8_t MoveNumber = 0;
std::uint8_t ComputerMovesThisCycle = 0;
std::uint8_t CursorSquare = 33;
GameRecordTable GameRecord{};
std::array<rules::Board, TakeBackEntries> TakeBackBoards{};
std::uint8_t TakeBackCount = 0;
std::int32_t HumanClock = 0, HumanTimeBefore = 0, HumanTurnStart = 0;
std::int32_t ComputerClock = 0, ComputerTimeBefore = 0;
rules::MoveList EmptyMoveList{};
std::uint8_t HumanPasses = 0;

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
std::uint8_t SetupDone = 0;

std::uint8_t KeyCode = 0;

void ResetGameSettings() {
    GameMode = 1;
    ComputerStarts = 1;
    NumbersInverted = 1;
    ComputerAtBottom = 0;
    ShowThinking = 0;
    RandomFirstMove = 1;
    PositionPrepared = 0;
    GameLoaded = 0;
    ExerciseChosen = 0;
    GameReloaded = 0;
    ReservedFlag = 0;
    SetupDone = 0;
}

}  // namespace game
