// Games in the standard notation on disk: the game being played written
// beside its saved game and appended to the games file at its end, and PDN
// games chosen with F7 (or as exercises with F3) and played through.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/state.h"
#include "rules/board.h"
#include "rules/draws.h"
#include "savedgames/notation.h"

namespace savedgames {

constexpr std::string_view PdnExtension = ".pdn";
// Every game played is appended here, in the game's folder.
constexpr std::string_view GamesFileName = "parties.pdn";
constexpr std::string_view TooLongMessage = " Fichier trop long";

// "parties" in any case: F8 may not write over the games file.
bool IsGamesFileName(std::string_view name);
bool IsPdnFileName(std::string_view fileName);

// ---------------------------------------------------------------------------
// Writing.

// The game as PDN: the history when it leads to Board 0, else Board 0 alone
// with the side to move the game gives it. `result` is one of "2-0", "0-2",
// "1-1" or "*".
PdnGame CurrentGame(std::string_view result);
// F8: NAME.orv and NAME.pdn, both or neither.
bool WriteSavedGame(const std::string& name, std::string* error = nullptr);
// The text of a game at the end of the games file. Before the file would
// be one that F7 refuses (1 MiB, 2000 games), it is kept whole as
// parties-N.pdn, N one more than the highest there, and begun anew.
bool AppendToGamesFile(std::string_view text, std::string* error = nullptr);
// The game with this result at the end of the games file; a message when
// it cannot be written.
void AppendFinishedGame(std::string_view result);

// ---------------------------------------------------------------------------
// Reading.

// A PDN game played through by the rules, ready to be put into the game:
// the position after its last move with the side to move as the person's.
struct CheckedGame {
    rules::Board board{};
    bool computerIsWhite = false;
    int moveNumber = 1;                  // of the person's coming move
    std::vector<rules::Board> takeBack;  // the person's positions, the last first
    game::GameHistory history;
    // The draw counts of the game's last position and of each take-back one.
    rules::DrawState draws{};
    std::vector<rules::DrawState> takeBackDraws;
};
bool CheckPdnGame(const PdnGame& game, CheckedGame& checked, std::string* error = nullptr);
// Puts a checked game into the game state: the person moves next, at the
// bottom, White being the side that started.
void ApplyPdnGame(const CheckedGame& checked);

// The chooser's line for game `number` of a file: "3. White - Black, Event, Date".
std::string GameEntry(int number, const PdnGame& game);

// Adds to the chooser the .pdn files of the folder that have no saved game
// (or exercise) of the same name listed.
void AddPdnFiles();
// F7 or F3 chose a .pdn file: its game (chosen in a list when it holds
// several) is checked and loaded; a message when it cannot be. Returns
// whether the game state was changed.
bool ReadPdnFile(const std::string& fileName);

}  // namespace savedgames
