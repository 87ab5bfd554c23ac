// Games in the standard notation on disk: a game's history written beside
// its saved game or appended to the games file, and PDN files read back and
// their games played through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/board.h"
#include "rules/draws.h"
#include "savedgames/history.h"
#include "savedgames/notation.h"

namespace savedgames {

constexpr std::string_view PdnExtension = ".pdn";
// Every game played is appended here, in the game's folder.
constexpr std::string_view GamesFileName = "parties.pdn";

// "parties" in any case: F8 may not write over the games file. (The names
// of the games files set aside, "parties-N", are longer than F8 keeps.)
bool IsGamesFileName(std::string_view name);
// Whether F8 under this name would write over a file: NAME.orv or NAME.pdn
// is there.
bool SavedGameExists(const std::string& name);
bool IsPdnFileName(std::string_view fileName);

// ---------------------------------------------------------------------------
// Writing.

// A game as PDN: the history when it leads to `board`, else `board` alone with
// the starting side to move (the computer when computerStarts). `level` goes
// into the Event tag; `result` is one of "2-0", "0-2", "1-1" or "*".
PdnGame GameAsPdn(const GameHistory& history, const rules::Board& board, bool computerStarts,
                  int level, std::string_view result);
// F8: NAME.orv and NAME.pdn with these texts, both or neither.
bool WriteSavedGame(const std::string& name, std::string_view savedGameText,
                    std::string_view pdnText, std::string* error = nullptr);
// The text of a game at the end of the games file. Before the file would
// be one that F7 refuses (1 MiB, 2000 games), it is kept whole as
// parties-N.pdn, N one more than the highest there, and begun anew.
bool AppendToGamesFile(std::string_view text, std::string* error = nullptr);

// ---------------------------------------------------------------------------
// Reading.

// A PDN game played through by the rules, ready to be put into the game:
// the position after its last move with the side to move as the person's.
struct CheckedGame {
    rules::Board board{};
    bool computerIsWhite = false;
    int moveNumber = 1;                  // of the person's coming move
    std::vector<rules::Board> takeBack;  // the person's positions, the last first
    GameHistory history;
    // The draw counts of the game's last position and of each take-back one.
    rules::DrawState draws{};
    std::vector<rules::DrawState> takeBackDraws;
};
// On a refusal `refusedMove` gets the index of the move that is not legal
// (0 for the game's first), or -1 when its start position is refused.
bool CheckPdnGame(const PdnGame& game, CheckedGame& checked, std::string* error = nullptr,
                  int* refusedMove = nullptr);
// The game going on from the history's last position, the person to move
// there: the take-back positions and every draw count follow the history from
// its start, as a PDN game of those moves would give them.
CheckedGame GameFromHistory(const GameHistory& history);

// The chooser's line for game `number` of a file: "3. White - Black, Event, Date".
std::string GameEntry(int number, const PdnGame& game);

// Every game of a .pdn file, or why not; the line where an invalid one
// goes wrong in `faultLine`.
enum class PdnStatus { Loaded, CannotOpen, TooLong, Invalid };
PdnStatus ReadPdnFile(const std::string& fileName, std::vector<PdnGame>& games,
                      int* faultLine = nullptr);

}  // namespace savedgames
