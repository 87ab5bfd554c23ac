// The position model: squares, piece codes, the Board and the constant
// geometry tables.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace rules {

using Square = std::uint8_t;
constexpr Square OffBoard = 51;

using PieceCode = char;
constexpr PieceCode EmptySquare = '0';
constexpr PieceCode HumanMan = '1';
constexpr PieceCode ComputerMan = '2';
constexpr PieceCode HumanKing = '3';
constexpr PieceCode ComputerKing = '4';
constexpr PieceCode BoardGuard = '7';

// Squares 1..50 and the guard at 51; index 0 is unused so that square k is
// character k, as in the text form.
struct Board {
    std::array<char, 52> cells{};

    char& operator[](std::size_t k) { return cells[k]; }
    char operator[](std::size_t k) const { return cells[k]; }

    // The 51 characters in square order, ending in the guard.
    std::string_view Text() const { return {cells.data() + 1, 51}; }
    bool operator==(const Board& other) const { return Text() == other.Text(); }
};

constexpr int PlyCount = 22;       // plies 0..21
constexpr int MaterialPlies = 51;  // MaterialBalance is indexed 0..50

// Direction 0 up-left, 1 up-right, 2 down-right, 3 down-left.
extern const std::array<std::array<Square, 52>, 4> NeighbourTable;
extern const std::array<std::uint8_t, 51> RowOfSquare;
extern const std::array<std::uint8_t, 51> ColumnOfSquare;

// Squares 1..50 empty, the guard on 51.
void ClearBoard(Board& board);
// Computer men on 1..20, human men on 31..50.
void SetOpeningPosition(Board& board);
// Parses the 51-character text form ('0'..'4' on 1..50, '7' last).
bool BoardFromText(std::string_view text, Board& board);

struct SearchStack;
// Counts the four kinds of piece on Board[Ply] into the counters of Ply.
void CountPieces(SearchStack& stack);

}  // namespace rules
