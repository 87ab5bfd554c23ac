// Placeholder until the rules tools land.
#include <cstdio>

#include "game/commands.h"

namespace game {

int RunMovesCommand(int, char**) {
    std::fputs("orvande: moves is not available in this build\n", stderr);
    return 2;
}
int RunPerftCommand(int, char**) {
    std::fputs("orvande: perft is not available in this build\n", stderr);
    return 2;
}

}  // namespace game
