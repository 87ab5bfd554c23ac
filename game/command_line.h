// What the command lines of the game and of its tools share: the position
// and number parsers, the option scanner and the one-line usage error.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/settings.h"
#include "rules/board.h"

namespace game {

// "start" or the 51-character board text.
bool ParsePosition(std::string_view text, rules::Board& board);
// POS of the tools: "start", the 51-character board text, or a FEN string
// (White moves toward 1..5: the person's side; Black is the computer), whose
// side to move is then known. Returns the reason of a refusal, empty when
// POS is good.
std::string ReadPosition(std::string_view text, rules::Board& board,
                         std::optional<std::uint8_t>& sideToMove);
// The side to move: --side's value ("human" or "computer"), else the FEN's;
// a --side that contradicts the FEN is refused, and so is none at all when
// `required`. Returns the reason of a refusal, empty when the side is known.
std::string ChooseSide(std::optional<std::string_view> option,
                       std::optional<std::uint8_t> sideToMove, bool required, std::uint8_t& side);

// Plain decimal digits only, from low to high: no sign, no space, no overflow.
std::optional<int> ParseNumber(std::string_view text, int low, int high);

struct ClockTime {
    int hour, minute, second;
};
// HH:MM:SS with two digits each, 00:00:00 to 23:59:59.
std::optional<ClockTime> ParseClock(std::string_view text);

// "period", "real" or "fixed": the pace of the search's clock.
std::optional<engine::Pace> ParsePace(std::string_view text);

// Prints "orvande: COMMAND: reason" on stderr as one line and returns 2,
// the exit code of every usage error.
int UsageError(std::string_view command, std::string_view reason);

// The usage of the executable, and its version line ("orvande 1.0.0").
void PrintUsage();
void PrintVersion();
// "1.0.0"
const char* Version();

struct KnownOption {
    std::string_view name;  // "--side"
    bool takesValue;
};

struct ScannedArguments {
    std::vector<std::string_view> words;  // the arguments that are not options
    std::vector<std::pair<std::string_view, std::string_view>> options;

    bool Has(std::string_view name) const;
    // The value of an option that takes one; nullopt when it is absent.
    std::optional<std::string_view> Value(std::string_view name) const;
};

// Scans argv[1..]; refuses an unknown option, a repeated one and a missing
// value (a value cannot begin with "--"). Returns the reason of the refusal,
// empty when the arguments are well formed.
std::string ScanArguments(int argc, char** argv, std::span<const KnownOption> known,
                          ScannedArguments& scanned);

}  // namespace game
