// libFuzzer target for the Hub protocol's reader: any bytes, no crash; a
// line read writes back to a line that reads the same; a refusal gives its
// reason; positions read back from their text, moves read are legal and
// read back from theirs; a level line's budget stays within its time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/hub_protocol.h"
#include "rules/position.h"

namespace {

// Aborting, unlike assert, still works in a build with NDEBUG, and libFuzzer reports the abort as
// a crash and keeps the input.
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz_hub: %s\n", what);
        std::abort();
    }
}

// Command, names and values each pass through HubValue again, with the arguments in the order they
// were read, so CheckLine can compare the line read back piece by piece.
std::string Written(const game::HubLine& line) {
    std::string out = game::HubValue(line.command);
    for (const auto& [name, value] : line.args)
        out += " " + game::HubValue(name) + "=" + game::HubValue(value);
    return out;
}

// The position is a copy that moves forward with each move, since a move is read against the
// position the moves before it lead to. The first refused move ends the walk, as nothing after it
// has a position to be read in.
void CheckMoves(std::string_view moves, rules::Position position) {
    std::size_t at = 0;
    while (at < moves.size()) {
        // The last move has no space after it: find gives npos and min cuts that to the size. For
        // "32-28 19-23", end is 5, then 11, and at goes 0, 6, 12. Two spaces in a row hand the
        // parser an empty move.
        const std::size_t end = std::min(moves.find(' ', at), moves.size());
        std::string why;
        const auto move = game::ParseHubMove(moves.substr(at, end - at), position, &why);
        if (!move) {
            Check(!why.empty(), "a refused move gave no reason");
            return;
        }
        const auto legal = rules::LegalMoves(position);
        bool found = false;
        for (const rules::Move& m : legal) found = found || m == *move;
        Check(found, "a move read is not legal");
        const auto again = game::ParseHubMove(game::HubMoveText(*move), position, nullptr);
        Check(again && again->SameMove(*move), "a move does not read back from its text");
        position = rules::Play(position, *move);
        at = end + 1;
    }
}

void CheckLine(std::string_view text) {
    std::string why;
    const auto line = game::ParseHubLine(text, &why);
    if (!line) {
        Check(!why.empty(), "a refused line gave no reason");
        return;
    }
    // Values that hold a quote cannot be written back as they are.
    bool quotes = line->command.find('"') != std::string::npos;
    for (const auto& [name, value] : line->args)
        quotes =
            quotes || name.find('"') != std::string::npos || value.find('"') != std::string::npos;
    if (!quotes) {
        const auto again = game::ParseHubLine(Written(*line), nullptr);
        Check(again && again->command == line->command && again->args == line->args,
              "a line does not read back from what it writes");
    }
    if (const auto pos = line->Value("pos")) {
        if (const auto position = game::ParseHubPosition(*pos, &why)) {
            // The text must match exactly, so the parser may accept only the spelling
            // HubPositionText writes.
            Check(game::HubPositionText(*position) == *pos, "a position does not write back");
            if (const auto moves = line->Value("moves")) CheckMoves(*moves, *position);
        } else {
            Check(!why.empty(), "a refused position gave no reason");
        }
    }
    // Moves are also tried from the opening, so they get read when the line has no position or a
    // refused one.
    if (const auto moves = line->Value("moves")) CheckMoves(*moves, rules::OpeningPosition());
    // A reason left by an earlier refusal would hide a level refused without one.
    why.clear();
    if (const auto limits = game::ParseHubLevel(*line, &why)) {
        if (limits->kind == game::HubLimits::Kind::TimeControl) {
            const auto budget =
                game::HubMoveBudgetMs(limits->time, limits->moves, limits->increment);
            // The floor of 5 holds even when less time is left: 0.002 gives max(5, 3), so only 5
            // passes. A time of 1.5 allows up to 1501, the extra one leaving room for rounding.
            Check(
                budget >= 5 && budget <= std::max<std::int64_t>(
                                             5, static_cast<std::int64_t>(limits->time * 1000) + 1),
                "a budget past the time left");
        }
    } else {
        Check(!why.empty(), "a refused level gave no reason");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t at = 0;
    // With <=, empty input and the end after a last newline each still give one empty line to
    // check.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        CheckLine(text.substr(at, end - at));
        at = end + 1;
    }
    return 0;
}
