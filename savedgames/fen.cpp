// FEN positions: reading the forms found in the wild, writing one strict form,
// and turning them into the rules' Board and back.
#include <algorithm>

#include "savedgames/notation.h"

namespace savedgames {

namespace {

bool Fail(std::string* error, std::string_view reason) {
    if (error) *error = std::string(reason);
    return false;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// A square number 1..50 made of digits only; -1 otherwise.
int SquareNumber(std::string_view s) {
    s = Trim(s);
    if (s.empty() || s.size() > 2) return -1;
    int value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return -1;
        value = 10 * value + (c - '0');
    }
    return value >= 1 && value <= 50 ? value : -1;
}

// One colour's list after its letter: "31,32,K10", "31-35", "" (no piece).
bool ReadPieces(std::string_view list, bool white, FenPosition& position, std::string* error) {
    list = Trim(list);
    if (list.empty()) return true;
    std::size_t start = 0;
    while (start <= list.size()) {
        const std::size_t comma = std::min(list.find(',', start), list.size());
        std::string_view item = Trim(list.substr(start, comma - start));
        start = comma + 1;
        if (item.empty()) return Fail(error, "a square missing between two commas");
        bool king = false;
        if (Upper(item.front()) == 'K') {
            king = true;
            item = Trim(item.substr(1));
        }
        int from = 0, to = 0;
        if (const std::size_t dash = item.find('-'); dash != std::string_view::npos) {
            from = SquareNumber(item.substr(0, dash));
            to = SquareNumber(item.substr(dash + 1));
            if (from < 0 || to < 0) return Fail(error, "a square outside 1 to 50");
            if (from > to) return Fail(error, "a range backwards");
        } else {
            from = to = SquareNumber(item);
            if (from < 0) return Fail(error, "a square outside 1 to 50");
        }
        const FenPiece piece = white ? (king ? FenPiece::WhiteKing : FenPiece::WhiteMan)
                                     : (king ? FenPiece::BlackKing : FenPiece::BlackMan);
        for (int s = from; s <= to; ++s) {
            if (position.squares[s] != FenPiece::Empty) return Fail(error, "a square given twice");
            position.squares[s] = piece;
        }
        if (comma == list.size()) break;
    }
    return true;
}

bool IsCounter(std::string_view part) {
    // ":H0" (moves since the last capture) and ":F1" (move number) of some sites.
    if (part.size() < 2 || (Upper(part[0]) != 'H' && Upper(part[0]) != 'F')) return false;
    for (char c : part.substr(1))
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

FenPosition OpeningFen() {
    FenPosition p;
    for (int s = 1; s <= 20; ++s) p.squares[s] = FenPiece::BlackMan;
    for (int s = 31; s <= 50; ++s) p.squares[s] = FenPiece::WhiteMan;
    p.whiteToMove = true;
    return p;
}

bool ReadFen(std::string_view text, FenPosition& position, std::string* error) {
    text = Trim(text);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = Trim(text.substr(1, text.size() - 2));
    if (!text.empty() && text.back() == '.') text = Trim(text.substr(0, text.size() - 1));
    if (text.empty()) return Fail(error, "an empty position");
    if (text.size() > 1000) return Fail(error, "a position too long");

    FenPosition read;
    const char side = Upper(text.front());
    if (side != 'W' && side != 'B') return Fail(error, "the side to move neither W nor B");
    read.whiteToMove = side == 'W';
    std::string_view rest = Trim(text.substr(1));
    if (rest.empty() || rest.front() != ':') return Fail(error, "no colon after the side to move");

    bool seen[2] = {false, false};
    while (!rest.empty()) {
        rest.remove_prefix(1);  // the ':'
        const std::size_t next = std::min(rest.find(':'), rest.size());
        const std::string_view part = Trim(rest.substr(0, next));
        rest = rest.substr(next);
        if (part.empty()) return Fail(error, "a list of pieces without its colour");
        const char colour = Upper(part.front());
        if (colour == 'W' || colour == 'B') {
            const bool white = colour == 'W';
            if (seen[white]) return Fail(error, "a colour given twice");
            seen[white] = true;
            if (!ReadPieces(part.substr(1), white, read, error)) return false;
        } else if (IsCounter(part)) {
            continue;
        } else {
            return Fail(error, "a colour neither W nor B");
        }
    }
    if (!seen[0] || !seen[1]) return Fail(error, "White's or Black's list missing");
    position = read;
    return true;
}

bool PositionCanOccur(const FenPosition& position, std::string* error) {
    int pieces[2] = {0, 0};  // Black's, White's
    for (int s = 1; s <= 50; ++s) {
        const FenPiece p = position.squares[s];
        if (p == FenPiece::Empty) continue;
        const bool white = p == FenPiece::WhiteMan || p == FenPiece::WhiteKing;
        ++pieces[white];
        // White's men crown on 1..5, Black's on 46..50.
        const bool crowningRow = white ? s <= 5 : s >= 46;
        if (crowningRow && (p == FenPiece::WhiteMan || p == FenPiece::BlackMan))
            return Fail(error, std::string(white ? "a white" : "a black") + " man on " +
                                   std::to_string(s) + ", its crowning row");
    }
    for (const bool white : {true, false})
        if (pieces[white] > 20)
            return Fail(error, std::to_string(pieces[white]) + (white ? " white" : " black") +
                                   " pieces, more than a side starts with");
    return true;
}

std::string WriteFen(const FenPosition& position) {
    std::string out(1, position.whiteToMove ? 'W' : 'B');
    for (const bool white : {true, false}) {
        out += white ? ":W" : ":B";
        bool first = true;
        for (int s = 1; s <= 50; ++s) {
            const FenPiece p = position.squares[s];
            const bool man = p == (white ? FenPiece::WhiteMan : FenPiece::BlackMan);
            const bool king = p == (white ? FenPiece::WhiteKing : FenPiece::BlackKing);
            if (!man && !king) continue;
            if (!first) out += ',';
            first = false;
            if (king) out += 'K';
            out += std::to_string(s);
        }
    }
    return out;
}

rules::Board BoardFromFen(const FenPosition& position, bool computerIsWhite) {
    const SquareMapping mapping{computerIsWhite};
    rules::Board board;
    rules::ClearBoard(board);
    for (int s = 1; s <= 50; ++s) {
        const FenPiece p = position.squares[s];
        if (p == FenPiece::Empty) continue;
        const bool white = p == FenPiece::WhiteMan || p == FenPiece::WhiteKing;
        const bool king = p == FenPiece::WhiteKing || p == FenPiece::BlackKing;
        const bool computer = white == computerIsWhite;
        board[mapping.Internal(s)] = computer ? (king ? rules::ComputerKing : rules::ComputerMan)
                                              : (king ? rules::HumanKing : rules::HumanMan);
    }
    return board;
}

FenPosition FenFromBoard(const rules::Board& board, bool computerIsWhite, std::uint8_t sideToMove) {
    const SquareMapping mapping{computerIsWhite};
    FenPosition position;
    for (int k = 1; k <= 50; ++k) {
        const char c = board[k];
        const bool human = c == rules::HumanMan || c == rules::HumanKing;
        const bool computer = c == rules::ComputerMan || c == rules::ComputerKing;
        if (!human && !computer) continue;  // empty, or a mark the rules left
        const bool king = c == rules::HumanKing || c == rules::ComputerKing;
        const bool white = computer == computerIsWhite;
        position.squares[mapping.Pdn(k)] = white
                                               ? (king ? FenPiece::WhiteKing : FenPiece::WhiteMan)
                                               : (king ? FenPiece::BlackKing : FenPiece::BlackMan);
    }
    position.whiteToMove = (sideToMove == rules::ComputerSide) == computerIsWhite;
    return position;
}

std::uint8_t SideToMove(const FenPosition& position, bool computerIsWhite) {
    return position.whiteToMove == computerIsWhite ? rules::ComputerSide : rules::HumanSide;
}

}  // namespace savedgames
