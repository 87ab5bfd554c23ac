// orvande moves POS --side human|computer
// orvande perft POS DEPTH --side human|computer
// POS is "start" or the 51-character board text; squares are the internal
// numbers. Output is meant to be read by other tools: nothing but the result.
#include <cstdint>
#include <cstdio>
#include <string>

#include "game/command_line.h"
#include "game/commands_rules.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/perft.h"

namespace game {

namespace {

constexpr KnownOption SideOption[] = {{"--side", true}};

const char* const BadPosition = "' (start, or 51 characters 0-4 ending in 7)";

// The positional words and the side to move, or the reason they are refused.
std::string ScanSide(int argc, char** argv, ScannedArguments& scanned, int& side) {
    std::string error = ScanArguments(argc, argv, SideOption, scanned);
    if (!error.empty()) return error;
    const auto value = scanned.Value("--side");
    if (!value) return "--side human|computer is required";
    if (*value == "human") side = rules::HumanSide;
    else if (*value == "computer") side = rules::ComputerSide;
    else return "unknown side '" + std::string(*value) + "' (human or computer)";
    return "";
}

}  // namespace

int RunMovesCommand(int argc, char** argv) {
    ScannedArguments scanned;
    int side = 0;
    const std::string error = ScanSide(argc, argv, scanned, side);
    if (!error.empty()) return UsageError("moves", error);
    const auto& words = scanned.words;
    if (words.size() != 1)
        return UsageError("moves", "usage: orvande moves POS --side human|computer");
    rules::Board board;
    if (!ParsePosition(words[0], board))
        return UsageError("moves", "bad position '" + std::string(words[0]) + BadPosition);

    rules::Stack.Ply = 0;
    rules::Stack.BoardStack[0] = board;
    rules::GenerateMoves(static_cast<std::uint8_t>(side));
    if (rules::Stack.MovesDropped) {
        std::fprintf(stderr, "orvande: moves: more than %d longest captures, not all listed\n",
                     rules::MaxMoves);
        return 1;
    }
    const int last = rules::Stack.CaptureSlots[0] + 1;
    std::string out;
    for (int i = 1; i <= rules::Stack.MoveCount; ++i) {
        const rules::MoveRecord& m = rules::Stack.PlyMoveLists[0][i];
        for (int k = 0; k <= last; ++k) {
            if (k) out += ' ';
            out += std::to_string(m[k]);
        }
        out += '\n';
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}

int RunPerftCommand(int argc, char** argv) {
    ScannedArguments scanned;
    int side = 0;
    const std::string error = ScanSide(argc, argv, scanned, side);
    if (!error.empty()) return UsageError("perft", error);
    const auto& words = scanned.words;
    if (words.size() != 2)
        return UsageError("perft", "usage: orvande perft POS DEPTH --side human|computer");
    rules::Board board;
    if (!ParsePosition(words[0], board))
        return UsageError("perft", "bad position '" + std::string(words[0]) + BadPosition);
    const auto parsedDepth = ParseNumber(words[1], 0, rules::MaxPerftDepth);
    if (!parsedDepth)
        return UsageError("perft", "bad depth '" + std::string(words[1]) + "' (0 to " +
                                       std::to_string(rules::MaxPerftDepth) + ")");
    const int depth = *parsedDepth;

    bool overflowed = false;
    const std::uint64_t count =
        rules::Perft(board, static_cast<std::uint8_t>(side), depth, &overflowed);
    if (overflowed) {
        std::fprintf(stderr, "orvande: perft: a position has more than %d moves\n", rules::MaxMoves);
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(count));
    return 0;
}

}  // namespace game
