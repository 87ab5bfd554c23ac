// The evaluation of the search of levels 6 to 9, made for international
// draughts: a sum of weighted terms counted for each side from its own
// side of the board, the weights blended between the middle game and the
// ending by the men left, and the endings the draw rules make drawn.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/modern_board.h"

namespace engine::modern {

// Scores are hundredths of a man, for the side to move.
constexpr int ManValue = 100;

// The terms, each counted for a side as it stands on the board seen from
// that side's own end (its men moving toward squares 1 to 5).
enum Term : int {
    MenTerm,
    KingsTerm,
    // A man on square 6 to 50: development, tempo, the centre and the edges.
    FirstSquareTerm,
    // The two squares ahead of a man, and the two behind it, each empty, own,
    // the other side's or off the board: the men's local formations, which
    // hold the locks and hooks (a man held by two in front, a man behind its
    // neighbour on the edge).
    FirstFrontTerm = FirstSquareTerm + 45,
    FirstBackTerm = FirstFrontTerm + 16,
    // Three men one behind the other on a diagonal: the tail of a formation.
    TailTerm = FirstBackTerm + 16,
    // A man on the other side's front squares 22, 23 or 24, held by both its
    // back squares, or not.
    OutpostHeldTerm,
    OutpostAloneTerm,
    // The difference of the men on the two wings (columns 1 to 5 and 6 to 10).
    WingImbalanceTerm,
    // The men with no free square ahead, and the other side's men whose two
    // squares ahead are both ours.
    BlockedMenTerm,
    HeldMenTerm,
    // The quiet moves of the men.
    MobilityTerm,
    // A man with no piece of the other side in its way to the crowning row,
    // the other side without a king: by rows to go, 1 to 4.
    FirstRunawayTerm,
    // A man one row from crowning with a free square ahead.
    BreakthroughTerm = FirstRunawayTerm + 4,
    // A king on the main diagonal (46 to 5), and the squares the kings reach.
    MainDiagonalKingTerm,
    KingMobilityTerm,
    // For the side to move only: a capture of the other side threatens.
    ThreatenedTerm,
    TermCount
};

struct Weights {
    std::array<std::int16_t, TermCount> middle{}, ending{};
};
// The committed table, engine/modern_weights.h.
const Weights& TunedWeights();

// The men left on the board at which the weights are the middle game's
// alone; fewer blend toward the ending's.
constexpr int PhaseMen = 30;

// The evaluation of a position without a capture for the side to move.
int Evaluate(const Node& node, const Weights& weights = TunedWeights());

// The terms of a position for the side to move, own less the other side's
// (ThreatenedTerm the side to move's own), and the phase the weights blend
// by: Evaluate is the sum of these times the blended weights, before the
// endings are scaled.
struct TermCounts {
    std::array<int, TermCount> value{};
    int phase = 0;  // 0 to PhaseMen: the middle game's share, out of PhaseMen
};
TermCounts CountTerms(const Node& node);

// What the draw rules make of the material alone: the share of the score
// kept, out of 16 (0 for an ending that cannot be won).
int EndingScale(const Node& node);

}  // namespace engine::modern
