// The draw rules: counts kept half-move by half-move, and their text form.
#include "rules/draws.h"

#include <cassert>
#include <charconv>
#include <vector>

#include "rules/moves.h"

namespace rules {

namespace {

struct Material {
    int men = 0;
    int kings = 0;
};

Material MaterialOf(const Board& board, std::uint8_t side) {
    const PieceCode man = side == HumanSide ? HumanMan : ComputerMan;
    const PieceCode king = side == HumanSide ? HumanKing : ComputerKing;
    Material m;
    for (int k = 1; k <= 50; ++k) {
        if (board[k] == man) ++m.men;
        if (board[k] == king) ++m.kings;
    }
    return m;
}

// The ending of `strong` against `lone`, when `lone` is a single king.
Ending EndingAgainst(Material strong, Material lone) {
    if (lone.kings != 1 || lone.men != 0 || strong.kings == 0) return Ending::None;
    const int pieces = strong.kings + strong.men;
    if (pieces == 3) return Ending::SixteenMoves;
    if (pieces <= 2) return Ending::FiveMoves;
    return Ending::None;
}

int LimitOf(Ending ending) {
    return ending == Ending::SixteenMoves ? SixteenMoveLimit
           : ending == Ending::FiveMoves  ? FiveMoveLimit
                                          : 0;
}

std::uint8_t Incremented(std::uint8_t count) {
    return count == 255 ? count : static_cast<std::uint8_t>(count + 1);
}

void AddSeen(DrawState& state, const Board& board, std::uint8_t sideToMove) {
    // Full only once the king moves have drawn the game already.
    if (state.seenCount == SeenPositionCapacity) return;
    state.seen[state.seenCount++] = SeenPosition{board, sideToMove};
}

std::uint8_t OtherSide(std::uint8_t side) { return side == HumanSide ? ComputerSide : HumanSide; }

}  // namespace

Ending EndingOf(const Board& board) {
    const Material human = MaterialOf(board, HumanSide);
    const Material computer = MaterialOf(board, ComputerSide);
    const Ending e = EndingAgainst(human, computer);
    return e != Ending::None ? e : EndingAgainst(computer, human);
}

DrawState StartingDrawState(const Board& board, std::uint8_t sideToMove) {
    assert(sideToMove == HumanSide || sideToMove == ComputerSide);
    DrawState state;
    AddSeen(state, board, sideToMove);
    return state;
}

void RecordHalfMove(DrawState& state, const Board& after, std::uint8_t sideThatMoved, bool capture,
                    bool manMoved) {
    assert(sideThatMoved == HumanSide || sideThatMoved == ComputerSide);
    // The positions seen all hold the same material: none was left by a
    // capture or a man's move except the first.
    const Ending before = state.seenCount > 0 ? EndingOf(state.seen[0].board) : Ending::None;
    const Ending now = EndingOf(after);
    // A capture that leaves an ending begins a new one, smaller; so does
    // reaching an ending from more material. Other moves inside it, a man's
    // included, count on.
    if (now == Ending::None || capture || now != before) state.endingMoves = 0;
    else state.endingMoves = Incremented(state.endingMoves);

    if (capture || manMoved) {
        // Men never step back and pieces taken never return: nothing from
        // before can come again.
        state.kingMoves = 0;
        state.seenCount = 0;
    } else {
        state.kingMoves = Incremented(state.kingMoves);
    }
    AddSeen(state, after, OtherSide(sideThatMoved));
}

void RecordHalfMove(DrawState& state, const Board& before, const Board& after,
                    std::uint8_t sideThatMoved) {
    const PieceCode ownMan = sideThatMoved == HumanSide ? HumanMan : ComputerMan;
    const Material theirsBefore = MaterialOf(before, OtherSide(sideThatMoved));
    const Material theirsAfter = MaterialOf(after, OtherSide(sideThatMoved));
    const bool capture =
        theirsAfter.men + theirsAfter.kings < theirsBefore.men + theirsBefore.kings;
    bool manMoved = false;
    for (int k = 1; k <= 50; ++k)
        if ((before[k] == ownMan) != (after[k] == ownMan)) manMoved = true;
    RecordHalfMove(state, after, sideThatMoved, capture, manMoved);
}

DrawReason Drawn(const DrawState& state) {
    if (state.seenCount > 0) {
        const SeenPosition& last = state.seen[state.seenCount - 1];
        int times = 0;
        for (int i = 0; i < state.seenCount; ++i)
            if (state.seen[i] == last) ++times;
        if (times >= 3) return DrawReason::Repetition;

        const Ending ending = EndingOf(last.board);
        if (ending != Ending::None && state.endingMoves >= LimitOf(ending))
            return ending == Ending::SixteenMoves ? DrawReason::SixteenMoveEnding
                                                  : DrawReason::FiveMoveEnding;
    }
    if (state.kingMoves >= KingMovesLimit) return DrawReason::KingMoves;
    return DrawReason::None;
}

// ---------------------------------------------------------------------------
// Text form.

std::string DrawStateText(const DrawState& state) {
    std::string out;
    out.append(DrawStateMarker);
    out += '\n';
    out += std::to_string(state.kingMoves) + ' ' + std::to_string(state.endingMoves) + ' ' +
           std::to_string(state.seenCount) + '\n';
    for (int i = 0; i < state.seenCount; ++i) {
        out.append(state.seen[i].board.Text());
        out += ' ';
        out += static_cast<char>('0' + state.seen[i].sideToMove);
        out += '\n';
    }
    return out;
}

namespace {

bool SplitStrictLines(std::string_view text, std::vector<std::string_view>& lines) {
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r' && end != std::string_view::npos)
            line.remove_suffix(1);
        for (char c : line)
            if (c < 0x20 || c > 0x7E) return false;
        lines.push_back(line);
    }
    return true;
}

// A decimal byte, no sign, no leading zero.
bool ByteOf(std::string_view digits, std::uint8_t& value) {
    if (digits.empty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == '0'))
        return false;
    unsigned parsed = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), parsed);
    if (error != std::errc{} || end != digits.data() + digits.size() || parsed > 255) return false;
    value = static_cast<std::uint8_t>(parsed);
    return true;
}

