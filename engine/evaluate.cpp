// The tie-break evaluation of a leaf: piece-square values, structure terms,
// fixed patterns, the move that led here and the line's first move.
#include <array>
#include <cstdint>

#include "engine/engine.h"
#include "engine/geometry.h"
#include "game/state.h"
#include "rules/board.h"
#include "rules/moves.h"

namespace engine {

std::uint8_t EvalScore = 0;

namespace {

using Table = std::array<std::uint8_t, 51>;

constexpr Table ComputerManMidgameTable{
    0,
    2, 4, 8, 4, 1,        6, 3, 4, 4, 0,        2, 4, 6, 4, 4,
    4, 3, 6, 6, 1,        2, 5, 8, 5, 2,        3, 3, 4, 3, 2,
    4, 2, 2, 3, 4,        8, 4, 4, 4, 4,        12, 12, 12, 12, 10,
    15, 15, 15, 15, 15};

constexpr Table HumanManMidgameTable{
    0,
    15, 15, 15, 15, 15,   10, 12, 12, 12, 12,   4, 4, 4, 4, 8,
    4, 3, 2, 2, 4,        2, 3, 4, 3, 3,        2, 3, 8, 3, 2,
    1, 6, 6, 3, 4,        4, 4, 6, 4, 2,        0, 4, 4, 3, 6,
    2, 5, 8, 5, 1};

constexpr Table ComputerManEndgameTable{
    0,
    1, 1, 2, 1, 1,        3, 2, 2, 2, 3,        5, 4, 4, 4, 5,
    8, 7, 7, 7, 8,        12, 11, 11, 11, 12,   17, 16, 16, 16, 17,
    23, 22, 22, 22, 23,   32, 31, 31, 31, 32,   87, 46, 46, 46, 47,
    80, 70, 70, 70, 70};

constexpr Table HumanManEndgameTable{
    0,
    70, 70, 70, 70, 80,   47, 46, 46, 46, 47,   32, 31, 31, 31, 32,
    23, 22, 22, 22, 23,   17, 16, 16, 16, 17,   12, 11, 11, 11, 12,
    8, 7, 7, 7, 8,        5, 4, 4, 4, 5,        3, 2, 2, 2, 3,
    1, 1, 2, 1, 1};

// The piece-square value of each side's man, doubled in the midgame and
// signed (the person's values count against the computer).
struct PhaseTables {
    std::array<std::int16_t, 51> human, computer;
};
constexpr PhaseTables MakePhase(bool midgame) {
    PhaseTables t{};
    for (int s = 1; s <= 50; ++s) {
        t.human[s] = static_cast<std::int16_t>(
            midgame ? -2 * HumanManMidgameTable[s] : -HumanManEndgameTable[s]);
        t.computer[s] = static_cast<std::int16_t>(
            midgame ? 2 * ComputerManMidgameTable[s] : ComputerManEndgameTable[s]);
    }
    return t;
}
constexpr PhaseTables Midgame = MakePhase(true);
constexpr PhaseTables Endgame = MakePhase(false);

constexpr char E = rules::EmptySquare;
constexpr char HM = rules::HumanMan;
constexpr char CM = rules::ComputerMan;
constexpr char HK = rules::HumanKing;
constexpr char CK = rules::ComputerKing;

inline bool IsComputerPiece(char c) { return c == CM || c == CK; }
inline bool IsHumanPiece(char c) { return c == HM || c == HK; }

}  // namespace

void Evaluate() {
    using rules::BoardStack;
    const std::uint8_t ply = rules::Ply;
    const char* b = BoardStack[ply].cells.data();
    const std::uint8_t computerMen = rules::ComputerMenCount[ply];
    const PhaseTables& phase = rules::ComputerMenCount[0] > 9 ? Midgame : Endgame;
    const int w = computerMen > 9 ? 4 : 1;

    int e = 100;
    for (int s = 1; s <= 50; ++s) {
        const char c = b[s];
        if (c == E) continue;
        const Around& a = Geometry[s];
        switch (c) {
            case HM: {
                e += phase.human[s];
                for (int d = 0; d < 4; ++d) {
                    const char n = b[a.step[d]];
                    if (n == HM) e -= w;
                    else if (IsComputerPiece(n) && b[a.jump[d]] == E) e -= 5;
                }
                // The two squares behind, then the three two rows behind.
                if (b[a.step[2]] == E && b[a.step[3]] == E) {
                    e += 12;
                    if (b[a.jump[3]] == E && b[a.n3n2] == E && b[a.jump[2]] == E) {
                        e += 15;
                        if (b[a.step[0]] != HM && b[a.step[1]] != HM) e += 15;
                    }
                }
                if (s <= 20 && b[a.step[0]] == E && b[a.step[1]] == E && b[a.jump[0]] == E &&
                    b[a.n1n0] == E && b[a.jump[1]] == E) {
                    e -= 10;
                    if (s <= 15) e -= 20;
                }
                break;
            }
            case HK:
                e -= 80;
                for (int d = 0; d < 4; ++d)
                    if (b[a.step[d]] == HM) e -= 1;
                break;
            case CM: {
                e += phase.computer[s];
                for (int d = 0; d < 4; ++d) {
                    const char n = b[a.step[d]];
                    if (n == CM) e += w;
                    else if (IsHumanPiece(n) && b[a.jump[d]] == E) e += 5;
                }
                if (b[a.step[0]] == E && b[a.step[1]] == E) {
                    e -= 12;
                    if (b[a.jump[1]] == E && b[a.n1n0] == E && b[a.jump[0]] == E) {
                        e -= 15;
                        if (b[a.step[2]] != CM && b[a.step[3]] != CM) e -= 15;
                    }
                }
                if (s >= 30 && b[a.step[2]] == E && b[a.step[3]] == E && b[a.jump[2]] == E &&
                    b[a.n3n2] == E && b[a.jump[3]] == E) {
                    e += 10;
                    if (s >= 35) e += 20;
                }
                break;
            }
            case CK:
                e += 80;
                for (int d = 0; d < 4; ++d)
                    if (b[a.step[d]] == CM) e += 1;
                break;
            default:
                break;
        }
    }

    // Patterns on fixed squares.
    if (b[36] == CM && b[41] == E && b[46] == E && b[47] == E) {
        e += 10;
        if (b[37] == E) {
            e += 10;
            if (b[42] == E) e += 10;
        }
    }
    if (b[15] == HM && b[10] == E && b[5] == E && b[4] == E) {
        e -= 10;
        if (b[14] == E) {
            e -= 10;
            if (b[9] == E) e -= 10;
        }
    }
    if (b[41] == CM && b[46] == E && b[47] == E && b[42] == E) e += 20;
    if (b[10] == HM && b[5] == E && b[4] == E && b[9] == E) e -= 20;
    if (b[46] == HM) {
        if (b[36] == CM) e -= 2;
        else if (b[37] == CM) e += 2;
    }
    if (b[5] == HM) {
        if (b[15] == CM) e += 2;
        else if (b[37] == HM) e -= 2;
    }
    if (b[40] == HM && b[35] == HM) {
        if (b[45] == HM) e -= 15;
        if (b[34] == HM && b[30] == E) e -= 15;
    }
    if (b[11] == CM && b[16] == CM) {
        if (b[6] == CM) e += 15;
        if (b[17] == CM && b[21] == E) e += 15;
    }
    if (b[26] == HM && b[21] == CM) e -= 30;
    if (b[25] == CM && b[30] == HM) e += 30;
    if (b[20] == CM && b[25] != E && b[15] == E) e -= 20;
    if (b[11] == CM && b[16] != E && b[6] == E) e -= 20;

    // Kings against few men.
    const std::uint8_t humanMen = rules::HumanMenCount[ply];
    const std::uint8_t humanKings = rules::HumanKingsCount[ply];
    const std::uint8_t computerKings = rules::ComputerKingsCount[ply];
    if (humanKings >= 1 && humanMen < 3 && computerKings == 0) e -= 30;
    if (computerKings >= 1 && computerMen < 3 && humanKings == 0) e += 30;

    if (ply >= 1) {
        const rules::Square f =
            rules::PlyMoveLists[ply - 1][rules::MoveIndex[ply]][rules::CaptureSlots[ply - 1] + 1];
        if (b[f] == HM && f <= 10) e -= 10;
        if (b[f] == CM && f >= 40) e += 10;
        const rules::MoveRecord& first = rules::PlyMoveLists[0][rules::MoveIndex[1]];
        const rules::Square o = first[0];
        const rules::Square g = first[rules::CaptureSlots[0] + 1];
        if (b[o] == CM && b[g] == CK) e += 30;
        if (b[o] == HM && b[g] == HK) e -= 30;
    }

    if (rules::CaptureFlag[1] != 0) {
        e -= 5;
        if (game::MoveNumber < 15) e -= 20;
    }

    if (computerMen > 9) {
        for (int s = 6; s <= 20; ++s) {
            if (b[s] == HM) e -= 10;
            if (b[51 - s] == CM) e += 10;
        }
    }

    if (e < -190) e = -190;
    if (e > 300) e = 300;
    EvalScore = static_cast<std::uint8_t>((e + 100) / 2 - ply / 4 + 50);
}

}  // namespace engine
