// orvande dxp: a match against another engine over the DamExchange
// Protocol, as the initiator (who connects and asks for each game) or the
// follower (who listens and accepts). Every move received is checked against
// the rules, the draw rules adjudicate, and every wait has a bound.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

#include "platform/network.h"

namespace game {

struct DxpOptions {
    bool initiator = true;
    // Games the initiator asks for; the most the follower accepts (0: any).
    int games = 2;
    // Thinking time of each side for a game, in minutes, and the moves of a
    // game (0: no limit), as the initiator asks for them.
    int minutes = 5;
    int moves = 0;
    // The level to play at, on its own time rules; nullopt: the time left
    // on the wall clock shared over the moves to come.
    std::optional<int> level;
    // Every game appended here as PDN, when not empty.
    std::string pdnFile;
    // A bound on every wait for the peer, in milliseconds, in place of the
    // one the time control gives (a test's short bound); 0: none.
    int waitLimitMs = 0;
};

// Plays the match over an open connection: a line per game on `out` and
// the match score at the end, faults of the peer on `err`. Returns 0, or 1
// when the connection is lost or the match cannot go on.
int PlayDxpMatch(const DxpOptions& options, platform::Connection& peer, std::ostream& out,
                 std::ostream& err);

// orvande dxp --connect HOST:PORT | --listen [HOST:]PORT [--games N] [--time MIN]
//             [--moves N] [--level L] [--pdn FILE]
int RunDxpCommand(int argc, char** argv);

}  // namespace game
