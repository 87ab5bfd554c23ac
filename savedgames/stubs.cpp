// Placeholder until saved games land: nothing is written or read.
#include "savedgames/savedgames.h"

namespace savedgames {

void SaveGame() {}
void ChooseAndLoadFile(std::uint8_t, std::uint8_t) {}
bool ReadGameFile(std::string_view) { return false; }

}  // namespace savedgames
