// libFuzzer target for the FEN and PDN readers: any bytes, no crash; what is
// read writes back to text that reads the same; games play through or stop
// on a move with a reason; a game the loader takes is the one the rules play,
// with a history that leads to its last position.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "savedgames/history.h"
#include "savedgames/notation.h"
#include "savedgames/pdn_files.h"
#include "savedgames/savedgames.h"

namespace {

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_notation: %s\n", what);
        std::abort();
    }
}

void CheckFen(std::string_view text) {
    using namespace savedgames;
    FenPosition p = OpeningFen();
    const FenPosition before = p;
    std::string error;
    if (!ReadFen(text, p, &error)) {
        Check(p == before && !error.empty(),
              "a refused FEN changed the position or gave no reason");
        return;
    }
    FenPosition again;
    Check(ReadFen(WriteFen(p), again) && again == p, "a FEN does not read back the same");
    for (const bool computerIsWhite : {false, true}) {
        const rules::Board board = BoardFromFen(p, computerIsWhite);
        Check(FenFromBoard(board, computerIsWhite, SideToMove(p, computerIsWhite)) == p,
              "a FEN does not come back from its board");
    }
}

// The loader's view of a game: the person is the side to move at its end.
void CheckLoaded(const savedgames::PdnGame& game, bool played, const rules::Board boards[2]) {
    using namespace savedgames;
    CheckedGame checked;
    std::string why;
    const bool loaded = CheckPdnGame(game, checked, &why);
    Check(loaded == played, "the loader and the rules disagree on a game");
    if (!loaded) {
        Check(!why.empty(), "a refused game gave no reason");
        return;
    }
    Check(checked.board == boards[checked.computerIsWhite ? 1 : 0],
          "the loader's position differs");
    const GameHistory& h = checked.history;
    Check(h.moves.size() == game.moves.size() && h.current == checked.board &&
              h.SideToMove() == rules::HumanSide,
          "the history does not lead to the loaded position");
    Check(!checked.takeBack.empty() && checked.takeBack.size() <= MaxTakeBackCount &&
              checked.takeBack[0] == checked.board,
          "take-back stack");
    rules::Board board = h.start;
    for (const HistoryMove& m : h.moves) {
        Check(m.before == board, "the history's positions do not follow");
        const PdnMove text =
            MoveToPdn(m.move, LegalMoves(board, m.side), SquareMapping{checked.computerIsWhite});
        std::uint8_t side = m.side;
        Check(ReplayMoves(board, side, {text}, SquareMapping{checked.computerIsWhite}),
              "a history move does not play");
    }
    Check(board == checked.board, "the history's moves do not reach the loaded position");
}

void CheckPdn(std::string_view text) {
    using namespace savedgames;
    std::vector<PdnGame> games;
    std::string error;
    if (!ReadPdn(text, games, &error)) {
        Check(games.empty() && !error.empty(), "a refused file gave games or no reason");
        return;
    }
    Check(!games.empty() && games.size() <= MaxPdnGames, "game count");
    for (const PdnGame& game : games) {
        Check(game.moves.size() <= MaxPdnMoves, "move count");
        // What is written reads back with the same moves and result.
        std::vector<PdnGame> back;
        std::string why;
        Check(ReadPdn(WritePdnGame(game), back, &why), "a written game does not read back");
        Check(back.size() == 1 && back[0].moves == game.moves, "written moves differ");
        Check(game.result.empty() ? !back[0].result.empty() : back[0].result == game.result,
              "written result differs");
        // Either side as White: the same moves are legal or refused alike.
        rules::Board boards[2];
        std::uint8_t sides[2] = {0, 0};
        bool played[2];
        for (int white = 0; white < 2; ++white) {
            played[white] = ReplayGame(game, white == 1, boards[white], sides[white], &why);
            Check(played[white] || !why.empty(), "a refused game gave no reason");
        }
        Check(played[0] == played[1], "the game plays for one White and not the other");
        if (played[0]) {
            rules::Board check;
            Check(rules::BoardFromText(boards[0].Text(), check), "a replayed board is not a board");
            Check(
                FenFromBoard(boards[0], false, sides[0]) == FenFromBoard(boards[1], true, sides[1]),
                "the two Whites reach different positions");
        }
        CheckLoaded(game, played[0], boards);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (size <= 1200) CheckFen(text);
    CheckPdn(text);
    return 0;
}
