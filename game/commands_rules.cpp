// orvande moves POS --side human|computer
// orvande perft POS DEPTH --side human|computer
// POS is "start" or the 51-character board text; squares are the internal
// numbers. Output is meant to be read by other tools: nothing but the result.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/commands_rules.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/perft.h"
#include "rules/stack.h"

namespace game {

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "orvande: %s\n", message.c_str());
    return 2;
}

bool ParsePosition(const char* text, rules::Board& board) {
    if (!std::strcmp(text, "start")) {
        rules::SetOpeningPosition(board);
        return true;
    }
    return rules::BoardFromText(text, board);
}

// Splits argv[1..] into the positional words and the value of --side.
bool SplitArguments(int argc, char** argv, std::vector<const char*>& words, int& side,
                    std::string& error) {
    side = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--side")) {
            if (i + 1 >= argc) {
                error = "--side needs human or computer";
                return false;
            }
            const char* value = argv[++i];
            if (!std::strcmp(value, "human")) side = rules::HumanSide;
            else if (!std::strcmp(value, "computer")) side = rules::ComputerSide;
            else {
                error = std::string("unknown side '") + value + "' (human or computer)";
                return false;
            }
        } else if (argv[i][0] == '-' && argv[i][1] == '-') {
            error = std::string("unknown option ") + argv[i];
            return false;
        } else {
            words.push_back(argv[i]);
        }
    }
    if (side < 0) {
        error = "--side human|computer is required";
        return false;
    }
    return true;
}

}  // namespace

int RunMovesCommand(int argc, char** argv) {
    std::vector<const char*> words;
    int side = 0;
    std::string error;
    if (!SplitArguments(argc, argv, words, side, error)) return Fail("moves: " + error);
    if (words.size() != 1) return Fail("moves: usage: orvande moves POS --side human|computer");
    rules::Board board;
    if (!ParsePosition(words[0], board))
        return Fail(std::string("moves: bad position '") + words[0] +
                    "' (start, or 51 characters 0-4 ending in 7)");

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
    std::vector<const char*> words;
    int side = 0;
    std::string error;
    if (!SplitArguments(argc, argv, words, side, error)) return Fail("perft: " + error);
    if (words.size() != 2)
        return Fail("perft: usage: orvande perft POS DEPTH --side human|computer");
    rules::Board board;
    if (!ParsePosition(words[0], board))
        return Fail(std::string("perft: bad position '") + words[0] +
                    "' (start, or 51 characters 0-4 ending in 7)");
    const char* d = words[1];
    int depth = 0;
    bool ok = *d != '\0' && std::strlen(d) <= 3;
    for (const char* c = d; ok && *c; ++c) {
        if (*c < '0' || *c > '9') ok = false;
        else depth = depth * 10 + (*c - '0');
    }
    if (!ok || depth > rules::MaxPerftDepth)
        return Fail(std::string("perft: bad depth '") + d + "' (0 to " +
                    std::to_string(rules::MaxPerftDepth) + ")");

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
