#include "game/hub_protocol.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace game {

namespace {

bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

std::nullopt_t Refused(std::string* error, std::string why) {
    Fail(error, std::move(why));
    return std::nullopt;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A word of the line: plain characters, or a quoted run.
bool ReadWord(std::string_view text, std::size_t& at, std::string& word, std::string* error) {
    word.clear();
    if (at < text.size() && text[at] == '"') {
        const auto close = text.find('"', at + 1);
        if (close == std::string_view::npos) return Fail(error, "unclosed quote");
        word = text.substr(at + 1, close - at - 1);
        at = close + 1;
        if (at < text.size() && !IsBlank(text[at]) && text[at] != '=')
            return Fail(error, "text after a quote");
        return true;
    }
    while (at < text.size() && !IsBlank(text[at]) && text[at] != '=') {
        if (text[at] == '"') return Fail(error, "quote inside a word");
        word += text[at++];
    }
    return true;
}

// Plain decimal digits, at most nine.
std::optional<int> Count(std::string_view text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Seconds: digits with an optional fraction ("291.587", ".5", "3.").
std::optional<double> Seconds(std::string_view text) {
    if (text.empty() || text.size() > 20) return std::nullopt;
    double value = 0, scale = 0;
    bool digits = false;
    for (const char c : text) {
        if (c == '.' && scale == 0) {
            scale = 1;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                scale /= 10;
                value += (c - '0') * scale;
            }
        } else {
            return std::nullopt;
        }
    }
    if (!digits || value > 1e9) return std::nullopt;
    return value;
}

}  // namespace

bool HubLine::Has(std::string_view name) const { return Value(name).has_value(); }

std::optional<std::string_view> HubLine::Value(std::string_view name) const {
    for (const auto& [arg, value] : args)
        if (arg == name) return std::string_view(value);
    return std::nullopt;
}

std::optional<HubLine> ParseHubLine(std::string_view text, std::string* error) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    // A line is text: a control character (but a tab) is no part of a word,
    // and would not read back the same from the line written again.
    if (std::any_of(text.begin(), text.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return (u < 0x20 && c != '\t') || u == 0x7F;
        }))
        return Refused(error, "a control character in the line");
    HubLine line;
    std::size_t at = 0;
    auto skipBlanks = [&] {
        while (at < text.size() && IsBlank(text[at])) ++at;
    };
    skipBlanks();
    std::string word;
    if (!ReadWord(text, at, word, error)) return std::nullopt;
    if (at < text.size() && text[at] == '=') return Refused(error, "a line begins with a command");
    line.command = word;
    for (skipBlanks(); at < text.size(); skipBlanks()) {
        std::string name, value;
        if (!ReadWord(text, at, name, error)) return std::nullopt;
        if (name.empty()) return Refused(error, "an argument without a name");
        if (at < text.size() && text[at] == '=') {
            ++at;
            if (!ReadWord(text, at, value, error)) return std::nullopt;
            if (at < text.size() && text[at] == '=')
                return Refused(error, "'=' in a value needs quotes");
        }
        line.args.emplace_back(std::move(name), std::move(value));
    }
    return line;
}

std::string HubValue(std::string_view value) {
    const bool quoted = value.empty() || value.find_first_of(" \t=\"") != std::string_view::npos;
    std::string out(value);
    std::replace(out.begin(), out.end(), '"', '\'');
    return quoted ? "\"" + out + "\"" : out;
}

std::optional<rules::Position> ParseHubPosition(std::string_view text, std::string* error) {
    if (text.size() != 51)
        return Refused(error, "a position has 51 characters, not " + std::to_string(text.size()));
    rules::Position position;
    if (text[0] == 'W') position.sideToMove = rules::Side::White;
    else if (text[0] == 'B') position.sideToMove = rules::Side::Black;
    else return Refused(error, "the side to move is W or B");
    rules::ClearBoard(position.board);
    for (int k = 1; k <= 50; ++k) {
        char& cell = position.board[static_cast<std::size_t>(k)];
        switch (text[static_cast<std::size_t>(k)]) {
            case 'e': cell = rules::EmptySquare; break;
            case 'w': cell = rules::HumanMan; break;
            case 'W': cell = rules::HumanKing; break;
            case 'b': cell = rules::ComputerMan; break;
            case 'B': cell = rules::ComputerKing; break;
            default: return Refused(error, "square " + std::to_string(k) + " is none of e w b W B");
        }
    }
    return position;
}

std::string HubPositionText(const rules::Position& position) {
    std::string out(1, position.sideToMove == rules::Side::White ? 'W' : 'B');
    for (int k = 1; k <= 50; ++k) {
        switch (position.board[static_cast<std::size_t>(k)]) {
            case rules::HumanMan: out += 'w'; break;
            case rules::HumanKing: out += 'W'; break;
            case rules::ComputerMan: out += 'b'; break;
            case rules::ComputerKing: out += 'B'; break;
            default: out += 'e'; break;
        }
    }
    return out;
}

