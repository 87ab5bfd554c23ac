// One run of the game at the screen: the match being played, the engines that
// think for the computer and for F1's hint, the options of the command line,
// and what the screens keep of the person's input between their steps.
// Every screen of the game takes it; nothing of it is global.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "display/layout.h"
#include "engine/engine.h"
#include "engine/search.h"
#include "game/match.h"
#include "rules/moves.h"

namespace game {

// The choices a new game's set-up starts from: those the last game came to,
// the seed's defaults at first.
struct SetupChoices {
    int level = 2;
    bool computerStarts = true;
    bool gameMode = true;
    bool numbersInverted = true;
    bool computerAtBottom = false;
    bool operator==(const SetupChoices&) const = default;
};

// Chosen at start-up, kept from game to game.
struct Options {
    // Whether a game ends drawn by the draw rules; off, only a side without a
    // move ends it (--no-draw-rules).
    bool DrawRules = true;
    // Whether finished games go to the games file (off with --no-history).
    bool AppendFinishedGames = false;
    // Where the set-up's choices are kept across runs; empty: nowhere.
    std::string ChoicesFile;
};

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
    bool SquareEntered = false;
    // Flags of the person's turn.
    bool TakeBackDone = false;
    int RecordHalf = 0;
    // Who started and the move number as the turn began: F2 pressed back
    // to that side gives the number back.
    bool StartsAtTurn = false;
    std::uint8_t MoveNumberAtTurn = 0;
    // The square a click chose while its button has stayed down since; 0 once
    // the button is seen released.
    std::uint8_t HeldSquare = 0;
    // The person's legal moves in this turn, in the order of the generation.
    std::vector<rules::Move> Moves;
    // The review took the game up again at the person's move: its move
    // number is the one to play, whichever turn the game had ended in.
    bool TakenUp = false;
};
constexpr std::uint8_t RestartEntry = 255;

enum class HintShown : std::uint8_t { Nothing, Solution, Move, Notice };
struct HintState {
    // What the last F1, or a notice, put on the message line; the next
    // input, F1 or any other, finds it there and takes it away.
    HintShown Shown = HintShown::Nothing;
    // The exercise's solution has been shown once in this game.
    bool SolutionGiven = false;
    // A notice for the message line (a game saved, why a file was refused)
    // that the next wait for input shows; and the time of day the one shown
    // went up, so that it goes after a moment.
    std::string Notice;
    std::int32_t NoticeSince = 0;
};

// The last key or click: a plain key's character, an extended key's second
// code, or ClickCode after a click on a square.
constexpr std::uint8_t ClickCode = 10;

struct Session {
    Match match;
    // The computer's search, and F1's, which takes the game's settings afresh
    // at each hint so that the game's own are left as its search left them.
    engine::Engine engine;
    engine::Engine hintEngine;
    Options options;
    TurnState Turn;
    HintState Hint;
    // The computer's last move, kept framed on the board.
    display::LastMoveMark LastMove;
    // The positions count the last search showed, -1 for none yet.
    std::int32_t PositionsShown = -1;
    std::uint8_t KeyCode = 0;
    // What watches the computer's search in place of the thinking display,
    // when a tool or a test puts its own.
    engine::SearchObserver* ComputerObserver = nullptr;
    // What the next game's set-up starts from.
    SetupChoices Choices;

    // How the board stands on the screen in this game.
    display::BoardView View() { return match.View(&LastMove); }
};

}  // namespace game
