// The person's side in a headless VGA screen: a frozen clock, scripted keys
// and clicks, positions set square by square, cycles of play run as the main
// loop runs them, and a scripted person that plays a chosen legal move.
#pragma once

#include "tests/headless_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/layout.h"
#include "game/computer_turn.h"
#include "game/draws.h"
#include "game/human_turn.h"
#include "game/main_loop.h"
#include "display/display.h"
#include "engine/settings.h"
#include "game/move_entry.h"
#include "game/setup.h"
#include "game/state.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/stack.h"

namespace humantest {

namespace keys = platform::keys;
using rules::Square;

inline void ResetRecord() {
    for (auto& move : game::Game.GameRecord)
        for (auto& half : move) half.fill(0);
}

class HumanTest : public HeadlessScreenTest {
  protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        game::Settings = game::GameSettings{};
        engine::Settings = engine::SearchSettings{};
        game::Turn.TakeBackDone = 0;
        game::Game.HumanPasses = 0;
        game::Game.GameOver = 0;
        game::Game.MoveNumber = 1;
        game::Game.CursorSquare = 33;
        game::Turn.EntryIndex = 0;
        game::Game.HumanTimeBefore = game::Game.HumanClock = 0;
        ResetRecord();
        for (auto& board : game::Game.TakeBackBoards) board = rules::Board{};
        game::Game.TakeBackCount = 0;
        game::Game.Draws = rules::DrawState{};
        game::Game.TakeBackDraws.fill(rules::DrawState{});
        game::Game.GameDrawn = 0;
        for (auto& b : rules::Stack.BoardStack) rules::ClearBoard(b);
        platform::ClearTextLog();
    }

    // Board 0 holds exactly these pieces.
    static void SetPosition(std::initializer_list<std::pair<int, char>> pieces) {
        rules::ClearBoard(rules::Stack.BoardStack[0]);
        for (auto [square, piece] : pieces) rules::Stack.BoardStack[0][square] = piece;
    }

    // The person's captures of Board 0 at ply 0, as the main loop leaves them.
    static void GeneratePersonCaptures() {
        rules::Stack.PlyMoveLists[0] = rules::MoveList{};
        rules::Stack.Ply = 0;
        rules::GenerateHumanCaptures();
    }

    // A point inside internal square s as the board is drawn now.
    std::pair<int, int> PointOf(Square s) const {
        int row = rules::RowOfSquare[s], column = rules::ColumnOfSquare[s];
        if (game::Settings.ComputerAtBottom) {
            row = 9 - row;
            column = 9 - column;
        }
        return {column * W + W / 2, row * H + H / 2};
    }
    void Click(Square s, bool release = true) const {
        const auto [x, y] = PointOf(s);
        platform::headless::PushClick(x, y, 1, release);
    }

    // The person types the number shown for internal square s, then Enter.
    static void TypeSquare(Square s) {
        platform::headless::PushText(std::to_string(game::ShownNumber(s)));
        platform::headless::PushKey(keys::Enter);
    }

    // Runs the person's turn; false when the script ran out inside it.
    static bool RunHumanTurn() {
        try {
            game::PlayHumanTurn();
        } catch (const platform::ScriptEnded&) {
            return false;
        }
        return true;
    }
};

// The legal moves of the person at ply 0, as the turn completes them: the
// captures, or else the quiet moves.
inline std::vector<rules::MoveRecord> PersonMoves(int& slots) {
    std::vector<rules::MoveRecord> moves;
    if (rules::Stack.CaptureSlots[0] != 0) {
        slots = rules::Stack.CaptureSlots[0];
        for (int r = 1; r <= rules::Stack.MoveCount; ++r)
            moves.push_back(rules::Stack.PlyMoveLists[0][r]);
        return moves;
    }
    const int saved = rules::Stack.MoveCount;
    rules::Stack.MoveCount = 0;
    rules::GenerateQuietMovesHuman();
    for (int i = 1; i <= rules::Stack.MoveCount; ++i) {
        rules::MoveRecord r{};
        r[0] = rules::Stack.QuietOrigins[i];
        r[2] = rules::Stack.QuietTargets[i];
        moves.push_back(r);
    }
    rules::Stack.MoveCount = saved;
    slots = 1;
    return moves;
}

