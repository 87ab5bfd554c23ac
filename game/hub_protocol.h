// The text of the Hub protocol, without I/O: a line read into its command
// and arguments, values quoted where they need it, positions and moves in
// the protocol's notation, and the limits a `level` line sets.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/draws.h"
#include "rules/position.h"

namespace game {

// The levels the Hub's `level` setting and DXP's --level take: 0 to this.
constexpr int HighestProtocolLevel = 9;
// The level they play at when none is chosen: the strongest of the seed's.
constexpr int DefaultProtocolLevel = 5;
// The largest transposition table the Hub's `hash` setting takes, in megabytes.
constexpr int HighestHashMegabytes = 1024;

// `command arg=value arg="value with blanks" flag ...`
struct HubLine {
    std::string command;
    // In the line's order; a flag has an empty value.
    std::vector<std::pair<std::string, std::string>> args;

    bool Has(std::string_view name) const;
    // The first value of that argument; nullopt when absent.
    std::optional<std::string_view> Value(std::string_view name) const;
};

// Reads one line (without its end; a trailing CR is dropped). An empty or
// blank line gives an empty command. Refuses an unclosed quote, a quote in
// the middle of a word, and a name that is empty ("=x").
std::optional<HubLine> ParseHubLine(std::string_view text, std::string* error);

// The value as a line carries it: in double quotes when it is empty or holds
// a blank, '=' or '"' (a quote inside is not possible in the protocol and
// becomes a single quote).
std::string HubValue(std::string_view value);

// `pos=` text: 'W' or 'B' for the side to move, then squares 1 to 50 as 'w'
// 'b' 'W' 'B' 'e'. White's men are those that move toward 1 to 5.
std::optional<rules::Position> ParseHubPosition(std::string_view text, std::string* error);
std::string HubPositionText(const rules::Position& position);

// "32-28", or "28x19x23": origin, final square, then every square taken in
// increasing order.
std::string HubMoveText(const rules::Move& move);
// The legal move of `position` a move text names: a quiet move "a-b", or a
// capture "a x b" followed by the squares taken in any order (all of them, or
// none when the origin and final square name one capture alone). Nullopt
// with the reason for a text that is malformed, names no legal move, or fits
// several.
std::optional<rules::Move> ParseHubMove(std::string_view text, const rules::Position& position,
                                        std::string* error);

// Plays the moves of a list separated by blanks, as `pos ... moves=` gives
// them, from `position`, each recorded in `draws`. At the first move that is
// malformed, illegal or ambiguous, stops with the reason (and the number of
// moves played before it) and leaves both at the moves played.
bool PlayMoveList(std::string_view moves, rules::Position& position, rules::DrawState& draws,
                  int& played, std::string* error);

// What a `level` line asks for. Times in seconds.
struct HubLimits {
    enum class Kind { Setting, Depth, MoveTime, TimeControl, Infinite };
    Kind kind = Kind::Setting;
    int depth = 0;
    double moveTime = 0;
    // The time left, the moves to play in it (0: the rest of the game) and
    // the increment given before every move.
    double time = 0;
    int moves = 0;
    double increment = 0;
    // `nodes=`: a budget of positions, which the search of levels 6 to 9
    // keeps to in place of any time (0: none).
    std::int64_t nodes = 0;
};
// `level depth=N`, `level move-time=S`, `level [moves=N] time=S [inc=S]`,
// `level infinite`, each with `nodes=N` or not. A line without any of these
// (only `nodes=`, say) leaves the `level` setting in force. Refuses negative
// and non-numeric values.
std::optional<HubLimits> ParseHubLevel(const HubLine& line, std::string* error);

// The wall-clock budget of one move under a time control, in milliseconds:
// the time left shared over the moves to play (30 when none are given), the
// increment added, and never more than the time left less a margin of a
// tenth of it, at most one second.
std::int64_t HubMoveBudgetMs(double time, int moves, double increment);

}  // namespace game
