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

// The path being entered: square k of the path (k = 0 the origin) at
// position 2k, internal numbers; the odd positions are not used.
extern rules::MoveRecord EnteredPath;
// The path square being entered; RestartEntry starts the entry again.
extern std::uint8_t EntryIndex;
constexpr std::uint8_t RestartEntry = 255;
extern std::uint8_t TypedNumber;
extern std::string NumberText;
// Set by EnterSquare when it stored a square at EnteredPath[2 * EntryIndex].
extern std::uint8_t SquareEntered;

// Flags of the person's turn.
extern std::uint8_t TakeBackDone;
extern std::uint8_t RecordHalf;
// The flag line of a saved game keeps it in the place of SetupDone: one byte.
inline std::uint8_t& MoveAccepted = SetupDone;
extern std::array<char, 51> MirrorBuffer;

// Where each take-back position stands in the record: the first half-move
// slot after the last one recorded when that position was saved. A take-back
// clears the slots from there on.
extern std::array<int, TakeBackEntries> TakeBackRecordMarks;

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

// Square s of Board 0 with its piece, or with the blinking cursor mark.
void ShowBoardSquare(std::uint8_t s);
void MarkBoardSquare(std::uint8_t s);
// Clears a screen area to the background.
void BlankArea(int x1, int y1, int x2, int y2);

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
