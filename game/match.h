// The game being played, as one value: the position, the record and the
// history, the take-back positions with their draw counts, the clocks, the
// move number, the result and the settings of the game. A new game is a new
// Match; nothing here draws or reads keys.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/layout.h"
#include "rules/board.h"
#include "rules/draws.h"
#include "rules/moves.h"
#include "rules/position.h"
#include "savedgames/history.h"
#include "savedgames/savedgames.h"

namespace game {

// GameRecord[n][h][e]: move number 1..200, half-move 1..2, 1 origin 2 final;
// squares as shown when the move was played, 0 for no move.
constexpr int RecordedMoves = 200;
using GameRecordTable = std::array<std::array<std::array<std::uint8_t, 3>, 3>, RecordedMoves + 1>;

// Entry 0 is the position at the start of the current human turn.
constexpr int TakeBackEntries = 21;

// On the game's board the person's pieces are the codes that move toward
// squares 1 to 5, which the rules call White's, and the computer's those of
// Black, whoever started: the history knows the real colours.
constexpr rules::Side Person = rules::Side::White;
constexpr rules::Side Computer = rules::Side::Black;

// The slot index of half-move h of move n in GameRecord.
constexpr int RecordSlot(int n, int h) { return 2 * (n - 1) + (h - 1); }

// The settings and flags of a game, as a new game starts them.
struct GameSettings {
    bool GameMode = true;
    bool ComputerStarts = true;
    bool NumbersInverted = true;
    bool ComputerAtBottom = false;
    bool ShowThinking = false;
    bool RandomFirstMove = true;
    bool PositionPrepared = false;
    bool GameLoaded = false;
    bool ExerciseChosen = false;
    bool GameReloaded = false;
    bool ReservedFlag = false;
    // During play the same byte says whether the person's move was accepted:
    // the flag line of a saved game keeps it in this place.
    bool SetupDone = false;
};

class Match {
  public:
    // The game position, in the game's orientation (see Person).
    rules::Board Board{};

    bool GameOver = false;
    std::uint8_t MoveNumber = 0;
    bool ComputerMovesThisCycle = false;
    std::uint8_t CursorSquare = 33;
    GameRecordTable GameRecord{};
    savedgames::GameHistory History{};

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
    bool GameDrawn = false;

    std::int32_t HumanClock = 0, HumanTimeBefore = 0, HumanTurnStart = 0;
    std::int32_t ComputerClock = 0, ComputerTimeBefore = 0;

    bool HumanPasses = false;
    // The candidate the computer's turn drew among the equally best moves.
    std::uint8_t ComputerChoice = 0;

    GameSettings Settings{};
    // Lines 1..9 of the statement of the exercise the game began from, in
    // UTF-8; the ninth is its solution.
    std::array<std::string, savedgames::ExerciseLines + 1> ExerciseText{};

    Match();

    // The number under which the person sees internal square k (its own
    // inverse).
    std::uint8_t ShownNumber(std::uint8_t k) const {
        return Settings.ComputerAtBottom == Settings.NumbersInverted
                   ? k
                   : static_cast<std::uint8_t>(51 - k);
    }
    // The position with the person, or the computer, to move.
    rules::Position PersonToMove() const { return {Board, Person}; }
    rules::Position ComputerToMove() const { return {Board, Computer}; }

    // The set-up is over: play begins from its position, settings, history,
    // draw counts and statement, everything else as a new game has it.
    void BeginPlay();

    // A half-move of `side` (rules::HumanSide or rules::ComputerSide) played
    // on the game position: the board, the history and the draw counts follow
    // it. The record is the caller's: its numbers are the ones shown.
    void Play(std::uint8_t side, const rules::Move& move);
    // The half-move in the record's line of the move number, when there is
    // one: the first half-move free in it. Returns the half used, or 0.
    int Record(rules::Square origin, rules::Square final);
    // The first slot after the last half-move recorded.
    int RecordEnd() const;
    // Moves MoveNumber on past record lines the coming half-moves would
    // overwrite (after the starting side changed during a game).
    void KeepRecordSlotsFree();

    // The position at the start of the person's turn, kept for take-back.
    void SavePositionForTakeBack();
    // F6: one full move back. False when there is nothing to go back to.
    bool TakeBack();
    // F5: every piece changes side, the board turned half round.
    void SwapPlayers();

    // The history begins again from the game position with this side to
    // move, its moves numbered on from the game's move number.
    void BeginHistory(std::uint8_t sideToMove);
    // The record and its take-back marks made again from the history: each
    // of its moves in the line of its number (a game just loaded).
    void RecordHistory();
    // After a load or the set-up: a history that leads to the game position
    // (a PDN game just loaded) is kept, any other begins again.
    void KeepOrBeginHistory(std::uint8_t sideToMove);
    // A game put into the match by a load (F7, or the review's F6) goes on:
    // the record is its history's moves, its take-back positions came with
    // it, and the person's turn starts again on it.
    void TakeUpLoadedGame();
    // F6 has put back an earlier position of the person: the moves since then
    // leave the history.
    void FollowTakeBack();

    // The draw counts start again at the game position, `sideToMove` to play;
    // or are kept when they already end on it with that side to play, as
    // those of a saved game just loaded do.
    void StartDrawCounts(std::uint8_t sideToMove);
    void KeepOrStartDrawCounts(std::uint8_t sideToMove);

    // How the board stands on the screen, its pieces drawn from this match.
    display::BoardView View(display::LastMoveMark* lastMove) const {
        return {Settings.ComputerStarts, Settings.ComputerAtBottom, Settings.NumbersInverted,
                &Board, lastMove};
    }
};

// Whether draw counts end on this position with this side to play.
inline bool DrawsEndOn(const rules::DrawState& draws, const rules::Board& board,
                       std::uint8_t sideToMove) {
    return draws.seenCount > 0 &&
           draws.seen[draws.seenCount - 1] == rules::SeenPosition{board, sideToMove};
}

}  // namespace game
