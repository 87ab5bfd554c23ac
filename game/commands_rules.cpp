// orvande moves POS [--side human|computer]
// orvande perft POS DEPTH [--side human|computer]
// orvande fen POS [--side human|computer]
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
#include "rules/position.h"
#include "savedgames/notation.h"

namespace game {

namespace {

constexpr KnownOption SideOption[] = {{"--side", true}};

// The positional words, POS (the first) and the side to move, or the reason
// they are refused. Without a FEN the side must be given unless `sideRequired`
// is false (then the person's).
std::string ScanPositionAndSide(int argc, char** argv, std::size_t words, ScannedArguments& scanned,
                                rules::Board& board, std::uint8_t& side, bool sideRequired = true) {
    std::string error = ScanArguments(argc, argv, SideOption, scanned);
    if (!error.empty()) return error;
    if (scanned.words.size() != words) return "";
    std::optional<std::uint8_t> sideToMove;
    error = ReadPosition(scanned.words[0], board, sideToMove);
    if (!error.empty()) return error;
    return ChooseSide(scanned.Value("--side"), sideToMove, sideRequired, side);
}

}  // namespace

int RunMovesCommand(int argc, char** argv) {
    ScannedArguments scanned;
    rules::Board board;
    std::uint8_t side = 0;
    const std::string error = ScanPositionAndSide(argc, argv, 1, scanned, board, side);
    if (!error.empty()) return UsageError("moves", error);
    if (scanned.words.size() != 1)
        return UsageError("moves", "usage: orvande moves POS [--side human|computer]");

    bool dropped = false;
    const std::vector<rules::Move> moves =
        rules::LegalMoves({board, rules::SideOf(side)}, &dropped);
    if (dropped) {
        std::fprintf(stderr, "orvande: moves: more than %d longest captures, not all listed\n",
                     rules::MaxMoves);
        return 1;
    }
    std::string out;
    for (const rules::Move& m : moves) {
        for (int k = 0; k <= m.length + 1; ++k) {
            if (k) out += ' ';
            out += std::to_string(m.path[k]);
        }
        out += '\n';
    }
    std::fputs(out.c_str(), stdout);
    return 0;
}

int RunPerftCommand(int argc, char** argv) {
    ScannedArguments scanned;
    rules::Board board;
    std::uint8_t side = 0;
    const std::string error = ScanPositionAndSide(argc, argv, 2, scanned, board, side);
    if (!error.empty()) return UsageError("perft", error);
    const auto& words = scanned.words;
    if (words.size() != 2)
        return UsageError("perft", "usage: orvande perft POS DEPTH [--side human|computer]");
    const auto parsedDepth = ParseNumber(words[1], 0, rules::MaxPerftDepth);
    if (!parsedDepth)
        return UsageError("perft", "bad depth '" + std::string(words[1]) + "' (0 to " +
                                       std::to_string(rules::MaxPerftDepth) + ")");
    const int depth = *parsedDepth;

    bool overflowed = false;
    const std::uint64_t count = rules::Perft(board, side, depth, &overflowed);
    if (overflowed) {
        std::fprintf(stderr, "orvande: perft: a position has more than %d moves\n",
                     rules::MaxMoves);
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(count));
    return 0;
}

int RunFenCommand(int argc, char** argv) {
    ScannedArguments scanned;
    rules::Board board;
    std::uint8_t side = 0;
    const std::string error = ScanPositionAndSide(argc, argv, 1, scanned, board, side, false);
    if (!error.empty()) return UsageError("fen", error);
    if (scanned.words.size() != 1)
        return UsageError("fen", "usage: orvande fen POS [--side human|computer]");
    const std::string fen = savedgames::WriteFen(savedgames::FenFromBoard(board, false, side));
    std::printf("%s\n", fen.c_str());
    return 0;
}

}  // namespace game
