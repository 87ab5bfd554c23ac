// The search of levels 6 to 9: its hash and moves against the rules', a legal
// move wherever there is one, a won ending won, the repetitions it knows from
// the game, a stop, and node budgets that repeat.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/bench_positions.h"
#include "engine/engine.h"
#include "engine/modern_board.h"
#include "engine/modern_eval.h"
#include "rules/board.h"
#include "rules/draws.h"
#include "rules/moves.h"
#include "rules/position.h"
#include "tests/move_list_cases.h"
#include "tests/held_search.h"

namespace {

using engine::modern::Move;
using engine::modern::Node;

rules::Board BoardOf(std::string_view text) {
    rules::Board b;
    if (text == "start") rules::SetOpeningPosition(b);
    else EXPECT_TRUE(rules::BoardFromText(text, b)) << text;
    return b;
}

rules::Board Pieces(std::initializer_list<move_cases::Piece> pieces) {
    return move_cases::BoardOf(std::vector<move_cases::Piece>(pieces));
}

bool IsLegal(const rules::Position& position, const rules::Move& move) {
    const auto legal = rules::LegalMoves(position);
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

// The positions of the bench suite and of the rules' move-list cases, both
// sides to move, and those of a few random games from the opening: men,
// kings, captures of every kind and crownings.
std::vector<rules::Position> Positions() {
    std::vector<rules::Position> out;
    for (const engine::BenchPosition& p : engine::BenchSuite)
        for (rules::Side side : {rules::Side::White, rules::Side::Black})
            out.push_back({BoardOf(p.board), side});
    for (const move_cases::ListCase& c : move_cases::MoveListCaseTable())
        for (rules::Side side : {rules::Side::White, rules::Side::Black})
            out.push_back({move_cases::BoardOf(c.pieces), side});
    std::mt19937 random(20261223);
    for (int game = 0; game < 12; ++game) {
        rules::Position p = rules::OpeningPosition();
        for (int ply = 0; ply < 160; ++ply) {
            const auto legal = rules::LegalMoves(p);
            if (legal.empty()) break;
            out.push_back(p);
            p = rules::Play(p, legal[random() % legal.size()]);
        }
    }
    return out;
}

engine::Limits Budget(int level, std::int64_t nodes) {
    engine::Limits limits;
    limits.level = level;
    limits.nodes = nodes;
    return limits;
}

}  // namespace

// Every move the search makes keeps the hash of the position it leads to, and
// the position is the one the rules make; the moves are the rules' own, each
// once.
TEST(ModernBoard, MovesAndHashesAgreeWithTheRules) {
    engine::modern::MoveGenerator generator;
    std::vector<Move> moves(256);
    int checked = 0;
    for (const rules::Position& p : Positions()) {
        const Node node = engine::modern::NodeOf(p);
        ASSERT_EQ(node.hash, engine::modern::HashOf(node.board, p.sideToMove));
        std::vector<rules::Move> distinct;
        for (const rules::Move& m : rules::LegalMoves(p))
            if (std::none_of(distinct.begin(), distinct.end(),
                             [&m](const rules::Move& d) { return d.SameMove(m); }))
                distinct.push_back(m);
        const int n = generator.Generate(node, moves.data(), static_cast<int>(moves.size()));
        ASSERT_EQ(n, static_cast<int>(distinct.size())) << p.board.Text();
        for (int i = 0; i < n; ++i) {
            EXPECT_TRUE(engine::modern::Names(moves[i], distinct[i])) << p.board.Text() << " " << i;
            const Node next = engine::modern::Played(node, moves[i]);
            const rules::Position ruled = rules::Play(p, distinct[i]);
            EXPECT_EQ(next.board.ToBoard(), ruled.board) << p.board.Text() << " " << i;
            EXPECT_EQ(next.side, ruled.sideToMove);
            EXPECT_EQ(next.hash, engine::modern::HashOf(ruled.board, ruled.sideToMove))
                << p.board.Text() << " " << i;
            ++checked;
        }
    }
    EXPECT_GT(checked, 5000);
}

// The evaluation gives the same to the same position with the colours
// exchanged, and opposite scores to the two sides to move of a position
// where neither side can take.
TEST(ModernEval, TheColoursExchangedScoreTheSame) {
    int quiet = 0;
    for (const rules::Position& p : Positions()) {
        const Node node = engine::modern::NodeOf(p);
        const Node mirrored = engine::modern::NodeOf(rules::Mirrored(p));
        EXPECT_EQ(engine::modern::Evaluate(node), engine::modern::Evaluate(mirrored))
            << p.board.Text();
        const rules::BitBoard b = p.board;
        if (rules::HasCapture(b, rules::HumanSide) || rules::HasCapture(b, rules::ComputerSide))
            continue;
        const Node other = engine::modern::NodeOf({p.board, rules::Opponent(p.sideToMove)});
        EXPECT_EQ(engine::modern::Evaluate(node), -engine::modern::Evaluate(other))
            << p.board.Text();
        if (engine::modern::Evaluate(node) != 0) ++quiet;
    }
    EXPECT_GT(quiet, 100);
}

// Every man counts once in each of three groups of terms: its square, the
// state of its two squares ahead, that of its two behind (men on the edge
// included, whose squares off the board are a state of their own). The
// weights' fit relies on it: a constant on a group is a heavier man.
TEST(ModernEval, EachManCountsOnceInItsSquareAndFormations) {
    struct Group {
        int first, count;
    };
    const Group groups[] = {{engine::modern::FirstSquareTerm, 45},
                            {engine::modern::FirstFrontTerm, 16},
                            {engine::modern::FirstBackTerm, 16}};
    static_assert(engine::modern::FirstSquareTerm + 45 == engine::modern::FirstFrontTerm);
    static_assert(engine::modern::FirstBackTerm + 16 == engine::modern::TailTerm);
    // Each position as it stands, where the terms are the two sides'
    // difference, and with the other side's pieces taken off, where they are
    // the side to move's own.
    auto alone = [](rules::Position p) {
        for (std::size_t s = 1; s <= 50; ++s) {
            const char c = p.board[s];
            const bool human = c == rules::HumanMan || c == rules::HumanKing;
            if (c != rules::EmptySquare && human != (p.sideToMove == rules::Side::White))
                p.board[s] = rules::EmptySquare;
        }
        return p;
    };
    int men = 0;
    for (const rules::Position& position : Positions())
        for (const rules::Position& p : {position, alone(position)}) {
            const auto counts = engine::modern::CountTerms(engine::modern::NodeOf(p));
            men += std::abs(counts.value[engine::modern::MenTerm]);
            for (const Group& g : groups) {
                int sum = 0;
                for (int t = g.first; t < g.first + g.count; ++t) sum += counts.value[t];
                EXPECT_EQ(sum, counts.value[engine::modern::MenTerm])
                    << p.board.Text() << " group " << g.first;
            }
        }
    EXPECT_GT(men, 1000);
}

// A king is worth about three men, more once few men are left; a lone king
// against two pieces, which the draw rules end within five moves, is
// nothing.
TEST(ModernEval, MaterialAndTheEndingsTheRulesDraw) {
    using namespace move_cases;
    const Node kingUp = engine::modern::NodeOf(
        {Pieces({{28, HK}, {36, HM}, {37, HM}, {38, HM}, {3, CM}, {4, CM}, {5, CM}, {6, CM}}),
         rules::Side::White});
    EXPECT_GT(engine::modern::Evaluate(kingUp), 150);
    const Node fiveMoves =
        engine::modern::NodeOf({Pieces({{28, HK}, {33, HM}, {3, CK}}), rules::Side::White});
    EXPECT_EQ(engine::modern::Evaluate(fiveMoves), 0);
    const Node fourAgainstOne = engine::modern::NodeOf(
        {Pieces({{28, HK}, {29, HK}, {33, HK}, {34, HK}, {3, CK}}), rules::Side::White});
    EXPECT_GT(engine::modern::Evaluate(fourAgainstOne), 600);
}

// In every position of the rules' cases, for either side to move, each
// level answers with one legal move, or with none and a loss where there is
// none.
TEST(ModernSearch, ALegalMoveInEveryCaseAtEveryLevel) {
    engine::Engine e;
    e.SetTableMegabytes(4);
    for (const move_cases::ListCase& c : move_cases::MoveListCaseTable())
        for (rules::Side side : {rules::Side::White, rules::Side::Black}) {
            const rules::Position p{move_cases::BoardOf(c.pieces), side};
            const bool none = rules::LegalMoves(p).empty();
            for (int level = engine::FirstModernLevel; level <= engine::LastModernLevel; ++level) {
                engine::Limits timed;
                timed.level = level;
                timed.moveTimeMs = 5;
                for (const engine::Limits& limits : {Budget(level, 3000), timed}) {
                    const engine::Result r = e.Think(p, limits);
                    if (none) {
                        EXPECT_TRUE(r.bestMoves.empty()) << c.name;
                        EXPECT_TRUE(r.lost) << c.name;
                        continue;
                    }
                    ASSERT_EQ(r.bestMoves.size(), 1u) << c.name << " level " << level;
                    EXPECT_TRUE(IsLegal(p, r.bestMoves.front())) << c.name << " level " << level;
                    ASSERT_FALSE(r.pv.empty());
                    EXPECT_EQ(r.pv.front(), r.bestMoves.front());
                }
            }
        }
}

// One legal move is played at once, unsearched.
TEST(ModernSearch, ASingleMoveIsPlayedUnsearched) {
    using namespace move_cases;
    const rules::Position p{Pieces({{32, HM}, {45, HM}, {27, CM}, {17, CM}}), rules::Side::White};
    ASSERT_EQ(rules::LegalMoves(p).size(), 1u);
    engine::Engine e;
    engine::Limits limits;
    limits.level = 9;
    const engine::Result r = e.Think(p, limits);
    ASSERT_EQ(r.bestMoves.size(), 1u);
    EXPECT_EQ(r.bestMoves.front(), rules::LegalMoves(p).front());
    EXPECT_EQ(r.positions, 0);
    EXPECT_EQ(r.iterations, 0);
}

// A king and two men against a lone man, played out by the search for both
// sides under the draw rules: the man is caught before anything is drawn.
TEST(ModernSearch, AKingAndMenAgainstALoneManWin) {
    using namespace move_cases;
    rules::Position p{Pieces({{47, HK}, {38, HM}, {39, HM}, {13, CM}}), rules::Side::White};
    rules::DrawState draws = rules::StartingDrawState(p.board, rules::HumanSide);
    engine::Engine e;
    e.SetTableMegabytes(4);
    int plies = 0;
    for (; plies < 80; ++plies) {
        if (rules::LegalMoves(p).empty()) break;
        ASSERT_EQ(rules::Drawn(draws), rules::DrawReason::None) << "after " << plies << " plies";
        engine::Limits limits = Budget(6, 20000);
        limits.draws = &draws;
        const engine::Result r = e.Think(p, limits);
        ASSERT_EQ(r.bestMoves.size(), 1u);
        const rules::Position next = rules::Play(p, r.bestMoves.front());
        rules::RecordHalfMove(draws, p.board, next.board, rules::GenerationSide(p.sideToMove));
        p = next;
    }
    EXPECT_EQ(p.sideToMove, rules::Side::Black) << "White to move with no move after " << plies;
    EXPECT_TRUE(rules::LegalMoves(p).empty()) << p.board.Text();
    EXPECT_LT(plies, 60);
    EXPECT_GT(plies, 4);
}

namespace {

// Four positions of kings that follow one another round a cycle, each after
// a king's move: White's king on 50 and Black's on 1, White to move; then
// 50-45, 1-6, 45-50, 6-1, and so again. Black's men on 2, 3 and 4 or White's
// on 47, 48 and 49 stand on their own back rows, where nothing takes them.
struct Cycle {
    rules::Position start;
    rules::DrawState draws;
};

Cycle CycleTwiceRound(bool whiteAhead) {
    using namespace move_cases;
    rules::Board b = Pieces({{50, HK}, {1, CK}});
    for (int s : whiteAhead ? std::vector{47, 48, 49} : std::vector{2, 3, 4})
        b[s] = whiteAhead ? HM : CM;
    Cycle c;
    c.start = {b, rules::Side::White};
    const int cycle[4][2] = {{50, 45}, {1, 6}, {45, 50}, {6, 1}};
    // The draw counts begin after White's 50-45: that position, then the
    // cycle again and once more up to the start.
    rules::Board now = b;
    auto play = [&now](int from, int to) {
        now[to] = now[from];
        now[from] = rules::EmptySquare;
    };
    play(50, 45);
    c.draws = rules::StartingDrawState(now, rules::ComputerSide);
    for (int k = 1; k < 8; ++k) {
        const rules::Board before = now;
        play(cycle[k % 4][0], cycle[k % 4][1]);
        rules::RecordHalfMove(c.draws, before, now,
                              k % 2 == 1 ? rules::ComputerSide : rules::HumanSide);
    }
    EXPECT_EQ(now, b);
    EXPECT_EQ(rules::Drawn(c.draws), rules::DrawReason::None);
    return c;
}

}  // namespace

// White's 50-45 would bring the position after it a third time: the side
// ahead plays something else, the side behind plays it. Without the game's
// counts the search knows nothing of it, and the side behind does not.
TEST(ModernSearch, ARepetitionIsAvoidedAheadAndSoughtBehind) {
    engine::Engine e;
    e.SetTableMegabytes(4);
    for (bool ahead : {true, false}) {
        const Cycle c = CycleTwiceRound(ahead);
        engine::Limits limits = Budget(7, 50000);
        limits.draws = &c.draws;
        const engine::Result r = e.Think(c.start, limits);
        ASSERT_EQ(r.bestMoves.size(), 1u);
        const bool repeats =
            r.bestMoves.front().Origin() == 50 && r.bestMoves.front().Final() == 45;
        EXPECT_EQ(repeats, !ahead) << (ahead ? "ahead" : "behind");
        if (ahead) {
            EXPECT_GT(r.score, 100);
        } else {
            EXPECT_EQ(r.score, 0);
        }
        // The same without the counts: no draw to seek.
        limits.draws = nullptr;
        const engine::Result blind = e.Think(c.start, limits);
        if (!ahead) {
            EXPECT_LT(blind.score, -100);
        }
    }
}

// The draw rules' counts reach the search: a king and two men against a
// king, one half-move before the sixteen moves are out, can no longer win;
// counted from the position, they can.
TEST(ModernSearch, AnEndingCountedOutIsDrawn) {
    using namespace move_cases;
    rules::Position p{Pieces({{28, HK}, {36, HM}, {40, HM}, {2, CK}}), rules::Side::White};
    ASSERT_EQ(rules::EndingOf(p.board), rules::Ending::SixteenMoves);
    rules::DrawState draws = rules::StartingDrawState(p.board, rules::HumanSide);
    draws.endingMoves = rules::SixteenMoveLimit - 1;
    draws.kingMoves = rules::SixteenMoveLimit - 1;
    engine::Engine e;
    e.SetTableMegabytes(4);
    engine::Limits limits = Budget(6, 20000);
    limits.draws = &draws;
    EXPECT_EQ(e.Think(p, limits).score, 0);
    limits.draws = nullptr;
    EXPECT_GT(e.Think(p, limits).score, 20);
}

// A stop from another thread ends a search of 30 seconds within 50 ms, with
// a legal move.
TEST(ModernSearch, AStopEndsALongSearchAtOnce) {
    using Clock = std::chrono::steady_clock;
    const rules::Position position{BoardOf(engine::BenchSuite[2].board), rules::Side::Black};
    std::atomic<bool> stop{false};
    engine::Limits limits;
    limits.level = 9;
    limits.stop = &stop;
    engine::Engine e;
    e.SetTableMegabytes(16);
    HeldSearch held;
    engine::Result result;
    Clock::time_point ended;
    std::thread searching([&] {
        result = e.Think(position, limits, &held);
        ended = Clock::now();
    });
    Clock::time_point asked;
    {
        std::unique_lock lock(held.mutex);
        held.changed.wait(lock, [&] { return held.running; });
        stop = true;
        asked = Clock::now();
        held.released = true;
        held.changed.notify_all();
    }
    searching.join();
    EXPECT_TRUE(result.stopped);
    EXPECT_LT(std::chrono::duration<double>(ended - asked).count(), 0.050);
    ASSERT_EQ(result.bestMoves.size(), 1u);
    EXPECT_TRUE(IsLegal(position, result.bestMoves.front()));
}

// The same position and node budget give the same search, whatever the
// engine searched before and on whichever engine.
TEST(ModernSearch, NodeBudgetsRepeatExactly) {
    for (int k : {0, 2, 7, 10}) {
        const rules::Position p{BoardOf(engine::BenchSuite[static_cast<std::size_t>(k)].board),
                                rules::Side::Black};
        engine::Engine a, b;
        a.SetTableMegabytes(4);
        b.SetTableMegabytes(4);
        const engine::Result first = a.Think(p, Budget(8, 60000));
        // Other searches in between, one of them on the clock.
        engine::Limits timed;
        timed.level = 6;
        timed.moveTimeMs = 30;
        a.Think(rules::Mirrored(p), timed);
        a.Think(p, Budget(6, 5000));
        const engine::Result again = a.Think(p, Budget(8, 60000));
        const engine::Result other = b.Think(p, Budget(9, 60000));
        for (const engine::Result* r : {&again, &other}) {
            EXPECT_EQ(r->bestMoves, first.bestMoves) << k;
            EXPECT_EQ(r->score, first.score) << k;
            EXPECT_EQ(r->positions, first.positions) << k;
            EXPECT_EQ(r->depth, first.depth) << k;
            EXPECT_EQ(r->pv, first.pv) << k;
        }
        EXPECT_EQ(first.positions, 60000) << k;
        EXPECT_TRUE(first.stopped) << k;
    }
}
