// The game and its files: a saved game or an exercise put into the match and
// the match written as one, PDN games loaded, the games file appended to at
// the end of a game, and the screens that choose, name and read them.
#pragma once

#include <string>
#include <string_view>

#include "game/session.h"
#include "savedgames/pdn_files.h"
#include "savedgames/savedgames.h"

namespace game {

// A checked file into the match and the engine's settings (and nothing
// drawn).
void ApplyGameFile(Session& session, const savedgames::GameFile& file);
// The match and the engine's settings in the saved-game layout.
savedgames::GameFile SavedGameOf(Session& session);
// A PDN game played through, put into the match: the person moves next, at
// the bottom, White being the side that started.
void ApplyPdnGame(Session& session, const savedgames::CheckedGame& checked);
// The match as PDN with this result ("2-0", "0-2", "1-1" or "*").
savedgames::PdnGame CurrentPdnGame(Session& session, std::string_view result);

// Tells the platform whether ending the program now would cut short moves
// played in this game (the page then asks before it is left).
void ReportGameInProgress(const Match& match);

// How a game ended. A draw is "1-1".
enum class Outcome { PersonWon, ComputerWon, Draw, Unfinished };
// The game ends: it is appended to the games file (an unfinished one, or one
// loaded, only after a move was played in it), once; a message when it
// cannot be.
void FinishGame(Session& session, Outcome outcome);
// The match with this result at the end of the games file (set aside as
// parties-N.pdn first when it would grow past what F7 reads); a message when
// it cannot be written.
void AppendGame(Session& session, std::string_view result);

// F8: asks for a name and writes NAME.orv and NAME.pdn; changes nothing of
// the game.
void SaveGame(Session& session);
// F7 (saved games) or F3 (exercises, with ExerciseChosen set): lists the
// files, lets the person choose one and reads it. Returns whether a file was
// loaded into the match.
bool ChooseAndLoadFile(Session& session);
// Reads one file into the match; a file that fails its checks changes
// nothing. Returns whether the match was changed.
bool ReadGameFile(Session& session, std::string_view fileName);

}  // namespace game
