// Standard notation: positions as FEN strings and games as PDN, with the
// moves checked against the rules. Pure functions: no screen, no keys, no game
// state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/board.h"
#include "rules/moves.h"
#include "rules/position.h"

namespace savedgames {

// ---------------------------------------------------------------------------
// Squares. PDN and FEN number from White's side: White's men start on 31..50
// and crown on 1..5. White is the side that started the game.

struct SquareMapping {
    bool computerIsWhite = false;
    // The board turned half round maps square k to 51 - k, both ways.
    int Internal(int pdnSquare) const { return computerIsWhite ? 51 - pdnSquare : pdnSquare; }
    int Pdn(int internalSquare) const { return Internal(internalSquare); }
};

// ---------------------------------------------------------------------------
// FEN.

enum class FenPiece : std::uint8_t { Empty, WhiteMan, WhiteKing, BlackMan, BlackKing };

struct FenPosition {
    std::array<FenPiece, 51> squares{};  // PDN squares 1..50; 0 unused
    bool whiteToMove = true;
    bool operator==(const FenPosition&) const = default;
};

// White men on 31..50, Black men on 1..20, White to move.
FenPosition OpeningFen();

// Reads "W:W31-50:B1-20" and its variants: W and B and K in either case,
// ranges, blanks around the parts, an optional trailing dot, surrounding
// quotes, empty piece lists, trailing ":H.." and ":F.." counters (ignored).
// On failure `position` is unchanged and `error` gets a short reason.
bool ReadFen(std::string_view text, FenPosition& position, std::string* error = nullptr);
// Whether a game can reach the position: no man stands where it would have
// been crowned (White's on 1..5, Black's on 46..50) and neither side has
// more than the 20 pieces it starts with. `error` says what cannot be.
bool PositionCanOccur(const FenPosition& position, std::string* error = nullptr);
// "W:WK10,31,32:B1,2": side to move, White's pieces, Black's pieces, each list
// in increasing square order, kings marked K, no ranges, no trailing dot.
std::string WriteFen(const FenPosition& position);

// The person's pieces ('1', '3') are White's when the computer is not white.
rules::Board BoardFromFen(const FenPosition& position, bool computerIsWhite);
FenPosition FenFromBoard(const rules::Board& board, bool computerIsWhite, std::uint8_t sideToMove);
// rules::HumanSide or rules::ComputerSide.
std::uint8_t SideToMove(const FenPosition& position, bool computerIsWhite);

// ---------------------------------------------------------------------------
// PDN reading.

constexpr std::size_t MaxPdnSize = 1024 * 1024;
constexpr int MaxPdnGames = 2000;
constexpr int MaxPdnMoves = 1000;  // half-moves of one game

struct PdnMove {
    // PDN squares: origin, the landing squares given, final square.
    std::vector<int> squares;
    bool capture = false;
    bool operator==(const PdnMove&) const = default;
};

struct PdnTag {
    std::string name;
    std::string value;
    bool operator==(const PdnTag&) const = default;
};

struct PdnGame {
    std::vector<PdnTag> tags;    // in file order
    std::vector<PdnMove> moves;  // the main line
    std::string result;          // the terminator, empty when there is none
    int firstMoveNumber = 1;
    // The game's first comment {..} outside variations, blanks and line ends
    // made single blanks, its first MaxCommentKept bytes.
    std::string comment;

    // The value of the tag, or nullptr.
    const std::string* Tag(std::string_view name) const;
};

constexpr std::size_t MaxCommentKept = 1000;

// Reads every game of a file. Accepted results: "2-0", "0-2", "1-1", "0-0",
// "1-0", "0-1", "1/2-1/2" and "*". Comments {..}, ;.. and %.. lines,
// variations (..) at any depth, NAGs ($n) and move strengths (! ?) are
// skipped. Lines end in LF, CR LF or CR alone. On failure `games` is
// unchanged and `error` tells the line and why; `faultLine` gets the line.
bool ReadPdn(std::string_view text, std::vector<PdnGame>& games, std::string* error = nullptr,
             int* faultLine = nullptr);

// The position a game starts from: its FEN tag, or the opening.
bool GameStart(const PdnGame& game, FenPosition& start, std::string* error = nullptr);

// ---------------------------------------------------------------------------
// Moves against the rules.

// The legal moves of `side` (rules::HumanSide or rules::ComputerSide) on
// `board`, in the order of the generation.
std::vector<rules::Move> LegalMoves(const rules::Board& board, std::uint8_t side);

// The index in `moves` (the legal moves of one position) of the move the text
// stands for, or -1 with the reason. The short form "origin x final" must not
// fit two different captures; landing squares given must be landing squares
// of the capture, in order.
int MatchMove(const PdnMove& move, const std::vector<rules::Move>& moves, SquareMapping mapping,
              std::string* error = nullptr);

// The PDN form of a legal move: "32-28", "19x28", or the full path "26x37x48"
// when another legal capture shares its origin and final square.
PdnMove MoveToPdn(const rules::Move& move, const std::vector<rules::Move>& moves,
                  SquareMapping mapping);
std::string MoveText(const rules::Move& move, const std::vector<rules::Move>& moves,
                     SquareMapping mapping);
std::string PdnMoveText(const PdnMove& move);

// Plays the moves from `board` with `side` to move, each one matched against
// the legal moves and made by the rules (crowning included). On an illegal
// move stops with its number in `error` and leaves board and side as they
// were before it; returns whether every move was played.
bool ReplayMoves(rules::Board& board, std::uint8_t& side, const std::vector<PdnMove>& moves,
                 SquareMapping mapping, int firstMoveNumber = 1, std::string* error = nullptr);
// From the game's start to its last move; board and side change only when
// every move is legal.
bool ReplayGame(const PdnGame& game, bool computerIsWhite, rules::Board& board, std::uint8_t& side,
                std::string* error = nullptr);

// ---------------------------------------------------------------------------
// PDN writing.

// What an annotated game adds to its moves: after half-move i a move
// strength ("?", "??", or nothing) and a comment (its text without braces,
// or nothing); and a comment before the result. The reader skips them all.
struct MoveNote {
    std::string strength;
    std::string comment;
};
struct PdnNotes {
    std::vector<MoveNote> moves;  // by half-move; the moves past its end have none
    std::string closing;
};

// Tags Event, Date, White, Black, Result, GameType "20", FEN when the game
// does not start from the opening, then the game's other tags; the moves
// numbered, with their notes, lines of at most 80 characters (a comment
// longer than a line aside), the result, a blank line. Lines end in CR LF,
// as the saved games do.
std::string WritePdnGame(const PdnGame& game, const PdnNotes& notes = {});

}  // namespace savedgames
