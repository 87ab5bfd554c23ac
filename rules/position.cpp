#include "rules/position.h"

#include <algorithm>
#include <memory>

#include "rules/internal.h"
#include "rules/stack.h"

namespace rules {

Position OpeningPosition() {
    Position p;
    SetOpeningPosition(p.board);
    return p;
}

std::uint64_t Move::TakenSquares() const {
    std::uint64_t mask = 0;
    if (IsCapture())
        for (int i = 1; i <= length; i += 2) mask |= std::uint64_t{1} << path[i];
    return mask;
}

bool Move::SameMove(const Move& other) const {
    return Origin() == other.Origin() && Final() == other.Final() &&
           TakenSquares() == other.TakenSquares();
}

std::vector<Move> LegalMoves(const Position& position, bool* dropped) {
    // Ply 0 alone, read back at once: nothing of the stack needs clearing.
    const auto stack = std::make_unique<SearchStack>(SearchStack::Unfilled{});
    stack->Ply = 0;
    stack->BoardStack[0] = position.board;
    GenerateMoves(*stack, GenerationSide(position.sideToMove));
    if (dropped) *dropped = stack->MovesDropped;
    const int length = stack->CaptureSlots[0];
    std::vector<Move> moves(static_cast<std::size_t>(stack->MoveCount));
    for (int i = 0; i < stack->MoveCount; ++i) {
        Move& m = moves[static_cast<std::size_t>(i)];
        const MoveRecord& record = stack->PlyMoveLists[0][i + 1];
        std::copy_n(record.begin(), length + 2, m.path.begin());
        m.length = static_cast<std::uint8_t>(length);
    }
    return moves;
}

int LongestCaptureFrom(const Position& position, Square square) {
    // The capture routines of one piece are the person's (White's): Black's
    // piece is looked at on the board turned round.
    const bool white = position.sideToMove == Side::White;
    const Square s = white ? square : static_cast<Square>(51 - square);
    if (s < 1 || s > 50) return 0;
    const Board board = white ? position.board : MirroredBoard(position.board);
    const bool king = board[s] == HumanKing;
    if (!king && board[s] != HumanMan) return 0;
    const auto stack = std::make_unique<SearchStack>(SearchStack::Unfilled{});
    stack->Ply = 0;
    stack->BoardStack[0] = board;
    stack->CaptureSlots[0] = 0;
    stack->Captures.CandidateCount = 0;
    stack->Captures.KeptCandidates = 0;
    stack->Captures.CapturingSquare = s;
    stack->Captures.PathLength = 0;
    if (king) detail::GenerateKingCapturesHuman(*stack);
    else detail::GenerateManCapturesHuman(*stack);
    return (stack->CaptureSlots[0] + 1) / 2;
}

Position Play(const Position& position, const Move& move) {
    return {BoardAfterMove(position.board, move.path, move.length), Opponent(position.sideToMove)};
}

Board MirroredBoard(const Board& board) {
    auto swapped = [](char piece) {
        switch (piece) {
            case HumanMan: return ComputerMan;
            case ComputerMan: return HumanMan;
            case HumanKing: return ComputerKing;
            case ComputerKing: return HumanKing;
            default: return piece;
        }
    };
    Board mirrored = board;
    for (int s = 1; s <= 50; ++s) mirrored[s] = swapped(board[51 - s]);
    return mirrored;
}

Position Mirrored(const Position& position) {
    return {MirroredBoard(position.board), Opponent(position.sideToMove)};
}

Move MirroredMove(const Move& move) {
    Move m = move;
    for (int k = 0; k <= move.length + 1; ++k)
        if (move.path[k] != 0) m.path[k] = static_cast<Square>(51 - move.path[k]);
    return m;
}

}  // namespace rules
