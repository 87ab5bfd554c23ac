// The alpha-beta search over the pair (Score, TieScore), and its root with
// the person's forced captures, the root bookkeeping and the thinking display.
#include "engine/search.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/memory.h"
#include "engine/settings.h"
#include "game/state.h"
#include "platform/backend.h"
#include "platform/graphics.h"

namespace engine {

std::array<ScoreRow, SearchPlies> Score{};
std::array<ScoreRow, SearchPlies> TieScore{};
std::array<std::uint8_t, SearchPlies> MoveLimit{};
std::array<double, SearchPlies> TreeSize{};

std::uint8_t QuietLevel = 1;
std::array<std::uint8_t, QuietLevels> LevelBound{};
std::array<std::uint8_t, QuietLevels> LevelStartPly{};
std::array<std::uint8_t, QuietLevels> ReplyDepth{};

std::uint8_t PlyLimit = 18;
std::int32_t NodeBudget = 0;
std::int32_t RootNodeBudget = 0;
std::int32_t TimeBudget = 0;
std::int32_t SearchStartTime = 0;
std::uint8_t IterationDepth = 0;

int RootMoveCount = 0;
std::array<std::uint8_t, ScoreRowLength> RootScore{};
std::array<std::uint8_t, ScoreRowLength> RootTieScore{};

void (*IterationReport)() = nullptr;

namespace {

using rules::BoardStack;
using rules::ComputerSide;
using rules::HumanSide;
using rules::MaterialBalance;
using rules::MoveIndex;

// A saved game may carry any horizon; deeper than this the Board stack ends.
inline int Horizon() { return std::min<int>(CaptureHorizon, MaxCaptureHorizon); }

// A move count as the byte tables hold it; lists inside the search stay far
// below 255 moves, and the root list is cut to 255 by ChooseComputerMove.
inline std::uint8_t CountByte(int n) { return static_cast<std::uint8_t>(std::min(n, 255)); }

inline std::uint8_t Other(std::uint8_t side) {
    return side == ComputerSide ? HumanSide : ComputerSide;
}

// Long subtrees read no clock; the window must still answer.
unsigned PumpCounter = 0;
inline void KeepWindowAlive() {
    if ((++PumpCounter & 0xFFF) == 0) platform::PumpEvents();
}

// The replies to the capture j that the side to move plays from Board[p],
// searched at ply q = p + 1 inside the same SearchMoves call.
void CaptureSearch(std::uint8_t side, int p, int i) {
    const int q = ++rules::Ply;
    const int captures = rules::MoveCount;
    MoveLimit[q] = CountByte(captures);
    if (captures > 0) TreeSize[q] = TreeSize[p] * captures;
    const bool remembered = q >= 5 && q <= 9;
    MoveIndex[q] = 0;
    while (MoveIndex[q] != MoveLimit[q]) {
        const int j = ++MoveIndex[q];
        Score[q][j] = 0;
        TieScore[q][j] = 0;
        rules::ParentPly = static_cast<std::uint8_t>(p);
        rules::MakeMove();
        bool found = false;
        if (remembered) {
            std::uint8_t s, t;
            LookupPosition(BoardStack[q], static_cast<std::uint8_t>(q), found, s, t);
            if (found) {
                Score[q][j] = s;
                TieScore[q][j] = t;
            }
        }
        if (!found) {
            rules::GenerateMoves(Other(side));
            const int replies = rules::MoveCount;
            MoveLimit[q + 1] = CountByte(replies);
            if (replies > 0 && ReplyDepth[QuietLevel] < MaxQuietLevels && q <= Horizon() &&
                TreeSize[q] <= NodeBudget) {
                ++ReplyDepth[QuietLevel];
                SearchMoves(side);
                --ReplyDepth[QuietLevel];
            } else if (replies == 0) {
                Score[q][j] = side == ComputerSide ? WonScore : LostScore;
            } else {
                Score[q][j] = MaterialBalance[q];
                Evaluate();
                TieScore[q][j] = EvalScore;
            }
            if (remembered)
                StorePosition(BoardStack[q], Score[q][j], TieScore[q][j], static_cast<std::uint8_t>(q));
        }
        const std::uint8_t s = Score[q][j], t = TieScore[q][j];
        const std::uint8_t gs = Score[p - 1][MoveIndex[p - 1]];
        const std::uint8_t gt = TieScore[p - 1][MoveIndex[p - 1]];
        if (side == ComputerSide) {
            BackUpMaximum(s, t, Score[p][i], TieScore[p][i]);
            if (BeatsMinimum(s, t, gs, gt)) MoveLimit[q] = static_cast<std::uint8_t>(j);
        } else {
            BackUpMinimum(s, t, Score[p][i], TieScore[p][i]);
            if (s < gs || (s == gs && t < gt && gt != 250)) MoveLimit[q] = static_cast<std::uint8_t>(j);
        }
    }
    rules::Ply = static_cast<std::uint8_t>(p);
}

// A quiet position at ply p: searched one ply deeper or scored as a leaf.
void Deepen(std::uint8_t side, int p, int i) {
    if (p > 13) {
        ReadClock();
        if (ElapsedSeconds(SearchStartTime, TimeOfDay) > 4 * TimeBudget) PlyLimit = 13;
    }
    const int moves = rules::MoveCount;
    const int start = LevelStartPly[QuietLevel];
    const bool leaf =
        p >= PlyLimit ||
        (moves >= WideThreshold && MoveLimit[p] >= WideThreshold && !TensePosition &&
         (QuietLevel >= 3 || p > 2 * SearchDepth)) ||
        QuietLevel >= MaxQuietLevels ||
        (p - start - start / 4 > LevelPlyAllowance && moves >= 5) ||
        !(TreeSize[p] < NodeBudget);
    if (!leaf) {
        MoveLimit[p + 1] = CountByte(moves);
        ++QuietLevel;
        LevelBound[QuietLevel] = static_cast<std::uint8_t>(
            side == ComputerSide ? MaterialBalance[p] - SearchDepth : MaterialBalance[p] + SearchDepth);
        ReplyDepth[QuietLevel] = 0;
        LevelStartPly[QuietLevel] = static_cast<std::uint8_t>(p);
        SearchMoves(Other(side));
        --QuietLevel;
        return;
    }
    Score[p][i] = MaterialBalance[p];
    Evaluate();
    TieScore[p][i] = ClampTie(side == ComputerSide ? EvalScore + MoveLimit[p] : EvalScore - MoveLimit[p]);
}

}  // namespace

void SearchMoves(std::uint8_t side) {
    KeepWindowAlive();
    const int p = ++rules::Ply;
    if (rules::MoveCount > 0) TreeSize[p] = TreeSize[p - 1] * rules::MoveCount;
    MoveIndex[p] = 0;
    while (MoveIndex[p] != MoveLimit[p]) {
        const int i = ++MoveIndex[p];
        Score[p][i] = 0;
        TieScore[p][i] = 0;
        rules::ParentPly = static_cast<std::uint8_t>(p - 1);
        rules::MakeMove();
        rules::GenerateMoves(side);
        if (rules::CaptureFlag[p] != 0) {
            CaptureSearch(side, p, i);
        } else if (rules::MoveCount == 0) {
            Score[p][i] = side == ComputerSide ? LostScore : WonScore;
        } else {
            const int b = LevelBound[QuietLevel];
            const int m = MaterialBalance[p];
            const bool futile = side == ComputerSide
                                    ? (m - MaterialMargin > b || (m > b && p > 10))
                                    : (m + MaterialMargin < b || (m < b && p > 10));
            if (futile) Score[p][i] = static_cast<std::uint8_t>(m);
            else Deepen(side, p, i);
        }

        const std::uint8_t s = Score[p][i], t = TieScore[p][i];
        std::uint8_t& ps = Score[p - 1][MoveIndex[p - 1]];
        std::uint8_t& pt = TieScore[p - 1][MoveIndex[p - 1]];
        const std::uint8_t gs = Score[p - 2][MoveIndex[p - 2]];
        const std::uint8_t gt = TieScore[p - 2][MoveIndex[p - 2]];
        const bool levelFirstPly = p == LevelStartPly[QuietLevel] + 1;
        if (side == HumanSide) {
            BackUpMaximum(s, t, ps, pt);
            if (BeatsMinimum(s, t, gs, gt)) MoveLimit[p] = static_cast<std::uint8_t>(i);
            if (levelFirstPly && s > LevelBound[QuietLevel]) LevelBound[QuietLevel] = s;
        } else {
            BackUpMinimum(s, t, ps, pt);
            if (s < gs || (s == gs && t < gt)) MoveLimit[p] = static_cast<std::uint8_t>(i);
            if (levelFirstPly && s > 0 && s < LevelBound[QuietLevel]) LevelBound[QuietLevel] = s;
        }
    }
    --rules::Ply;
}

// ---------------------------------------------------------------------------
// The thinking display, drawn only at the root.

namespace {

std::string LastSecondsText;

std::string Cut(std::string text, std::size_t length) {
    if (text.size() > length) text.resize(length);
    return text;
}

void DrawThinkingIndicator(int i) {
    using namespace platform;
    const int u = game::CellWidth, v = game::CellHeight;
    const int k = i % 3;
    Bar(10 * u + 6, 5 * v, 13 * u - 1, 6 * v - 5);
    Bar(10 * u + 6, 15 * v / 2, 13 * u - 1, 17 * v / 2 - 5);
    OutTextXY(10 * u + 5, 6 * v, k == 0 ? "JE REFLECHIS." : k == 1 ? "JE REFLECHIS.." : "JE REFLECHIS...");
    Circle(11 * u + 7, 8 * v + 1, 13);
    if (k == 0) {
        OutTextXY(11 * u, 8 * v - 6, "\\/");
    } else if (k == 1) {
        OutTextXY(11 * u, 8 * v - 6, "\\_");
    } else {
        OutTextXY(11 * u, 8 * v - 6, "\\");
        OutTextXY(11 * u, 8 * v + 2, "/");
    }
}

void DrawRootMoveLine(int i) {
    using namespace platform;
    const int u = game::CellWidth, v = game::CellHeight;
    const rules::MoveRecord& m = rules::PlyMoveLists[0][i];
    const std::string origin = std::to_string(game::ShownNumber(m[0]));
    const std::string destination =
        std::to_string(game::ShownNumber(m[rules::CaptureSlots[0] + 1]));
    const std::string score = std::to_string(RootScore[i]);
    const std::string tie = std::to_string(RootTieScore[i]);
    if (!game::ShowThinking) {
        Bar(10 * u + 6, 13 * v / 2, 13 * u - 1, 9 * v);
        const int y = 13 * v / 2;
        OutTextXY(10 * u + 8, y, origin + "-");
        OutTextXY(10 * u + 35, y, destination);
        OutTextXY(10 * u + 60, y, score);
        OutTextXY(10 * u + 93, y, tie);
    } else if (i < 18) {
        const int y = 10 * i + 40;
        OutTextXY(10 * u + 4, y, origin);
        OutTextXY(10 * u + 20, y, "-");
        OutTextXY(10 * u + 30, y, destination);
        OutTextXY(10 * u + 55, y, score);
        OutTextXY(10 * u + 90, y, tie);
    }
}

void DrawComputerClock(int i) {
    ReadClock();
    game::ComputerClock = ElapsedSeconds(SearchStartTime, TimeOfDay) + game::ComputerTimeBefore;
    ClockHours = game::ComputerClock / 3600;
    ClockMinutes = (game::ComputerClock - 3600 * ClockHours) / 60;
    ClockSeconds = game::ComputerClock - 3600 * ClockHours - 60 * ClockMinutes;
    const std::string seconds = Cut(std::to_string(ClockSeconds), 3);
    const std::string text = Cut(Cut(std::to_string(ClockHours), 3) + " h " +
                                     Cut(std::to_string(ClockMinutes), 3) + " mn " + seconds + " s",
                                 20);
    if (i == 1 || seconds != LastSecondsText) {
        const int u = game::CellWidth, v = game::CellHeight;
        const int y = game::ComputerAtBottom ? 10 * v + 20 : 20;
        platform::Bar(41 * u / 4, y, 51 * u / 4, y + 10);
        platform::OutTextXY(41 * u / 4, y, text);
    }
    LastSecondsText = seconds;
}

// The person must capture on Board[p]; each capture is played at ply q and
// the computer's answers are searched by SearchRoot again.
void PersonCaptureSearch(int p, int i) {
    const int q = ++rules::Ply;
    const int captures = rules::MoveCount;
    MoveLimit[q] = CountByte(captures);
    if (captures > 0) TreeSize[q] = TreeSize[p] * captures;
    const bool remembered = q >= 4 && q <= 9;
    MoveIndex[q] = 0;
    while (MoveIndex[q] != MoveLimit[q]) {
        const int j = ++MoveIndex[q];
        Score[q][j] = 0;
        TieScore[q][j] = 0;
        rules::ParentPly = static_cast<std::uint8_t>(p);
        rules::MakeMove();
        bool found = false;
        if (remembered) {
            std::uint8_t s, t;
            LookupPosition(BoardStack[q], static_cast<std::uint8_t>(q), found, s, t);
            if (found) {
                Score[q][j] = s;
                TieScore[q][j] = t;
            }
        }
        if (!found) {
            rules::GenerateMoves(ComputerSide);
            const int answers = rules::MoveCount;
            MoveLimit[q + 1] = CountByte(answers);
            if (TreeSize[q] <= RootNodeBudget && answers > 0 && q <= Horizon()) {
                SearchRoot();
            } else if (answers == 0) {
                Score[q][j] = LostScore;
            } else {
                Score[q][j] = MaterialBalance[q];
                Evaluate();
                TieScore[q][j] = ClampTie(EvalScore + MoveLimit[q]);
            }
            if (remembered)
                StorePosition(BoardStack[q], Score[q][j], TieScore[q][j], static_cast<std::uint8_t>(q));
        }
        const std::uint8_t s = Score[q][j], t = TieScore[q][j];
        BackUpMinimum(s, t, Score[p][i], TieScore[p][i]);
        const std::uint8_t gs = Score[p - 1][MoveIndex[p - 1]];
        const std::uint8_t gt = TieScore[p - 1][MoveIndex[p - 1]];
        if (s < gs || (s == gs && t < gt)) MoveLimit[q] = static_cast<std::uint8_t>(j);
    }
    rules::Ply = static_cast<std::uint8_t>(p);
}

}  // namespace

void SearchRoot() {
    const int p = ++rules::Ply;
    if (rules::MoveCount > 0) TreeSize[p] = TreeSize[p - 1] * rules::MoveCount;
    MoveIndex[p] = 0;
    while (MoveIndex[p] != MoveLimit[p]) {
        const int i = ++MoveIndex[p];
        Score[p][i] = 0;
        TieScore[p][i] = 0;
        if (p == 1) DrawThinkingIndicator(i);
        rules::ParentPly = static_cast<std::uint8_t>(p - 1);
        rules::MakeMove();
        rules::GenerateMoves(HumanSide);
        const int m = MaterialBalance[p];
        const int b = LevelBound[1];
        if (rules::CaptureFlag[p] != 0) {
            PersonCaptureSearch(p, i);
        } else if (rules::MoveCount == 0) {
            Score[p][i] = WonScore;
        } else if (m + MaterialMargin < b || (m < b && p > 3)) {
            Score[p][i] = static_cast<std::uint8_t>(m);
        } else if (p < Horizon() && TreeSize[p] < RootNodeBudget) {
            MoveLimit[p + 1] = CountByte(rules::MoveCount);
            ++QuietLevel;
            LevelStartPly[QuietLevel] = static_cast<std::uint8_t>(p);
            ReplyDepth[QuietLevel] = 0;
            LevelBound[QuietLevel] = static_cast<std::uint8_t>(m + SearchDepth);
            PlyLimit = static_cast<std::uint8_t>(Horizon());
            SearchMoves(ComputerSide);
            --QuietLevel;
        } else {
            Score[p][i] = static_cast<std::uint8_t>(m);
            Evaluate();
            TieScore[p][i] = ClampTie(EvalScore - MoveLimit[p]);
        }

        if (p == 1) {
            RootScore[i] = Score[1][i];
            if (RootScore[i] > LevelBound[1]) LevelBound[1] = RootScore[i];
            RootTieScore[i] = TieScore[1][i];
            DrawRootMoveLine(i);
            ReadClock();
            if (ElapsedSeconds(SearchStartTime, TimeOfDay) > TimeBudget &&
                IterationDepth > StartDepth && i > 1)
                MoveLimit[1] = static_cast<std::uint8_t>(i);
        }

        const std::uint8_t s = Score[p][i], t = TieScore[p][i];
        BackUpMaximum(s, t, Score[p - 1][MoveIndex[p - 1]], TieScore[p - 1][MoveIndex[p - 1]]);
        if (p != 1 &&
            BeatsMinimum(s, t, Score[p - 2][MoveIndex[p - 2]], TieScore[p - 2][MoveIndex[p - 2]]))
            MoveLimit[p] = static_cast<std::uint8_t>(i);
        if (p == 1) DrawComputerClock(i);
    }
    --rules::Ply;
}

}  // namespace engine