// The squares the person must type to enter `move` among `moves`: the
// origin, then each square the legal moves leave open, the rest being
// filled in by the entry.
inline std::vector<Square> SquaresToType(const std::vector<rules::MoveRecord>& moves,
                                         const rules::MoveRecord& move, int slots) {
    const int landings = (slots + 1) / 2;
    std::vector<Square> typed{move[0]};
    int k = 0;
    while (k < landings) {
        // Which moves hold the square just entered at its place of the path.
        std::vector<const rules::MoveRecord*> fit;
        for (const auto& r : moves)
            if (r[2 * k] == move[2 * k]) fit.push_back(&r);
        while (k < landings && std::all_of(fit.begin(), fit.end(), [&](const rules::MoveRecord* r) {
                   return (*r)[2 * k + 2] == (*fit[0])[2 * k + 2];
               }))
            ++k;
        if (k < landings) {
            ++k;
            typed.push_back(move[2 * k]);
        }
    }
    return typed;
}

// Pushes the keys of the person's first legal move; returns false when the
// person has none.
inline bool PushFirstLegalMove(rules::MoveRecord* played = nullptr) {
    int slots = 0;
    const auto moves = PersonMoves(slots);
    if (moves.empty()) return false;
    for (Square s : SquaresToType(moves, moves[0], slots)) {
        platform::headless::PushText(std::to_string(game::ShownNumber(s)));
        platform::headless::PushKey(keys::Enter);
    }
    if (played) *played = moves[0];
    return true;
}

// A new game as the main loop starts it, without the screen: the set-up
// from the keys pushed so far, then the per-game resets.
inline void NewGameFromPushedKeys() {
    game::Game.Draws = rules::DrawState{};
    game::StartNewGame();
    platform::headless::Reset();
    game::Game.ComputerMovesThisCycle = game::Settings.ComputerStarts;
    game::KeepOrStartDrawCounts(game::Settings.ComputerStarts ? rules::ComputerSide
                                                              : rules::HumanSide);
    game::Game.TakeBackDraws.fill(rules::DrawState{});
    game::Game.GameDrawn = 0;
    game::Game.EmptyMoveList = rules::MoveList{};
    ResetRecord();
    game::Game.GameOver = 0;
    game::Game.MoveNumber = 0;
    game::Game.CursorSquare = 33;
    engine::Settings.MaxQuietLevels = 19;
    engine::Settings.WideThresholdSaved = engine::Settings.WideThreshold;
    for (auto& board : game::Game.TakeBackBoards) board = rules::Board{};
    game::Game.TakeBackCount = 0;
    game::Game.HumanTimeBefore = game::Game.ComputerTimeBefore = game::Game.ComputerClock =
        game::Game.HumanClock = 0;
    game::Turn.TakeBackDone = 0;
}

// The same from these setup keys and Enter.
inline void NewGame(std::string_view setupKeys) {
    platform::headless::PushText(setupKeys);
    platform::headless::PushKey(keys::Enter);
    NewGameFromPushedKeys();
}

// One cycle of the main loop; `person` pushes the person's input once the
// person's moves are known. Returns false when the script ran out.
template <typename Person>
bool RunCycle(Person person) {
    for (int p = 0; p <= 20; ++p) rules::Stack.PlyMoveLists[p] = game::Game.EmptyMoveList;
    rules::Stack.Ply = 0;
    if (game::Settings.ComputerStarts) ++game::Game.MoveNumber;
    rules::GenerateMoves(rules::ComputerSide);
    game::Game.HumanPasses = 0;
    // The key that dismisses " VOUS AVEZ GAGNE !".
    if (game::Game.ComputerMovesThisCycle && rules::Stack.MoveCount == 0)
        platform::headless::PushKey(' ');
    // A draw waits for a key after the computer's move: a script without one
    // runs out there.
    if (game::Game.ComputerMovesThisCycle) {
        try {
            game::PlayComputerTurn();
        } catch (const platform::ScriptEnded&) {
            return false;
        }
    }
    if (game::Game.GameDrawn) return true;
    game::Game.ComputerMovesThisCycle = 1;
    rules::Stack.Ply = 0;
    rules::GenerateHumanCaptures();
    if (!game::Settings.ComputerStarts) ++game::Game.MoveNumber;
    person();
    try {
        game::PlayHumanTurn();
    } catch (const platform::ScriptEnded&) {
        return false;
    }
    // Whatever the turn did not need is not carried to the next one.
    platform::headless::Reset();
    return true;
}

}  // namespace humantest
