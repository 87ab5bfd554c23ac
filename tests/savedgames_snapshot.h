// Everything a saved-game file can change, taken at once, so that a test (or
// the fuzz target) can tell whether loading touched the game; and a file's
// text loaded into a session, or the session written as one, as F7 and F8 do.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/settings.h"
#include "game/saved_games.h"
#include "game/session.h"
#include "rules/board.h"
#include "savedgames/savedgames.h"

struct GameSnapshot {
    rules::Board board0;
    std::array<std::uint8_t, 8> numbers;
    std::array<std::uint8_t, 12> flags;
    std::array<rules::Board, game::TakeBackEntries> takeBack;
    std::array<std::string, savedgames::ExerciseLines + 1> text;
    rules::DrawState draws;
    std::array<rules::DrawState, game::TakeBackEntries> takeBackDraws;

    static GameSnapshot Take(game::Session& session) {
        const game::Match& m = session.match;
        const engine::SearchSettings& e = session.engine.Settings();
        return {
            m.Board,
            {e.SearchDepth, e.CaptureHorizon, e.WideThreshold, e.LevelPlyAllowance,
             e.MaterialMargin, m.MoveNumber, m.TakeBackCount, e.StartDepth},
            {m.Settings.ShowThinking, m.Settings.ReservedFlag, m.Settings.SetupDone,
             m.Settings.GameMode, m.Settings.ComputerStarts, m.Settings.GameLoaded,
             m.Settings.RandomFirstMove, m.Settings.ComputerAtBottom, m.Settings.NumbersInverted,
             m.HumanPasses, m.Settings.PositionPrepared, m.Settings.ExerciseChosen},
            m.TakeBackBoards,
            m.ExerciseText,
            m.Draws,
            m.TakeBackDraws};
    }
    bool operator==(const GameSnapshot&) const = default;
};

// A game in a recognisable state that no file below holds.
inline void SetDistinctiveGame(game::Session& session) {
    game::Match& m = session.match;
    engine::SearchSettings& e = session.engine.Settings();
    m = game::Match{};
    e = engine::SearchSettings{};
    rules::SetOpeningPosition(m.Board);
    m.Board[25] = rules::HumanKing;
    e.SearchDepth = 5;
    e.StartDepth = 5;
    e.CaptureHorizon = 17;
    m.MoveNumber = 9;
    m.TakeBackCount = 2;
    m.TakeBackBoards.fill(rules::Board{});
    rules::SetOpeningPosition(m.TakeBackBoards[0]);
    rules::SetOpeningPosition(m.TakeBackBoards[1]);
    m.TakeBackBoards[1][30] = rules::ComputerMan;
    m.TakeBackBoards[20] = m.TakeBackBoards[1];
    m.Settings.ShowThinking = 1;
    m.ExerciseText.fill("avant");
    // Counts of a few king moves, none of which a file below holds.
    m.Draws = rules::StartingDrawState(m.Board, rules::HumanSide);
    m.Draws.kingMoves = 3;
    m.TakeBackDraws.fill(rules::DrawState{});
    m.TakeBackDraws[1] = m.Draws;
}

// A file read as the game reads one goes into the session only when it passed
// its checks.
inline savedgames::ReadStatus ApplyIfLoaded(game::Session& session, savedgames::ReadStatus status,
                                            const savedgames::GameFile& file,
                                            savedgames::Marker* marker) {
    if (status != savedgames::ReadStatus::Loaded) return status;
    game::ApplyGameFile(session, file);
    if (marker) *marker = file.marker;
    return status;
}
inline savedgames::ReadStatus LoadGameText(game::Session& session, std::string_view text,
                                           savedgames::Marker* marker = nullptr) {
    savedgames::GameFile file;
    return ApplyIfLoaded(session, savedgames::ParseGameFile(text, file), file, marker);
}
// From a file of the current folder.
inline savedgames::ReadStatus LoadGameFile(game::Session& session, const std::string& path,
                                           savedgames::Marker* marker = nullptr) {
    savedgames::GameFile file;
    return ApplyIfLoaded(session, savedgames::ReadGameFile(path, file), file, marker);
}

// The session in the saved-game layout, as F8 writes it.
inline std::string SavedGameText(game::Session& session) {
    return savedgames::GameFileText(game::SavedGameOf(session));
}
