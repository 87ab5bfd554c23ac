// The game history: begun with each game, load and exchange of the players,
// followed by every half-move and take-back, written when the game ends.
#include "game/history.h"

#include "game/state.h"
#include "platform/backend.h"
#include "rules/stack.h"
#include "savedgames/pdn_files.h"

namespace game {

HistoryOptions HistoryFile;

namespace {

// Whether ending now would cut short moves played here: the page asks
// before it is left.
void ReportProgress() {
    const GameHistory& h = Game.History;
    platform::SetGameInProgress(h.active && !h.finished &&
                                static_cast<int>(h.moves.size()) > h.loadedMoves);
}

}  // namespace

void BeginHistory(std::uint8_t sideToMove) {
    GameHistory& h = Game.History;
    h = GameHistory{};
    h.active = true;
    h.computerIsWhite = Settings.ComputerStarts != 0;
    h.start = rules::Stack.BoardStack[0];
    h.current = h.start;
    h.startSide = sideToMove;
    ReportProgress();
}

void KeepOrBeginHistory(std::uint8_t sideToMove) {
    const GameHistory& h = Game.History;
    if (h.active && h.current == rules::Stack.BoardStack[0]) {
        ReportProgress();  // a game just loaded
        return;
    }
    BeginHistory(sideToMove);
}

std::uint8_t HistorySideToMove() { return Game.History.SideToMove(); }

void AddToHistory(const rules::Board& before, std::uint8_t side, const rules::MoveRecord& move,
                  int captureSlots) {
    GameHistory& h = Game.History;
    // A position the history does not lead to (a test's, or one set up in a
    // way the history was not told of): it begins there.
    if (!h.active || h.finished || h.current != before || h.SideToMove() != side) {
        const rules::Board after = rules::Stack.BoardStack[0];
        rules::Stack.BoardStack[0] = before;
        BeginHistory(side);
        rules::Stack.BoardStack[0] = after;
    }
    h.moves.push_back({before, side, static_cast<std::uint8_t>(captureSlots), move});
    h.current = rules::Stack.BoardStack[0];
    ReportProgress();
}

void FollowTakeBack() {
    GameHistory& h = Game.History;
    const rules::Board& board = rules::Stack.BoardStack[0];
    if (h.current == board) return;
    for (std::size_t i = h.moves.size(); i-- > 0;) {
        if (h.moves[i].side == rules::HumanSide && h.moves[i].before == board) {
            h.moves.resize(i);
            h.current = board;
            h.loadedMoves = std::min(h.loadedMoves, static_cast<int>(i));
            ReportProgress();
            return;
        }
    }
    BeginHistory(rules::HumanSide);
}

void FinishGame(Outcome outcome) {
    GameHistory& h = Game.History;
    if (h.finished) return;
    if (outcome == Outcome::Unfinished &&
        (!h.active || static_cast<int>(h.moves.size()) <= h.loadedMoves))
        return;
    h.finished = true;
    ReportProgress();
    if (!HistoryFile.AppendFinishedGames) return;
    // The federation's scores, White's first.
    const bool personIsWhite = !h.computerIsWhite;
    const char* result = "*";
    if (outcome == Outcome::Draw) result = "1-1";
    else if (outcome == Outcome::PersonWon) result = personIsWhite ? "2-0" : "0-2";
    else if (outcome == Outcome::ComputerWon) result = personIsWhite ? "0-2" : "2-0";
    savedgames::AppendFinishedGame(result);
}

}  // namespace game
