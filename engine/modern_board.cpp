/*
 * Keeps a position and its 64-bit hash in step, and turns the rules' moves into the compact from,
 * to and taken form. A node starts with a hash computed from the whole board; after that each
 * played move only XORs in what changed, and both ways must give the same value for the same
 * position. Move generation runs on a scratch stack owned by the generator and copies the results
 * out.
 */
#include "engine/modern_board.h"

#include <algorithm>
#include <bit>

#include "rules/moves.h"

namespace engine::modern {

namespace {

constexpr std::uint64_t SplitMix(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The seed is fixed, so the keys are the same in every run. Each draw advances the state, so
// reordering the draws changes the hashes.
constexpr ZobristKeys MakeKeys() {
    ZobristKeys keys;
    std::uint64_t state = 0x6F7276616E6465ULL;
    for (auto& kind : keys.piece)
        for (auto& key : kind) key = SplitMix(state);
    keys.blackToMove = SplitMix(state);
    return keys;
}

constexpr ZobristKeys Zobrist = MakeKeys();

std::uint64_t HashOfSet(Bits set, PieceKind kind) {
    std::uint64_t h = 0;
    // Clears the lowest set bit each round; an empty set hashes to 0, which leaves an XOR
    // unchanged.
    for (; set != 0; set &= set - 1) h ^= Zobrist.piece[kind][std::countr_zero(set)];
    return h;
}

constexpr Bits WhiteCrowning = rules::RowsMask(1, 5), BlackCrowning = rules::RowsMask(46, 50);

}  // namespace

const ZobristKeys& Keys() { return Zobrist; }

std::uint64_t HashOf(const rules::BitBoard& board, rules::Side side) {
    return HashOfSet(board.humanMen, WhiteMan) ^ HashOfSet(board.humanKings, WhiteKing) ^
           HashOfSet(board.computerMen, BlackMan) ^ HashOfSet(board.computerKings, BlackKing) ^
           (side == rules::Side::Black ? Zobrist.blackToMove : 0);
}

Node NodeOf(const rules::Position& position) {
    Node n;
    n.board = position.board;
    n.side = position.sideToMove;
    n.hash = HashOf(n.board, n.side);
    return n;
}

// Works on a copy, so the parent node stays usable for its other moves. The from and to sets must
// each hold exactly one bit.
Node Played(const Node& node, const Move& move) {
    Node next = node;
    rules::BitBoard& b = next.board;
    const bool white = node.side == rules::Side::White;
    Bits& men = white ? b.humanMen : b.computerMen;
    Bits& kings = white ? b.humanKings : b.computerKings;
    const PieceKind man = white ? WhiteMan : BlackMan, king = white ? WhiteKing : BlackKing;
    const int from = std::countr_zero(move.from), to = std::countr_zero(move.to);
    // XOR toggles the key, so one line serves both directions of the turn.
    std::uint64_t h = node.hash ^ Zobrist.blackToMove;
    if ((men & move.from) != 0) {
        men ^= move.from;
        // Only the final square crowns: a man that merely passes the far row during a capture
        // stays a man.
        if ((move.to & (white ? WhiteCrowning : BlackCrowning)) != 0) {
            kings |= move.to;
            h ^= Zobrist.piece[man][from] ^ Zobrist.piece[king][to];
        } else {
            men |= move.to;
            h ^= Zobrist.piece[man][from] ^ Zobrist.piece[man][to];
        }
    } else {
        // A king's capture may end where it began: the bit is cleared and set again, and the two
        // equal keys cancel.
        kings = (kings ^ move.from) | move.to;
        h ^= Zobrist.piece[king][from] ^ Zobrist.piece[king][to];
    }
    if (move.taken != 0) {
        Bits& theirMen = white ? b.computerMen : b.humanMen;
        Bits& theirKings = white ? b.computerKings : b.humanKings;
        // Must come before the sets are cleared below, or the taken pieces' keys would stay in the
        // hash.
        h ^= HashOfSet(theirMen & move.taken, white ? BlackMan : WhiteMan) ^
             HashOfSet(theirKings & move.taken, white ? BlackKing : WhiteKing);
        theirMen &= ~move.taken;
        theirKings &= ~move.taken;
    }
    next.side = rules::Opponent(node.side);
    next.hash = h;
    return next;
}

Move MoveOf(const rules::Move& move) {
    Move m;
    m.from = rules::BitOfSquare[move.Origin()];
    m.to = rules::BitOfSquare[move.Final()];
    if (move.IsCapture())
        for (int i = 1; i <= move.length; i += 2) m.taken |= rules::BitOfSquare[move.path[i]];
    return m;
}

bool Names(const Move& move, const rules::Move& ruled) { return MoveOf(ruled) == move; }

MoveGenerator::MoveGenerator()
    : stack_(std::make_unique<rules::SearchStack>(rules::SearchStack::Unfilled{})) {}

// Returns how many moves were written, at most capacity, and 0 when the side cannot move. Each
// call overwrites ply 0 of the shared stack.
int MoveGenerator::Generate(const Node& node, Move* out, int capacity) {
    rules::SearchStack& s = *stack_;
    s.Ply = 0;
    s.BoardStack[0] = node.board;
    rules::GenerateMoves(s, rules::GenerationSide(node.side));
    const rules::MoveList& list = s.PlyMoveLists[0];
    const int slots = s.CaptureSlots[0];
    const bool captures = s.CaptureFlag[0] != 0;
    int n = 0;
    for (int i = 1; i <= s.MoveCount && n < capacity; ++i) {
        const rules::MoveRecord& r = list[i];
        Move m;
        m.from = rules::BitOfSquare[r[0]];
        m.to = rules::BitOfSquare[r[slots + 1]];
        if (captures) {
            // Odd entries are the taken squares: with 3 slots, r[1] and r[3] are taken and r[4] is
            // the final square.
            for (int k = 1; k <= slots; k += 2) m.taken |= rules::BitOfSquare[r[k]];
            // Two routes round the same pieces are one move.
            if (std::find(out, out + n, m) != out + n) continue;
        }
        out[n++] = m;
    }
    return n;
}

}  // namespace engine::modern
