// PDN moves against the rules: finding the legal move a text stands for,
// writing a legal move, and playing a game through.
#include "savedgames/notation.h"

#include <algorithm>

namespace savedgames {

namespace {

bool Fail(std::string* error, std::string_view reason) {
    if (error) *error = std::string(reason);
    return false;
}

// Whether the landing squares given (between origin and final) are landing
// squares of the capture, in order.
bool LandingsFit(const PdnMove& move, const rules::Move& m, SquareMapping mapping) {
    std::size_t given = 1;
    for (int i = 2; i < m.length + 1 && given + 1 < move.squares.size(); i += 2)
        if (m.path[i] == mapping.Internal(move.squares[given])) ++given;
    return given + 1 >= move.squares.size();
}

// The direction (0..3, as the rules' neighbour table) from square a toward b
// on one diagonal.
int DirectionOf(int a, int b) {
    const bool up = rules::RowOfSquare[b] < rules::RowOfSquare[a];
    const bool right = rules::ColumnOfSquare[b] > rules::ColumnOfSquare[a];
    return up ? (right ? 1 : 0) : (right ? 2 : 3);
}

// The square written for the landing between jump i and jump i + 1 (i from
// 1): where the piece turns, or, when it goes on straight, the square just
// behind the piece taken; of the routes that take the same pieces, that one
// names the path as the federation's notation does.
int IntermediateSquare(const rules::MoveRecord& m, int i) {
    const int from = m[2 * i - 2], taken = m[2 * i - 1], landing = m[2 * i];
    const int nextTaken = m[2 * i + 1];
    const int direction = DirectionOf(from, taken);
    if (DirectionOf(landing, nextTaken) != direction) return landing;
    return rules::NeighbourTable[direction][taken];
}

std::string MoveLabel(int halfMove, bool blackFirst, int firstMoveNumber, const PdnMove& move) {
    const int turn = halfMove + (blackFirst ? 1 : 0);
    std::string label = std::to_string(firstMoveNumber + turn / 2);
    label += turn % 2 == 0 ? ". " : "... ";
    return label + PdnMoveText(move);
}

}  // namespace

std::vector<rules::Move> LegalMoves(const rules::Board& board, std::uint8_t side) {
    return rules::LegalMoves({board, rules::SideOf(side)});
}

int MatchMove(const PdnMove& move, const std::vector<rules::Move>& moves, SquareMapping mapping,
              std::string* error) {
    if (move.squares.size() < 2) return Fail(error, "an incomplete move"), -1;
    for (int s : move.squares)
        if (s < 1 || s > 50) return Fail(error, "a square outside 1 to 50"), -1;
    const int origin = mapping.Internal(move.squares.front());
    const int final = mapping.Internal(move.squares.back());
    int found = -1;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const rules::Move& m = moves[i];
        if (m.Origin() != origin || m.Final() != final) continue;
        if (move.squares.size() > 2 && !(m.IsCapture() && LandingsFit(move, m, mapping))) continue;
        if (found < 0) {
            found = static_cast<int>(i);
        } else if (!moves[static_cast<std::size_t>(found)].SameMove(m)) {
            return Fail(error, "an ambiguous capture: give its landing squares"), -1;
        }
    }
    if (found < 0) return Fail(error, "no legal move fits"), -1;
    return found;
}

PdnMove MoveToPdn(const rules::Move& move, const std::vector<rules::Move>& moves,
                  SquareMapping mapping) {
    PdnMove out;
    out.capture = move.IsCapture();
    out.squares.push_back(mapping.Pdn(move.Origin()));
    bool shared = false;
    if (out.capture)
        for (const rules::Move& other : moves)
            if (!shared)
                shared = other.Origin() == move.Origin() && other.Final() == move.Final() &&
                         !other.SameMove(move);
    if (shared)
        for (int i = 1; 2 * i < move.length + 1; ++i)
            out.squares.push_back(mapping.Pdn(IntermediateSquare(move.path, i)));
    out.squares.push_back(mapping.Pdn(move.Final()));
    return out;
}

std::string PdnMoveText(const PdnMove& move) {
    std::string out;
    for (std::size_t i = 0; i < move.squares.size(); ++i) {
        if (i > 0) out += move.capture ? 'x' : '-';
        out += std::to_string(move.squares[i]);
    }
    return out;
}

std::string MoveText(const rules::Move& move, const std::vector<rules::Move>& moves,
                     SquareMapping mapping) {
    return PdnMoveText(MoveToPdn(move, moves, mapping));
}

bool ReplayMoves(rules::Board& board, std::uint8_t& side, const std::vector<PdnMove>& moves,
                 SquareMapping mapping, int firstMoveNumber, std::string* error) {
    const bool blackFirst = (side == rules::ComputerSide) != mapping.computerIsWhite;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const rules::Position position{board, rules::SideOf(side)};
        const std::vector<rules::Move> legal = rules::LegalMoves(position);
        std::string why;
        const int found = MatchMove(moves[i], legal, mapping, &why);
        if (found < 0) {
            return Fail(error,
                        "move " +
                            MoveLabel(static_cast<int>(i), blackFirst, firstMoveNumber, moves[i]) +
                            ": " + why);
        }
        board = rules::Play(position, legal[static_cast<std::size_t>(found)]).board;
        side = side == rules::HumanSide ? rules::ComputerSide : rules::HumanSide;
    }
    return true;
}

bool ReplayGame(const PdnGame& game, bool computerIsWhite, rules::Board& board, std::uint8_t& side,
                std::string* error) {
    FenPosition start;
    if (!GameStart(game, start, error)) return false;
    rules::Board played = BoardFromFen(start, computerIsWhite);
    std::uint8_t toMove = SideToMove(start, computerIsWhite);
    if (!ReplayMoves(played, toMove, game.moves, SquareMapping{computerIsWhite},
                     game.firstMoveNumber, error))
        return false;
    board = played;
    side = toMove;
    return true;
}

}  // namespace savedgames
