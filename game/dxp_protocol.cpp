/*
 * Turns match messages into text and back, and ties the moves in them to the rules. EncodeDxp
 * writes a kind letter followed by fixed-width fields, and DecodeDxp reads them back strictly,
 * refusing a message that is too short, too long or out of range. On the receiving side
 * TakeDxpMessages first cuts the byte stream at its zero bytes, DecodeDxp then checks the form of
 * each piece, and LegalDxpMove last looks for the move in the position. Nothing is kept between
 * calls; the caller owns the receive buffer.
 */
#include "game/dxp_protocol.h"

#include <algorithm>
#include <bit>

namespace game {

namespace {

// Returns false so that a decoder can report and leave in one statement. A null `error` drops the
// reason.
bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

// The same for functions that return an optional: nullopt converts to an empty one of whatever
// type.
std::nullopt_t Refused(std::string* error, std::string why) {
    Fail(error, std::move(why));
    return std::nullopt;
}

// Fills from the right over a field of zeros, so 7 in width 3 gives "007". A negative value leaves
// all zeros, and digits beyond the width are dropped at the left.
std::string Digits(int value, int width) {
    std::string out(static_cast<std::size_t>(width), '0');
    for (int k = width - 1; k >= 0 && value > 0; --k, value /= 10)
        out[static_cast<std::size_t>(k)] = static_cast<char>('0' + value % 10);
    return out;
}

// The width is cut first, then leading blanks go, then blanks are added at the end, so the result
// has exactly DxpNameWidth characters whatever comes in. The fields after it depend on that.
std::string Name(std::string_view name) {
    std::string out(name.substr(0, DxpNameWidth));
    // Printable ASCII only, no leading blank.
    for (char& c : out)
        if (c < ' ' || c > '~') c = '?';
    while (!out.empty() && out.front() == ' ') out.erase(out.begin());
    out.resize(DxpNameWidth, ' ');
    return out;
}

// Reads the fields of a message left to right.
class Fields {
  public:
    // Holds a view and no copy: the text must outlive the reader.
    explicit Fields(std::string_view text) : text_(text) {}
    // Takes exactly `width` digits, so signs and blanks fail. On failure the text is not advanced,
    // but `value` may already be overwritten.
    bool Number(int width, int& value) {
        if (text_.size() < static_cast<std::size_t>(width)) return false;
        value = 0;
        for (int k = 0; k < width; ++k) {
            const char c = text_[static_cast<std::size_t>(k)];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        text_.remove_prefix(static_cast<std::size_t>(width));
        return true;
    }
    bool Letter(char& c) {
        if (text_.empty()) return false;
        c = text_.front();
        text_.remove_prefix(1);
        return true;
    }
    bool Text(std::size_t width, std::string& out) {
        if (text_.size() < width) return false;
        out = std::string(text_.substr(0, width));
        text_.remove_prefix(width);
        return true;
    }
    // Empties the reader, so the check for leftover text in DecodeDxp passes after a chat message.
    std::string_view Rest() {
        const std::string_view rest = text_;
        text_ = {};
        return rest;
    }
    bool Done() const { return text_.empty(); }

  private:
    std::string_view text_;
};

std::string Trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Needs at least 50 characters in `squares`, which DecodeRequest ensures by reading that many.
// Character k - 1 is square k, since the board is indexed from 1. White pieces are the Human ones
// here, black the Computer ones, as in DxpSquares.
std::optional<rules::Position> DxpPosition(char side, std::string_view squares) {
    rules::Position position;
    if (side == 'W') position.sideToMove = rules::Side::White;
    else if (side == 'Z') position.sideToMove = rules::Side::Black;
    else return std::nullopt;
    rules::ClearBoard(position.board);
    for (int k = 1; k <= 50; ++k) {
        char& cell = position.board[static_cast<std::size_t>(k)];
        switch (squares[static_cast<std::size_t>(k - 1)]) {
            case 'e': cell = rules::EmptySquare; break;
            case 'w': cell = rules::HumanMan; break;
            case 'W': cell = rules::HumanKing; break;
            case 'z': cell = rules::ComputerMan; break;
            case 'Z': cell = rules::ComputerKing; break;
            default: return std::nullopt;
        }
    }
    return position;
}

std::string DxpSquares(const rules::Board& board) {
    std::string out;
    for (int k = 1; k <= 50; ++k) {
        switch (board[static_cast<std::size_t>(k)]) {
            case rules::HumanMan: out += 'w'; break;
            case rules::HumanKing: out += 'W'; break;
            case rules::ComputerMan: out += 'z'; break;
            case rules::ComputerKing: out += 'Z'; break;
            default: out += 'e'; break;
        }
    }
    return out;
}

bool Square(int k) { return k >= 1 && k <= 50; }

// Fills `error` itself, so the caller returns without setting a reason over the more precise one.
// With start 'A' `r.start` stays empty, meaning the opening position.
bool DecodeRequest(Fields& f, DxpGameRequest& r, const std::string& what, std::string* error) {
    char colour = 0, start = 0;
    if (!f.Number(2, r.version) || !f.Text(DxpNameWidth, r.initiatorName) || !f.Letter(colour) ||
        !f.Number(3, r.minutes) || !f.Number(3, r.moves) || !f.Letter(start))
        return Fail(error, what);
    r.initiatorName = Trimmed(r.initiatorName);
    if (colour != 'W' && colour != 'Z') return Fail(error, what + ": colour W or Z");
    r.followerWhite = colour == 'W';
    if (start == 'B') {
        char side = 0;
        std::string squares;
        if (!f.Letter(side) || !f.Text(50, squares)) return Fail(error, what);
        r.start = DxpPosition(side, squares);
        if (!r.start) return Fail(error, what + ": position");
    } else if (start != 'A') {
        return Fail(error, what + ": start A or B");
    }
    return true;
}

// Checks form only: squares from 1 to 50 and at most 20 taken. A square named twice passes here
// and is refused by LegalDxpMove.
bool DecodeMove(Fields& f, DxpMove& m) {
    int count = 0;
    if (!f.Number(4, m.seconds) || !f.Number(2, m.from) || !f.Number(2, m.to) ||
        !f.Number(2, count) || !Square(m.from) || !Square(m.to) || count > 20)
        return false;
    for (int k = 0; k < count; ++k) {
        int square = 0;
        if (!f.Number(2, square) || !Square(square)) return false;
        m.taken.push_back(square);
    }
    return true;
}

}  // namespace

// The result carries no closing zero byte. A quiet move from 32 to 28 after 7 seconds gives
// "M0007322800": kind, four digits of time, two for each square and a count of zero.
std::string EncodeDxp(const DxpMessage& message) {
    std::string out(1, message.kind);
    switch (message.kind) {
        case 'R': {
            const DxpGameRequest& r = message.request;
            out += Digits(r.version, 2) + Name(r.initiatorName);
            out += r.followerWhite ? 'W' : 'Z';
            out += Digits(r.minutes, 3) + Digits(r.moves, 3);
            // An opening position given explicitly is sent in the short form too, so the peer
            // decodes it as no start position.
            if (!r.start || *r.start == rules::OpeningPosition()) {
                out += 'A';
            } else {
                out += 'B';
                out += r.start->sideToMove == rules::Side::White ? 'W' : 'Z';
                out += DxpSquares(r.start->board);
            }
            break;
        }
        case 'A': out += Name(message.accept.followerName) + message.accept.code; break;
        case 'M': {
            const DxpMove& m = message.move;
            // The clamp comes before Digits, which would otherwise turn 10000 into "0000".
            out += Digits(std::clamp(m.seconds, 0, 9999), 4) + Digits(m.from, 2) + Digits(m.to, 2);
            out += Digits(static_cast<int>(m.taken.size()), 2);
            for (const int k : m.taken) out += Digits(k, 2);
            break;
        }
        case 'E':
            out += message.end.reason;
            out += message.end.stop;
            break;
        case 'C': {
            // One character less than the limit, as the kind letter counts towards the size
            // DecodeDxp accepts.
            std::string text = message.chat.text.substr(0, DxpMaxMessage - 1);
            for (char& c : text)
                if (c == 0 || static_cast<unsigned char>(c) > 127) c = '?';
            out += text;
            break;
        }
        case 'B':
            out += Digits(std::clamp(message.back.moveNumber, 1, 999), 3);
            out += message.back.whiteToMove ? 'W' : 'Z';
            break;
        case 'K': out += message.backAccept.code; break;
        default: break;
    }
    return out;
}

// Expects one message without its zero byte. On refusal returns nullopt with the reason in
// `error`, if given.
std::optional<DxpMessage> DecodeDxp(std::string_view text, std::string* error) {
    if (text.empty()) return Refused(error, "an empty message");
    if (text.size() > DxpMaxMessage)
        return Refused(error,
                       "a message of more than " + std::to_string(DxpMaxMessage) + " characters");
    // The cast matters where char is signed: bytes above 127 would be negative there and pass the
    // comparison.
    for (const char c : text)
        if (c == 0 || static_cast<unsigned char>(c) > 127)
            return Refused(error, "a character outside ASCII");
    DxpMessage message;
    message.kind = text.front();
    // The empty text was refused above, so there is a kind letter to skip.
    Fields f(text.substr(1));
    const std::string what = std::string("a malformed ") + message.kind + " message";
    switch (message.kind) {
        case 'R':
            if (!DecodeRequest(f, message.request, what, error)) return std::nullopt;
            break;
        case 'A':
            if (!f.Text(DxpNameWidth, message.accept.followerName) ||
                !f.Letter(message.accept.code) || message.accept.code < '0' ||
                message.accept.code > '9')
                return Refused(error, what);
            message.accept.followerName = Trimmed(message.accept.followerName);
            break;
        case 'M':
            if (!DecodeMove(f, message.move)) return Refused(error, what);
            break;
        case 'E':
            if (!f.Letter(message.end.reason) || !f.Letter(message.end.stop) ||
                message.end.reason < '0' || message.end.reason > '3' ||
                (message.end.stop != '0' && message.end.stop != '1'))
                return Refused(error, what);
            break;
        case 'C': message.chat.text = std::string(f.Rest()); break;
        case 'B': {
            char side = 0;
            if (!f.Number(3, message.back.moveNumber) || !f.Letter(side) ||
                message.back.moveNumber < 1 || (side != 'W' && side != 'Z'))
                return Refused(error, what);
            message.back.whiteToMove = side == 'W';
            break;
        }
        case 'K':
            if (!f.Letter(message.backAccept.code) || message.backAccept.code < '0' ||
                message.backAccept.code > '9')
                return Refused(error, what);
            break;
        default: return Refused(error, std::string("an unknown message '") + message.kind + "'");
    }
    // Fields that are each valid are not enough: a longer message of the same kind is refused as
    // well.
    if (!f.Done()) return Refused(error, what + ": text left over");
    return message;
}

DxpMove DxpMoveOf(const rules::Move& move, int seconds) {
    DxpMove out{seconds, move.Origin(), move.Final(), {}};
    // Bit k stands for square k. Each round takes the lowest bit and clears it, so squares 22 and
    // 31 come out in that order.
    for (std::uint64_t taken = move.TakenSquares(); taken != 0; taken &= taken - 1)
        out.taken.push_back(std::countr_zero(taken));
    return out;
}

// Returns the program's own legal move that matches the peer's, or nullopt. The taken squares are
// compared as a set, so their order does not matter.
std::optional<rules::Move> LegalDxpMove(const DxpMove& move, const rules::Position& position) {
    std::uint64_t named = 0;
    for (const int k : move.taken) {
        // The range check must come first: it keeps the shift within 64 bits. A square named twice
        // is refused, as the set would hide it.
        if (!Square(k) || (named & (std::uint64_t{1} << k))) return std::nullopt;
        named |= std::uint64_t{1} << k;
    }
    std::optional<rules::Move> found;
    for (const rules::Move& m : rules::LegalMoves(position)) {
        if (m.Origin() != move.from || m.Final() != move.to) continue;
        if (!move.taken.empty() && m.TakenSquares() != named) continue;
        // With no taken squares named, two different captures between the same squares cannot be
        // told apart, so neither is chosen. If they are named, the first match is kept.
        if (move.taken.empty() && m.IsCapture() && found && !found->SameMove(m))
            return std::nullopt;
        if (!found) found = m;
    }
    return found;
}

// Removes the complete messages from `buffer` and leaves an unfinished tail for the next call.
// From "ab\0cd" it returns "ab" and keeps "cd".
std::vector<std::string> TakeDxpMessages(std::string& buffer) {
    std::vector<std::string> out;
    std::size_t at = 0;
    for (;;) {
        const auto end = buffer.find('\0', at);
        if (end == std::string::npos) {
            // An unfinished tail over the limit is handed out as it is, so that DecodeDxp refuses
            // it by its size and the buffer does not grow without end.
            if (buffer.size() - at > DxpMaxMessage) {
                out.push_back(buffer.substr(at));
                at = buffer.size();
            }
            break;
        }
        out.push_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    // Erased once, after the loop, so `at` stays a valid offset while messages are being cut.
    buffer.erase(0, at);
    return out;
}

}  // namespace game
