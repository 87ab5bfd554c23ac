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
#include "display/display.h"
#include "engine/settings.h"
#include "game/computer_turn.h"
#include "game/draws.h"
#include "game/human_turn.h"
#include "game/main_loop.h"
#include "game/move_entry.h"
#include "game/session.h"
#include "game/setup.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/position.h"

namespace humantest {

namespace keys = platform::keys;
using rules::Square;

inline void ResetRecord(game::Match& match) {
    for (auto& move : match.GameRecord)
        for (auto& half : move) half.fill(0);
}

class HumanTest : public HeadlessScreenTest {
  protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        match.MoveNumber = 1;
        platform::ClearTextLog();
    }

    // The game position holds exactly these pieces.
    void SetPosition(std::initializer_list<std::pair<int, char>> pieces) {
        rules::ClearBoard(match.Board);
        for (auto [square, piece] : pieces) match.Board[square] = piece;
    }

    // A point inside internal square s as the board is drawn now.
    std::pair<int, int> PointOf(Square s) const {
        int row = rules::RowOfSquare[s], column = rules::ColumnOfSquare[s];
        if (match.Settings.ComputerAtBottom) {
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
    void TypeSquare(Square s) const {
        platform::headless::PushText(std::to_string(match.ShownNumber(s)));
        platform::headless::PushKey(keys::Enter);
    }

    // Runs the person's turn; false when the script ran out inside it.
    bool RunHumanTurn() {
        try {
            game::PlayHumanTurn(*session);
        } catch (const platform::ScriptEnded&) {
            return false;
        }
        return true;
    }
};

// The legal moves of the person on the game position, as the turn lists them.
inline std::vector<rules::Move> PersonMoves(const game::Match& match) {
    return rules::LegalMoves(match.PersonToMove());
}

// The squares the person must type to enter `move` among `moves`: the
// origin, then each square the legal moves leave open, the rest being
// filled in by the entry.
inline std::vector<Square> SquaresToType(const std::vector<rules::Move>& moves,
                                         const rules::Move& move) {
    const int landings = (move.length + 1) / 2;
    std::vector<Square> typed{move.path[0]};
    int k = 0;
    while (k < landings) {
        // Which moves hold the square just entered at its place of the path.
        std::vector<const rules::Move*> fit;
        for (const auto& r : moves)
            if (r.path[2 * k] == move.path[2 * k]) fit.push_back(&r);
        while (k < landings && std::all_of(fit.begin(), fit.end(), [&](const rules::Move* r) {
                   return r->path[2 * k + 2] == fit[0]->path[2 * k + 2];
               }))
            ++k;
        if (k < landings) {
            ++k;
            typed.push_back(move.path[2 * k]);
        }
    }
    return typed;
}

// Pushes the keys of the person's first legal move; returns false when the
// person has none.
inline bool PushFirstLegalMove(const game::Match& match, rules::Move* played = nullptr) {
    const auto moves = PersonMoves(match);
    if (moves.empty()) return false;
    for (Square s : SquaresToType(moves, moves[0])) {
        platform::headless::PushText(std::to_string(match.ShownNumber(s)));
        platform::headless::PushKey(keys::Enter);
    }
    if (played) *played = moves[0];
    return true;
}

// The thinking display of the computer's turn, with each iteration of the
// search taking three seconds of the headless clock: the level's time budget
// ends the search as it would at play.
class ThreeSecondIterations : public game::ThinkingDisplay {
  public:
    explicit ThreeSecondIterations(game::Session& session)
        : ThinkingDisplay(session), session_(session) {}
    void IterationEnds(const engine::IterationReport& report) override {
        ThinkingDisplay::IterationEnds(report);
        platform::headless::AdvanceClock(3000);
        session_.engine.Classic().ReadClock();
    }

  private:
    game::Session& session_;
};

// A new game as the main loop starts it, without the screen: the set-up
// from the keys pushed so far, then the per-game resets.
inline void NewGameFromPushedKeys(game::Session& session) {
    game::StartNewGame(session);
    platform::headless::Reset();
    game::BeginPlay(session);
    session.Turn.TakeBackDone = 0;
}

// The same from these setup keys and Enter.
inline void NewGame(game::Session& session, std::string_view setupKeys) {
    platform::headless::PushText(setupKeys);
    platform::headless::PushKey(keys::Enter);
    NewGameFromPushedKeys(session);
}

// One cycle of the main loop; `person` pushes the person's input once the
// person's moves are known. Returns false when the script ran out.
template <typename Person>
bool RunCycle(game::Session& session, Person person) {
    game::Match& match = session.match;
    if (match.Settings.ComputerStarts) ++match.MoveNumber;
    match.HumanPasses = 0;
    // The key that dismisses " VOUS AVEZ GAGNE !".
    if (match.ComputerMovesThisCycle && rules::LegalMoves(match.ComputerToMove()).empty())
        platform::headless::PushKey(' ');
    // A draw waits for a key after the computer's move: a script without one
    // runs out there.
    if (match.ComputerMovesThisCycle) {
        try {
            game::PlayComputerTurn(session);
        } catch (const platform::ScriptEnded&) {
            return false;
        }
    }
    if (match.GameDrawn) return true;
    match.ComputerMovesThisCycle = 1;
    if (!match.Settings.ComputerStarts) ++match.MoveNumber;
    person();
    try {
        game::PlayHumanTurn(session);
    } catch (const platform::ScriptEnded&) {
        return false;
    }
    // Whatever the turn did not need is not carried to the next one.
    platform::headless::Reset();
    return true;
}

}  // namespace humantest
