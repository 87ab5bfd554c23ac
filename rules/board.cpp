#include "rules/board.h"

#include <bit>
#include <cstring>

#include "rules/bitboard.h"
#include "rules/stack.h"

namespace rules {

namespace {

constexpr int RowOf(int s) { return (s - 1) / 5; }
constexpr int ColumnOf(int s) {
    int r = RowOf(s);
    return 2 * ((s - 1) % 5) + (r % 2 == 0 ? 1 : 0);
}

constexpr std::array<std::array<Square, 52>, 4> MakeNeighbours() {
    constexpr int dr[4] = {-1, -1, 1, 1};
    constexpr int dc[4] = {-1, 1, 1, -1};
    std::array<std::array<Square, 52>, 4> t{};
    for (int d = 0; d < 4; ++d) {
        t[d][0] = OffBoard;
        t[d][51] = OffBoard;
        for (int s = 1; s <= 50; ++s) {
            int r = RowOf(s) + dr[d], c = ColumnOf(s) + dc[d];
            t[d][s] = (r < 0 || r > 9 || c < 0 || c > 9) ? OffBoard
                                                         : static_cast<Square>(5 * r + c / 2 + 1);
        }
    }
    return t;
}

template <int (*F)(int)>
constexpr std::array<std::uint8_t, 51> MakeTable() {
    std::array<std::uint8_t, 51> t{};
    for (int s = 1; s <= 50; ++s) t[s] = static_cast<std::uint8_t>(F(s));
    return t;
}

}  // namespace

constexpr std::array<std::array<Square, 52>, 4> Neighbours = MakeNeighbours();
const std::array<std::array<Square, 52>, 4> NeighbourTable = Neighbours;
const std::array<std::uint8_t, 51> RowOfSquare = MakeTable<RowOf>();
const std::array<std::uint8_t, 51> ColumnOfSquare = MakeTable<ColumnOf>();

static_assert(Neighbours[0][7] == 1 && Neighbours[1][6] == 1);
static_assert(Neighbours[2][1] == 7 && Neighbours[3][1] == 6);
static_assert(Neighbours[0][6] == OffBoard && Neighbours[1][15] == OffBoard);
static_assert(Neighbours[3][41] == 46 && Neighbours[2][45] == OffBoard);

void ClearBoard(Board& board) {
    board.cells[0] = EmptySquare;
    for (int k = 1; k <= 50; ++k) board[k] = EmptySquare;
    board[51] = BoardGuard;
}

void SetOpeningPosition(Board& board) {
    ClearBoard(board);
    for (int k = 1; k <= 20; ++k) board[k] = ComputerMan;
    for (int k = 31; k <= 50; ++k) board[k] = HumanMan;
}

bool BoardFromText(std::string_view text, Board& board) {
    if (text.size() != 51 || text[50] != BoardGuard) return false;
    for (int k = 0; k < 50; ++k)
        if (text[k] < EmptySquare || text[k] > ComputerKing) return false;
    ClearBoard(board);
    for (int k = 1; k <= 50; ++k) board[k] = text[k - 1];
    return true;
}

BitBoard::BitBoard(const Board& board) {
    for (int s = 1; s <= 50; ++s) {
        const Bits bit = BitOfSquare[s];
        switch (board[s]) {
            case HumanMan: humanMen |= bit; break;
            case ComputerMan: computerMen |= bit; break;
            case HumanKing: humanKings |= bit; break;
            case ComputerKing: computerKings |= bit; break;
            default: break;
        }
    }
}

Board BitBoard::ToBoard() const {
    Board board;
    board.cells[0] = EmptySquare;
    std::memset(board.cells.data() + 1, EmptySquare, 50);
    board[51] = BoardGuard;
    auto put = [&board](Bits set, PieceCode code) {
        for (; set != 0; set &= set - 1) board[SquareOfBit[std::countr_zero(set)]] = code;
    };
    put(humanMen, HumanMan);
    put(computerMen, ComputerMan);
    put(humanKings, HumanKing);
    put(computerKings, ComputerKing);
    return board;
}

void CountPieces(SearchStack& stack) {
    const BitBoard& b = stack.BoardStack[stack.Ply];
    stack.HumanMenCount[stack.Ply] = static_cast<std::uint8_t>(std::popcount(b.humanMen));
    stack.ComputerMenCount[stack.Ply] = static_cast<std::uint8_t>(std::popcount(b.computerMen));
    stack.HumanKingsCount[stack.Ply] = static_cast<std::uint8_t>(std::popcount(b.humanKings));
    stack.ComputerKingsCount[stack.Ply] = static_cast<std::uint8_t>(std::popcount(b.computerKings));
}

}  // namespace rules
