// A look back at the game: its positions one half-move at a time, each with
// the engine's view on request, and the game taken up again from any of the
// person's positions. The screen of the review (F11 in the person's turn, at
// a game's end, after F7 has loaded a PDN game) and the values it walks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/session.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/position.h"
#include "savedgames/history.h"
#include "savedgames/notation.h"

namespace game {

// The positions of a game's history: position 0 is its start, position k the
// one after its k-th half-move, the last the one after its last. Half-moves
// are numbered from 0 and written as PDN writes them, numbered as there
// (White is the side that started the game). Squares are internal.
class GameReview {
  public:
    explicit GameReview(savedgames::GameHistory history);

    int HalfMoves() const { return static_cast<int>(history_.moves.size()); }
    const savedgames::GameHistory& History() const { return history_; }
    savedgames::SquareMapping Mapping() const { return {history_.computerIsWhite}; }

    const rules::Board& BoardAt(int k) const;
    // rules::HumanSide or rules::ComputerSide.
    std::uint8_t SideToMoveAt(int k) const;
    rules::Position PositionAt(int k) const { return {BoardAt(k), rules::SideOf(SideToMoveAt(k))}; }
    // The number of the move that position k's side to move plays.
    int MoveNumberAt(int k) const;
    bool WhiteToMoveAt(int k) const;

    const rules::Move& MoveOf(int i) const {
        return history_.moves[static_cast<std::size_t>(i)].move;
    }
    // "32-28", "19x28", or the whole path where the short form fits two moves.
    const std::string& MoveText(int i) const { return texts_[static_cast<std::size_t>(i)]; }
    // "12. 32-28" or "12... 19-23".
    std::string NumberedMoveText(int i) const;
    // The PDN of a legal move of position k.
    std::string TextAt(int k, const rules::Move& move) const;

    // The history as far as position k: the half-moves after it are gone,
    // and those before it count as the loaded game's.
    savedgames::GameHistory CutAt(int k) const;

  private:
    savedgames::GameHistory history_;
    std::vector<std::string> texts_;
};

// The match's history when it leads to the game position, else the game
// position alone with the person to move.
savedgames::GameHistory ReviewedHistory(const Match& match);

// A forced win, in hundredths of a man as the engine's results score it; a
// forced loss is its opposite.
constexpr int WinHundredths = 5000;

// A search of position `ply` of a game (the move number follows from it).
using PositionSearch = std::function<engine::Result(const rules::Position& position, int ply)>;
// The search's result, its score that of the position after a single legal
// move when the engine played that one unsearched (its score then is only
// the material as it stands), and so on along a line of single moves. The
// best moves are those of the position itself.
engine::Result SearchPastForcedMoves(const PositionSearch& search, const rules::Position& position,
                                     int ply);

// Hundredths of a man as men with one decimal: "1.0", "-0.5", with a "+"
// before a gain when `plus`.
std::string MenText(int hundredths, bool plus);

enum class ReviewEnd {
    Back,     // Esc: the game and its screen as they were
    TakenUp,  // F6: the game goes on from the position shown, the person to move
};

// The review of the match's game on the screen, from its last position:
// Left, Up or PgUp one half-move back, Right, Down or PgDn one forward, Home
// to the start, End to the last, a click on a move of the side panel to the
// position after it; Enter the engine's best move there and its score on the
// message line, from the game's settings (any key stops its search); Esc
// back to the game; F6, where the person is to move, the game cut there.
// The person's clock stands still meanwhile.
ReviewEnd RunReview(Session& session);

// The match goes on from position k of the review, the person to move there,
// as after a PDN game of the moves before it was loaded: its history cut
// there, the take-back positions and the draw counts followed from the
// start, the record begun again; the game's orientation and numbers kept.
void TakeUpGame(Session& session, const GameReview& review, int k);

}  // namespace game
