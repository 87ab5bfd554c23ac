// The game flow: start-up and the loop of games, the two turns, the move
// entry, the setup screen and the position editor.
#pragma once

#include <cstdint>

namespace game {

// Start-up and the endless loop of games; returns only the exit code when
// the graphics cannot start.
int RunGame();

void StartNewGame();
void SetupScreen();
void PlayComputerTurn();
void PlayHumanTurn();
void PositionEditor();
void QuitPrompt();
void TakeBack();
void SwapPlayers();

void WaitForInput();
void EnterSquare();
int CompletePath();

}  // namespace game
