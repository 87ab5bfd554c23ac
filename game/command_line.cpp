/*
 * Turns command-line text into checked values and prints the usage, version and error texts.
 * ScanArguments sorts argv into plain words and options by a table of KnownOption, and the parsers
 * then read single values from them. ReadPosition yields the side a FEN names, which ChooseSide
 * weighs against --side. These three answer with a reason, empty on success, fit to be handed to
 * UsageError; the smaller parsers answer false or nullopt and leave the wording to their caller.
 */
#include "game/command_line.h"

#include <cstdio>

#include "rules/moves.h"
#include "savedgames/notation.h"

namespace game {

bool ParsePosition(std::string_view text, rules::Board& board) {
    if (text == "start") {
        rules::SetOpeningPosition(board);
        return true;
    }
    return rules::BoardFromText(text, board);
}

std::string ReadPosition(std::string_view text, rules::Board& board,
                         std::optional<std::uint8_t>& sideToMove) {
    // Cleared first, so a variable used before cannot pass an older FEN's side off as this
    // position's.
    sideToMove.reset();
    // A board text never holds a colon; every FEN does.
    if (text.find(':') == std::string_view::npos) {
        if (ParsePosition(text, board)) return "";
        return "bad position '" + std::string(text) +
               "' (start, 51 characters 0-4 ending in 7, or a FEN string)";
    }
    savedgames::FenPosition fen;
    std::string why;
    // The second check runs only on a FEN that was read, and board is written only after both
    // pass.
    if (!savedgames::ReadFen(text, fen, &why) || !savedgames::PositionCanOccur(fen, &why))
        return "bad FEN '" + std::string(text) + "': " + why;
    board = savedgames::BoardFromFen(fen, false);
    sideToMove = savedgames::SideToMove(fen, false);
    return "";
}

// The option wins over the FEN's side, and the human side is the default when neither is given and
// none is required. The caller must look at the reason before using side: on a contradiction it
// already holds the option's value.
std::string ChooseSide(std::optional<std::string_view> option,
                       std::optional<std::uint8_t> sideToMove, bool required, std::uint8_t& side) {
    if (option) {
        if (*option == "human") side = rules::HumanSide;
        else if (*option == "computer") side = rules::ComputerSide;
        else return "unknown side '" + std::string(*option) + "' (human or computer)";
        if (sideToMove && *sideToMove != side)
            return "--side " + std::string(*option) + " contradicts the FEN's side to move";
        return "";
    }
    if (sideToMove) {
        side = *sideToMove;
        return "";
    }
    if (required) return "--side human|computer is required";
    side = rules::HumanSide;
    return "";
}

// Leading zeros are accepted: "007" is 7. The upper limit is tested at each digit, but the lower
// one only at the end, since the first digits of a good number may be below it: from 10 to 99,
// "12" passes through 1.
std::optional<int> ParseNumber(std::string_view text, int low, int high) {
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > high) return std::nullopt;  // also keeps the sum from overflowing
    }
    if (value < low) return std::nullopt;
    return static_cast<int>(value);
}

std::optional<ClockTime> ParseClock(std::string_view text) {
    // The length is tested first, which keeps the indexes and the substr calls below in range.
    // "09:05:30" gives 9, 5 and 30; "9:05:30" has seven characters and is refused.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return std::nullopt;
    const auto hour = ParseNumber(text.substr(0, 2), 0, 23);
    const auto minute = ParseNumber(text.substr(3, 2), 0, 59);
    const auto second = ParseNumber(text.substr(6, 2), 0, 59);
    if (!hour || !minute || !second) return std::nullopt;
    return ClockTime{*hour, *minute, *second};
}

int UsageError(std::string_view command, std::string_view reason) {
    std::string line = "orvande: ";
    line += command;
    line += ": ";
    // Reasons quote the user's own arguments, which may hold line breaks.
    for (const char c : reason) line += c == '\n' ? ' ' : c;  // one line, whatever the reason holds
    line += '\n';
    std::fputs(line.c_str(), stderr);
    return 2;
}

