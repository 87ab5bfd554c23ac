// The person's turn: the entry of a move until it fits a legal move, and the
// function keys F2 to F10 with the commands the position editor shares.
#pragma once

#include <cstdint>

namespace game {

void PlayHumanTurn();

// F10: "Entrée : quitter, Echap : recommencer, Autre : continuer".
void QuitPrompt();
// F6: one full move back.
void TakeBack();
// F5: every piece changes side.
void SwapPlayers();

// Commands the turn and the editor share: F3, F4, and the side panel made
// ready for the thinking display (F9).
void InvertNumbers();
void TurnBoard();
void ClearSidePanel();
// F7: the chooser of saved games, its box erased and the board redrawn.
// Returns whether a game was loaded.
bool LoadChosenGame();

// Runs the command of a function key (extended code 60..68) in the turn.
void RunTurnCommand(std::uint8_t code);

// The slot index of half-move h of move n in GameRecord, and the first slot
// after the last half-move recorded.
constexpr int RecordSlot(int n, int h) { return 2 * (n - 1) + (h - 1); }
int RecordEnd();
// Moves MoveNumber on past record lines the coming half-moves would
// overwrite (after the starting side changed during a game).
void KeepRecordSlotsFree();

}  // namespace game
