// The person's side of play: the move entry (wait, square, path), the turn's
// function-key commands, and the small drawing helpers they share with the
// position editor.
#pragma once

#include <cstdint>
#include <string>

#include "game/state.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace game {

// The state of the person's turn and of the entry of a path.
struct TurnState {
    // The path being entered: square k of the path (k = 0 the origin) at
    // position 2k, internal numbers; the odd positions are not used.
    rules::MoveRecord EnteredPath{};
    // The path square being entered; RestartEntry starts the entry again.
    std::uint8_t EntryIndex = 0;
    std::uint8_t TypedNumber = 0;
    std::string NumberText;
    // Set by EnterSquare when it stored a square at EnteredPath[2 * EntryIndex].
    std::uint8_t SquareEntered = 0;
    // Flags of the person's turn.
    std::uint8_t TakeBackDone = 0;
    std::uint8_t RecordHalf = 0;
    std::array<char, 51> MirrorBuffer{};
};
extern TurnState Turn;
constexpr std::uint8_t RestartEntry = 255;

// Codes of the key queue the entry acts on.
constexpr std::uint8_t HighestSquareKey = 'F';

// The internal square under a point of the board, in either orientation;
// 0 when the point is off the board.
std::uint8_t SquareAtPoint(int x, int y);
// The cursor after a cursor or diagonal key (extended code), brought back
// into 1..50 by wrapping; other codes leave it where it is.
std::uint8_t StepCursor(std::uint8_t square, std::uint8_t code);
// Wraps a square number into 1..50 (OffBoard becomes 1).
std::uint8_t WrapSquare(int square);
// "0 h 2 mn 7 s".
std::string ClockText(std::int32_t seconds);

// The side panel's move list, and the editor's panel with the level chosen.
void ShowMoveList();
void ShowEditorPanel();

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
