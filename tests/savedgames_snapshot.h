// Everything a saved-game file can change, taken at once, so that a test (or
// the fuzz target) can tell whether loading touched the game.
#pragma once

#include <array>
#include <string>

#include "engine/settings.h"
#include "game/state.h"
#include "rules/board.h"
#include "rules/stack.h"
#include "savedgames/savedgames.h"

struct GameSnapshot {
    rules::Board board0;
    std::array<std::uint8_t, 8> numbers;
    std::array<std::uint8_t, 12> flags;
    std::array<rules::Board, game::TakeBackEntries> takeBack;
    std::array<std::string, savedgames::ExerciseLines + 1> text;
    rules::DrawState draws;
    std::array<rules::DrawState, game::TakeBackEntries> takeBackDraws;

    static GameSnapshot Take() {
        return {rules::Stack.BoardStack[0],
                {engine::Settings.SearchDepth, engine::Settings.CaptureHorizon,
                 engine::Settings.WideThreshold, engine::Settings.LevelPlyAllowance,
                 engine::Settings.MaterialMargin, game::Game.MoveNumber, game::Game.TakeBackCount,
                 engine::Settings.StartDepth},
                {game::Settings.ShowThinking, game::Settings.ReservedFlag, game::Settings.SetupDone,
                 game::Settings.GameMode, game::Settings.ComputerStarts, game::Settings.GameLoaded,
                 game::Settings.RandomFirstMove, game::Settings.ComputerAtBottom,
                 game::Settings.NumbersInverted, game::Game.HumanPasses,
                 game::Settings.PositionPrepared, game::Settings.ExerciseChosen},
                game::Game.TakeBackBoards,
                savedgames::Chooser.ExerciseText,
                game::Game.Draws,
                game::Game.TakeBackDraws};
    }
    bool operator==(const GameSnapshot&) const = default;
};

// A game in a recognisable state that no file below holds.
inline void SetDistinctiveGame() {
    game::Settings = game::GameSettings{};
    engine::Settings = engine::SearchSettings{};
    rules::SetOpeningPosition(rules::Stack.BoardStack[0]);
    rules::Stack.BoardStack[0][25] = rules::HumanKing;
    engine::Settings.SearchDepth = 5;
    engine::Settings.StartDepth = 5;
    engine::Settings.CaptureHorizon = 17;
    game::Game.MoveNumber = 9;
    game::Game.TakeBackCount = 2;
    game::Game.TakeBackBoards.fill(rules::Board{});
    rules::SetOpeningPosition(game::Game.TakeBackBoards[0]);
    rules::SetOpeningPosition(game::Game.TakeBackBoards[1]);
    game::Game.TakeBackBoards[1][30] = rules::ComputerMan;
    game::Game.TakeBackBoards[20] = game::Game.TakeBackBoards[1];
    game::Settings.ShowThinking = 1;
    savedgames::Chooser.ExerciseText.fill("avant");
    // Counts of a few king moves, none of which a file below holds.
    game::Game.Draws = rules::StartingDrawState(rules::Stack.BoardStack[0], rules::HumanSide);
    game::Game.Draws.kingMoves = 3;
    game::Game.TakeBackDraws.fill(rules::DrawState{});
    game::Game.TakeBackDraws[1] = game::Game.Draws;
}