std::optional<engine::Pace> ParsePace(std::string_view text) {
    if (text == "period") return engine::Pace::Period;
    if (text == "real") return engine::Pace::Real;
    if (text == "fixed") return engine::Pace::Fixed;
    return std::nullopt;
}

void PrintUsage() {
    std::fputs(
        "usage: orvande [--adapter vga|ega|ega64|herc|cga|mcga] [--pace period|real|fixed]\n"
        "               [--folder DIR] [--no-draw-rules] [--no-history] [--fullscreen]\n"
        "               [--lang fr|en|nl]\n"
        "       orvande --headless [--script FILE] [--screenshot FILE.png] [--clock HH:MM:SS]\n"
        "               [--adapter NAME] [--pace NAME] [--folder DIR]\n"
        "               [--no-draw-rules] [--no-history] [--lang fr|en|nl]\n"
        "       orvande moves POS [--side human|computer]\n"
        "       orvande perft POS DEPTH [--side human|computer]\n"
        "       orvande fen POS [--side human|computer]\n"
        "       orvande eval POS\n"
        "       orvande think POS --level L [--move-number N] [--loaded]\n"
        "               [--pace period|real|fixed] [--fixed-clock] [--nodes N]\n"
        "               [--history MOVES]\n"
        "       orvande bench\n"
        "       orvande review FILE.pdn [--game N] [--level L] [--pace period|real|fixed]\n"
        "               [--out FILE]\n"
        "       orvande hub\n"
        "       orvande dxp --connect HOST:PORT | --listen [HOST:]PORT [--games N]\n"
        "               [--time MIN] [--moves N] [--level L] [--pdn FILE]\n"
        "       orvande --help | --version\n"
        "POS is start, the 51 characters of a saved game's board, or a FEN such as\n"
        "W:W31-50:B1-20 (White, human, moves toward 1 to 5).\n",
        stdout);
}

// The literals are joined at compile time, so ORVANDE_VERSION must be defined as a string literal.
void PrintVersion() { std::fputs("orvande " ORVANDE_VERSION "\n", stdout); }

const char* Version() { return ORVANDE_VERSION; }

bool ScannedArguments::Has(std::string_view name) const {
    for (const auto& [option, value] : options)
        if (option == name) return true;
    return false;
}

// An option that takes no value gives an empty view here, not nullopt; Has is the plain test for
// those.
std::optional<std::string_view> ScannedArguments::Value(std::string_view name) const {
    for (const auto& [option, value] : options)
        if (option == name) return value;
    return std::nullopt;
}

// The words and values are views into argv and the option names views into the table's, so both
// must outlive scanned. It is not emptied first: options left from an earlier scan would count as
// given twice, and a refusal leaves what was gathered before it.
std::string ScanArguments(int argc, char** argv, std::span<const KnownOption> known,
                          ScannedArguments& scanned) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // A single dash does not make an option: "-x" lands among the words.
        if (!argument.starts_with("--")) {
            scanned.words.push_back(argument);
            continue;
        }
        const KnownOption* match = nullptr;
        // Names must match whole, so "--level=3" is unknown; the value has to be the next
        // argument.
        for (const KnownOption& k : known)
            if (k.name == argument) match = &k;
        if (!match) return "unknown option " + std::string(argument);
        if (scanned.Has(match->name)) return std::string(argument) + " given twice";
        std::string_view value;
        if (match->takesValue) {
            // Keeps a forgotten value from swallowing the next option: "--level --loaded" is
            // refused.
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--"))
                return std::string(argument) + " needs a value";
            // Steps over the value, which the loop would otherwise take for a word.
            value = argv[++i];
        }
        scanned.options.emplace_back(match->name, value);
    }
    return "";
}

}  // namespace game