bool CountersOf(std::string_view line, DrawState& state) {
    std::array<std::uint8_t*, 3> fields{&state.kingMoves, &state.endingMoves, &state.seenCount};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::size_t blank = line.find(' ');
        const bool last = i + 1 == fields.size();
        if (last != (blank == std::string_view::npos)) return false;
        if (!ByteOf(line.substr(0, blank), *fields[i])) return false;
        line = last ? std::string_view{} : line.substr(blank + 1);
    }
    return true;
}

}  // namespace

bool DrawStateFromText(std::string_view text, DrawState& state) {
    std::vector<std::string_view> lines;
    if (!SplitStrictLines(text, lines)) return false;
    if (lines.size() < 2 || lines[0] != DrawStateMarker) return false;

    DrawState read;
    if (!CountersOf(lines[1], read)) return false;
    if (read.seenCount > SeenPositionCapacity || lines.size() != 2u + read.seenCount) return false;
    for (int i = 0; i < read.seenCount; ++i) {
        const std::string_view line = lines[2 + i];
        if (line.size() != 53 || line[51] != ' ' || (line[52] != '0' && line[52] != '1'))
            return false;
        if (!BoardFromText(line.substr(0, 51), read.seen[i].board)) return false;
        read.seen[i].sideToMove = static_cast<std::uint8_t>(line[52] - '0');
    }

    // What recording can leave, and nothing else: the first position comes
    // before the king moves counted, all share the material of the first,
    // and an ending count needs an ending.
    if (read.seenCount == 0) {
        if (read.kingMoves != 0 || read.endingMoves != 0) return false;
    } else {
        if (read.seenCount > read.kingMoves + 1) return false;
        const Board& first = read.seen[0].board;
        for (int i = 1; i < read.seenCount; ++i)
            for (std::uint8_t side : {HumanSide, ComputerSide}) {
                const Material a = MaterialOf(first, side);
                const Material b = MaterialOf(read.seen[i].board, side);
                if (a.men != b.men || a.kings != b.kings) return false;
            }
        if (read.endingMoves != 0 && EndingOf(first) == Ending::None) return false;
    }
    state = read;
    return true;
}

}  // namespace rules
