// Placeholder until the engine tools land.
#include <cstdio>

#include "game/commands.h"

namespace game {

int RunEvalCommand(int, char**) {
    std::fputs("orvande: eval is not available in this build\n", stderr);
    return 2;
}
int RunThinkCommand(int, char**) {
    std::fputs("orvande: think is not available in this build\n", stderr);
    return 2;
}
int RunBenchCommand(int, char**) {
    std::fputs("orvande: bench is not available in this build\n", stderr);
    return 2;
}

}  // namespace game