std::string HubMoveText(const rules::Move& move) {
    std::string out = std::to_string(move.Origin());
    out += move.IsCapture() ? 'x' : '-';
    out += std::to_string(move.Final());
    for (std::uint64_t taken = move.TakenSquares(); taken != 0; taken &= taken - 1) {
        out += 'x';
        out += std::to_string(std::countr_zero(taken));
    }
    return out;
}

std::optional<rules::Move> ParseHubMove(std::string_view text, const rules::Position& position,
                                        std::string* error) {
    std::string quoted(1, '\'');
    quoted += text.substr(0, 40);
    quoted += '\'';
    const bool capture = text.find('x') != std::string_view::npos;
    const char separator = capture ? 'x' : '-';
    std::vector<int> squares;
    for (std::size_t at = 0;;) {
        const auto next = text.find(separator, at);
        const auto part = text.substr(at, next == std::string_view::npos ? text.npos : next - at);
        const auto square = Count(part);
        if (!square || *square < 1 || *square > 50 || squares.size() > 40)
            return Refused(error, "malformed move " + quoted);
        squares.push_back(*square);
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    if (squares.size() < 2 || (!capture && squares.size() != 2))
        return Refused(error, "malformed move " + quoted);
    std::uint64_t named = 0;
    for (std::size_t k = 2; k < squares.size(); ++k) {
        const std::uint64_t bit = std::uint64_t{1} << squares[k];
        if (named & bit) return Refused(error, "a square taken twice in " + quoted);
        named |= bit;
    }
    std::optional<rules::Move> found;
    for (const rules::Move& m : rules::LegalMoves(position)) {
        if (m.Origin() != squares[0] || m.Final() != squares[1] || m.IsCapture() != capture)
            continue;
        if (squares.size() > 2 && m.TakenSquares() != named) continue;
        // Two routes round the same pieces are one move.
        if (found && !found->SameMove(m))
            return Refused(error, "ambiguous move " + quoted + ": give the squares taken");
        if (!found) found = m;
    }
    if (!found) return Refused(error, "illegal move " + quoted);
    return found;
}

bool PlayMoveList(std::string_view moves, rules::Position& position, rules::DrawState& draws,
                  int& played, std::string* error) {
    played = 0;
    std::size_t at = 0;
    while (at < moves.size()) {
        const auto end = std::min(moves.find(' ', at), moves.size());
        if (end > at) {
            std::string why;
            const auto move = ParseHubMove(moves.substr(at, end - at), position, &why);
            if (!move) {
                if (error) *error = why + " after " + std::to_string(played) + " moves of the list";
                return false;
            }
            const rules::Position next = rules::Play(position, *move);
            rules::RecordHalfMove(draws, position.board, next.board,
                                  rules::GenerationSide(position.sideToMove));
            position = next;
            ++played;
        }
        at = end + 1;
    }
    return true;
}

std::optional<HubLimits> ParseHubLevel(const HubLine& line, std::string* error) {
    HubLimits limits;
    auto bad = [&](std::string_view name, std::string_view value) {
        return Refused(error, "level " + std::string(name) +
                                  " must be a number of at least 0, not '" +
                                  std::string(value.substr(0, 40)) + "'");
    };
    for (const auto& [name, value] : line.args) {
        if (name == "depth") {
            const auto n = Count(value);
            if (!n) return bad(name, value);
            limits.depth = *n;
        } else if (name == "moves") {
            const auto n = Count(value);
            if (!n) return bad(name, value);
            limits.moves = *n;
        } else if (name == "move-time" || name == "time" || name == "inc") {
            const auto s = Seconds(value);
            if (!s) return bad(name, value);
            (name == "move-time" ? limits.moveTime
             : name == "time"    ? limits.time
                                 : limits.increment) = *s;
        } else if (name == "nodes") {
            const auto n = Count(value);
            if (!n) return bad(name, value);
            limits.nodes = *n;
        }
    }
    if (line.Has("infinite")) limits.kind = HubLimits::Kind::Infinite;
    else if (line.Has("time")) limits.kind = HubLimits::Kind::TimeControl;
    else if (line.Has("move-time")) limits.kind = HubLimits::Kind::MoveTime;
    else if (line.Has("depth")) limits.kind = HubLimits::Kind::Depth;
    else if (line.Has("moves") || line.Has("inc"))
        return Refused(error, "level moves= and inc= need time=");
    return limits;
}

std::int64_t HubMoveBudgetMs(double time, int moves, double increment) {
    const double share = time / (moves > 0 ? moves : 30) + increment;
    const double margin = std::min(1.0, time / 10);
    const double most = std::max(0.0, time - margin);
    // At least a few milliseconds: the search then plays what its first
    // iteration found.
    return std::max<std::int64_t>(5, std::llround(1000 * std::min(share, most)));
}

}  // namespace game
