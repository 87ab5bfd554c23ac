// PDN moves against the rules: finding the legal move a text stands for,
// writing a legal move, and playing a game through.
#include "savedgames/notation.h"

#include "rules/stack.h"

#include <algorithm>
#include <cassert>
#include <memory>

namespace savedgames {

namespace {

bool Fail(std::string* error, std::string_view reason) {
    if (error) *error = std::string(reason);
    return false;
}

// Generation works on the rules' ply 0, which may hold the game's own list in
// the middle of a turn: everything it touches there is put back on leaving.
class BorrowedPlyZero {
  public:
    BorrowedPlyZero()
        : ply_(rules::Stack.Ply),
          parent_(rules::Stack.ParentPly),
          board_(rules::Stack.BoardStack[0]),
          count_(rules::Stack.MoveCount),
          slots_(rules::Stack.CaptureSlots[0]),
          flag_(rules::Stack.CaptureFlag[0]),
          dropped_(rules::Stack.MovesDropped),
          list_(std::make_unique<rules::MoveList>(rules::Stack.PlyMoveLists[0])) {}
    ~BorrowedPlyZero() {
        rules::Stack.PlyMoveLists[0] = *list_;
        rules::Stack.MovesDropped = dropped_;
        rules::Stack.CaptureFlag[0] = flag_;
        rules::Stack.CaptureSlots[0] = slots_;
        rules::Stack.MoveCount = count_;
        rules::Stack.BoardStack[0] = board_;
        rules::Stack.ParentPly = parent_;
        rules::Stack.Ply = ply_;
    }
    BorrowedPlyZero(const BorrowedPlyZero&) = delete;
    BorrowedPlyZero& operator=(const BorrowedPlyZero&) = delete;

  private:
    std::uint8_t ply_, parent_;
    rules::Board board_;
    int count_;
    std::uint8_t slots_, flag_;
    bool dropped_;
    std::unique_ptr<rules::MoveList> list_;
};

// The one call into generation; ply 0 is generated complete.
int GenerateAtPlyZero(const rules::Board& board, std::uint8_t side) {
    rules::Stack.Ply = 0;
    rules::Stack.BoardStack[0] = board;
    rules::GenerateMoves(side);
    return rules::Stack.CaptureSlots[0];
}

bool IsCapture(const rules::MoveRecord& m) { return m[1] != 0; }

std::uint64_t TakenSquares(const rules::MoveRecord& m, int slots) {
    std::uint64_t mask = 0;
    if (IsCapture(m))
        for (int i = 1; i <= slots; i += 2) mask |= std::uint64_t{1} << m[i];
    return mask;
}

// Whether the landing squares given (between origin and final) are landing
// squares of the capture, in order.
bool LandingsFit(const PdnMove& move, const rules::MoveRecord& m, int slots,
                 SquareMapping mapping) {
    std::size_t given = 1;
    for (int i = 2; i < slots + 1 && given + 1 < move.squares.size(); i += 2)
        if (m[i] == mapping.Internal(move.squares[given])) ++given;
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

int LegalMoves(const rules::Board& board, std::uint8_t side,
               std::vector<rules::MoveRecord>& moves) {
    BorrowedPlyZero borrowed;
    const int slots = GenerateAtPlyZero(board, side);
    moves.assign(rules::Stack.PlyMoveLists[0].begin() + 1,
                 rules::Stack.PlyMoveLists[0].begin() + 1 + rules::Stack.MoveCount);
    return slots;
}

bool SameMove(const rules::MoveRecord& a, const rules::MoveRecord& b, int captureSlots) {
    return a[0] == b[0] && a[captureSlots + 1] == b[captureSlots + 1] &&
           TakenSquares(a, captureSlots) == TakenSquares(b, captureSlots);
}

int MatchMove(const PdnMove& move, const rules::MoveRecord* list, int count, int captureSlots,
              SquareMapping mapping, std::string* error) {
    assert(captureSlots >= 1 && captureSlots + 1 < rules::RecordLength);
    if (move.squares.size() < 2) return Fail(error, "an incomplete move"), -1;
    for (int s : move.squares)
        if (s < 1 || s > 50) return Fail(error, "a square outside 1 to 50"), -1;
    const int origin = mapping.Internal(move.squares.front());
    const int final = mapping.Internal(move.squares.back());
    int found = -1;
    for (int i = 0; i < count; ++i) {
        const rules::MoveRecord& m = list[i];
        if (m[0] != origin || m[captureSlots + 1] != final) continue;
        if (move.squares.size() > 2 &&
            !(IsCapture(m) && LandingsFit(move, m, captureSlots, mapping)))
            continue;
        if (found < 0) {
            found = i;
        } else if (!SameMove(list[found], m, captureSlots)) {
            return Fail(error, "an ambiguous capture: give its landing squares"), -1;
        }
    }
    if (found < 0) return Fail(error, "no legal move fits"), -1;
    return found;
}

PdnMove MoveToPdn(const rules::MoveRecord& move, int captureSlots, const rules::MoveRecord* list,
                  int count, SquareMapping mapping) {
    assert(captureSlots >= 1 && captureSlots + 1 < rules::RecordLength);
    PdnMove out;
    out.capture = IsCapture(move);
    out.squares.push_back(mapping.Pdn(move[0]));
    bool shared = false;
    if (out.capture)
        for (int i = 0; i < count && !shared; ++i)
            shared = list[i][0] == move[0] && list[i][captureSlots + 1] == move[captureSlots + 1] &&
                     !SameMove(list[i], move, captureSlots);
    if (shared)
        for (int i = 1; 2 * i < captureSlots + 1; ++i)
            out.squares.push_back(mapping.Pdn(IntermediateSquare(move, i)));
    out.squares.push_back(mapping.Pdn(move[captureSlots + 1]));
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

std::string MoveText(const rules::MoveRecord& move, int captureSlots, const rules::MoveRecord* list,
                     int count, SquareMapping mapping) {
    return PdnMoveText(MoveToPdn(move, captureSlots, list, count, mapping));
}

bool ReplayMoves(rules::Board& board, std::uint8_t& side, const std::vector<PdnMove>& moves,
                 SquareMapping mapping, int firstMoveNumber, std::string* error) {
    const bool blackFirst = (side == rules::ComputerSide) != mapping.computerIsWhite;
    BorrowedPlyZero borrowed;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const int slots = GenerateAtPlyZero(board, side);
        std::string why;
        const int found = MatchMove(moves[i], rules::Stack.PlyMoveLists[0].data() + 1,
                                    rules::Stack.MoveCount, slots, mapping, &why);
        if (found < 0) {
            return Fail(error,
                        "move " +
                            MoveLabel(static_cast<int>(i), blackFirst, firstMoveNumber, moves[i]) +
                            ": " + why);
        }
        // Played in place on ply 0 by the rules' own move making.
        rules::Stack.ParentPly = 0;
        rules::MakeMoveOnBoard(found + 1);
        board = rules::Stack.BoardStack[0];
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
