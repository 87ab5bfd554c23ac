// A PDN game played through by the rules, and a game's history, into what the
// game needs to go on from it. No screen, no files: the fuzz target calls it too.
#include <algorithm>

#include "savedgames/pdn_files.h"
#include "savedgames/savedgames.h"

namespace savedgames {

namespace {

// Returns false so that a caller can set the reason and refuse in one statement; a null `error`
// drops the reason.
bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

}  // namespace

// Plays the moves in order from the start position, matching each against the legal moves of the
// position reached so far, and builds a history that GameFromHistory turns into the result.
// `checked` is assigned only at the end, so a refused game leaves it as it was.
bool CheckPdnGame(const PdnGame& game, CheckedGame& checked, std::string* error, int* refusedMove) {
    FenPosition start;
    if (!GameStart(game, start, error)) {
        if (refusedMove) *refusedMove = -1;
        return false;
    }
    // The side to move after the last move is the person's.
    const bool whiteMovesLast = start.whiteToMove == (game.moves.size() % 2 == 0);
    // The person gets the colour to move at the end. With White starting, 3 moves leave Black to
    // move, so the computer is White; 4 moves, or none, leave White to move, so the computer is
    // Black.
    const bool computerIsWhite = !whiteMovesLast;
    const SquareMapping mapping{computerIsWhite};

    GameHistory h;
    h.active = true;
    h.computerIsWhite = computerIsWhite;
    h.start = BoardFromFen(start, computerIsWhite);
    h.startSide = SideToMove(start, computerIsWhite);
    h.firstMoveNumber = game.firstMoveNumber;

    rules::Board board = h.start;
    std::uint8_t side = h.startSide;
    for (std::size_t i = 0; i < game.moves.size(); ++i) {
        const rules::Position position{board, rules::SideOf(side)};
        const std::vector<rules::Move> list = rules::LegalMoves(position);
        std::string why;
        const int found = MatchMove(game.moves[i], list, mapping, &why);
        if (found < 0) {
            if (refusedMove) *refusedMove = static_cast<int>(i);
            // The text counts moves from 1, while `refusedMove` counts from 0.
            return Fail(error, "move " + std::to_string(i + 1) + " (" + PdnMoveText(game.moves[i]) +
                                   ") : " + why);
        }
        const rules::Move& move = list[static_cast<std::size_t>(found)];
        // Recorded before `board` and `side` advance: each entry holds the position its move was
        // played from, and GameFromHistory relies on that.
        h.moves.push_back({board, side, move});
        board = rules::Play(position, move).board;
        side = side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
    }
    h.current = board;
    h.loadedMoves = static_cast<int>(h.moves.size());
    h.pdnMoves = true;
    const auto named = [&game](std::string_view tag) {
        const std::string* value = game.Tag(tag);
        // An unknown name is kept empty, which makes GameAsPdn write its own name for that side.
        return value && *value != "?" ? *value : std::string();
    };
    h.whiteName = named("White");
    h.blackName = named("Black");
    const std::string* tag = game.Tag("Result");
    const std::string result = tag ? *tag : game.result;
    // The tag wins over the result that ends the moves, even when the tag is "*"; then no result
    // is kept.
    if (result == "2-0" || result == "0-2" || result == "1-1") h.loadedResult = result;
    checked = GameFromHistory(h);
    return true;
}

CheckedGame GameFromHistory(const GameHistory& history) {
    CheckedGame out;
    out.computerIsWhite = history.computerIsWhite;
    out.history = history;
    const GameHistory& h = out.history;
    out.board = h.current;
    // The draw counts follow the game from its start, as they would have in play.
    std::vector<rules::DrawState> counts{rules::StartingDrawState(h.start, h.startSide)};
    for (std::size_t i = 0; i < h.moves.size(); ++i) {
        // A move's resulting position is the next entry's `before`, or `current` for the last
        // move. Thus counts[i] belongs to the position before move i, and `counts` has one entry
        // more than there are moves.
        const rules::Board& after = i + 1 < h.moves.size() ? h.moves[i + 1].before : h.current;
        counts.push_back(counts.back());
        rules::RecordHalfMove(counts.back(), h.moves[i].before, after, h.moves[i].side);
    }
    out.draws = counts.back();
    // `takeBack` and `takeBackDraws` must stay parallel: both open with the current position and
    // then grow together in the loop below.
    out.takeBackDraws.push_back(out.draws);
    // White's half-moves open the numbered moves.
    const bool whiteStarts = (h.startSide == rules::ComputerSide) == h.computerIsWhite;
    // When Black starts, White's absent half-move is counted too. From move 1, three half-moves
    // with White starting give 1 + 3/2 = 2; one half-move with Black starting gives 1 + 2/2 = 2.
    const int halfMoves = static_cast<int>(h.moves.size()) + (whiteStarts ? 0 : 1);
    out.moveNumber = h.firstMoveNumber + halfMoves / 2;
    out.takeBack.push_back(h.current);
    // Goes from the newest move back, keeping the positions where the person was to move. The
    // current position counts towards the limit, so at most 19 earlier ones are added.
    for (std::size_t i = h.moves.size(); i-- > 0 && out.takeBack.size() < MaxTakeBackCount;) {
        if (h.moves[i].side != rules::HumanSide) continue;
        out.takeBack.push_back(h.moves[i].before);
        out.takeBackDraws.push_back(counts[i]);
    }
    return out;
}

}  // namespace savedgames
