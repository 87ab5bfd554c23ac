// Saved games and exercises: writing, choosing and reading them.
#pragma once

#include <cstdint>
#include <string_view>

namespace savedgames {

// F8: asks for a name and writes the game; changes nothing of the game state.
void SaveGame();
// F7 (saved games) or F3 (exercises, with ExerciseChosen set): lists the
// files, lets the person choose one and reads it.
void ChooseAndLoadFile(std::uint8_t cellWidth, std::uint8_t cellHeight);
// Reads one file into the game state; a file that fails its checks changes
// nothing. Returns whether the game state was changed.
bool ReadGameFile(std::string_view fileName);

}  // namespace savedgames
