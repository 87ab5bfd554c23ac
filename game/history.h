// The game history kept beside the record: every half-move played, from the
// position the history began with, and the game written at its end.
#pragma once

#include <cstdint>

#include "rules/board.h"
#include "rules/moves.h"

namespace game {

// Whether finished games go to the games file: off unless the program
// turns it on (the command line's --no-history keeps it off).
struct HistoryOptions {
    bool AppendFinishedGames = false;
};
extern HistoryOptions HistoryFile;

// The history begins again from Board 0 with this side to move.
void BeginHistory(std::uint8_t sideToMove);
// After a load or the set-up: a history that leads to Board 0 (a PDN game
// just loaded) is kept, any other begins again.
void KeepOrBeginHistory(std::uint8_t sideToMove);
// The side to move at the end of the history.
std::uint8_t HistorySideToMove();
// A half-move has been played from `before` onto Board 0.
void AddToHistory(const rules::Board& before, std::uint8_t side, const rules::MoveRecord& move,
                  int captureSlots);
// F6 has put back an earlier position of the person: the moves since then
// leave the history.
void FollowTakeBack();

// How a game ended. A draw is "1-1".
enum class Outcome { PersonWon, ComputerWon, Draw, Unfinished };
// The game ends: it is appended to the games file (an unfinished one only
// after a move was played in it), once.
void FinishGame(Outcome outcome);

}  // namespace game
