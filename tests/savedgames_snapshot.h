// Everything a saved-game file can change, taken at once, so that a test (or
// the fuzz target) can tell whether loading touched the game.
#pragma once

#include <array>
#include <string>

#include "engine/settings.h"
#include "game/state.h"
#include "rules/board.h"
#include "savedgames/savedgames.h"

struct GameSnapshot {
    rules::Board board0;
    std::array<std::uint8_t, 8> numbers;
    std::array<std::uint8_t, 12> flags;
    std::array<rules::Board, game::TakeBackEntries> takeBack;
    std::array<std::string, savedgames::ExerciseLines + 1> text;

    static GameSnapshot Take() {
        return {rules::BoardStack[0],
                {engine::SearchDepth, engine::CaptureHorizon, engine::WideThreshold,
                 engine::LevelPlyAllowance, engine::MaterialMargin, game::MoveNumber,
                 game::TakeBackCount, engine::StartDepth},
                {game::ShowThinking, game::ReservedFlag, game::SetupDone, game::GameMode,
                 game::ComputerStarts, game::GameLoaded, game::RandomFirstMove,
                 game::ComputerAtBottom, game::NumbersInverted, game::HumanPasses,
                 game::PositionPrepared, game::ExerciseChosen},
                game::TakeBackBoards,
                savedgames::ExerciseText};
    }
    bool operator==(const GameSnapshot&) const = default;
};

// A game in a recognisable state that no file below holds.
inline void SetDistinctiveGame() {
    game::ResetGameSettings();
    engine::ResetSearchSettings();
    rules::SetOpeningPosition(rules::BoardStack[0]);
    rules::BoardStack[0][25] = rules::HumanKing;
    engine::SearchDepth = 5;
    engine::StartDepth = 5;
    engine::CaptureHorizon = 17;
    game::MoveNumber = 9;
    game::TakeBackCount = 2;
    game::TakeBackBoards.fill(rules::Board{});
    rules::SetOpeningPosition(game::TakeBackBoards[0]);
    rules::SetOpeningPosition(game::TakeBackBoards[1]);
    game::TakeBackBoards[1][30] = rules::ComputerMan;
    game::TakeBackBoards[20] = game::TakeBackBoards[1];
    game::ShowThinking = 1;
    savedgames::ExerciseText.fill("avant");
}
