#include <gtest/gtest.h>

#include "display/display.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "display/layout.h"
#include "engine/bench_positions.h"
#include "engine/engine.h"
#include "engine/search.h"
#include "engine/settings.h"
#include "game/commands_engine.h"
#include "game/computer_turn.h"
#include "game/session.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "rules/board.h"
#include "rules/moves.h"
#include "rules/position.h"
#include "rules/stack.h"

using namespace engine;

namespace {

rules::Board Position(std::initializer_list<int> humanMen, std::initializer_list<int> computerMen,
                      std::initializer_list<int> humanKings = {},
                      std::initializer_list<int> computerKings = {}) {
    rules::Board b;
    rules::ClearBoard(b);
    for (int s : humanMen) b[s] = rules::HumanMan;
    for (int s : computerMen) b[s] = rules::ComputerMan;
    for (int s : humanKings) b[s] = rules::HumanKing;
    for (int s : computerKings) b[s] = rules::ComputerKing;
    return b;
}

struct RootLine {
    int origin, final, score, tie;
    bool operator==(const RootLine&) const = default;
};
struct Iteration {
    int depth, baseDepth, positions, moveLimit;
    std::vector<RootLine> roots;
};

// The search of the test, and where its iterations are recorded.
engine::ClassicSearch* Searched = nullptr;
std::vector<Iteration>* Recorded = nullptr;
void Record() {
    const engine::ClassicSearch& c = *Searched;
    Iteration it{c.Search.IterationDepth,
                 c.Settings.BaseSearchDepth,
                 c.Settings.PositionsMade,
                 c.Search.MoveLimit[1],
                 {}};
    const int last = c.Stack.CaptureSlots[0] + 1;
    for (int k = 1; k <= c.Search.RootMoveCount; ++k)
        it.roots.push_back({c.Stack.PlyMoveLists[0][k][0], c.Stack.PlyMoveLists[0][k][last],
                            c.Search.RootScore[k], c.Search.RootTieScore[k]});
    Recorded->push_back(it);
}

// A controlled time of day: frozen until started, then each reading is
// `step` seconds later than the one before.
int ClockNow = 12 * 3600;
int ClockStep = 0;
platform::ClockTime ControlledClock() {
    ClockNow = (ClockNow + ClockStep) % 86400;
    return {static_cast<std::uint16_t>(ClockNow / 3600),
            static_cast<std::uint16_t>(ClockNow / 60 % 60),
            static_cast<std::uint16_t>(ClockNow % 60), 0};
}

// The thinking display with a hook after every iteration, where the tools
// print them.
class IterationHook : public game::ThinkingDisplay {
  public:
    using ThinkingDisplay::ThinkingDisplay;
    void (*hook)() = nullptr;
    void IterationEnds(const engine::IterationReport& report) override {
        ThinkingDisplay::IterationEnds(report);
        if (hook) hook();
    }
};

// Limits.level for the search settings as they stand.
constexpr int SettingsAsTheyStand = -1;

// The computer's turn of a new game at a level, as orvande think runs it.
class ComputerChoice : public ::testing::Test {
  protected:
    void SetUp() override {
        game::PrepareThinkScreen(session->engine, engine::Pace::Fixed);
        ClockNow = 12 * 3600;
        ClockStep = 0;
        session->engine.SetClockSource(ControlledClock);
        // The time rules on a clock the test moves.
        session->engine.SetPace(engine::Pace::Real);
        Searched = &classic;
        Recorded = &iterations;
        hook.hook = Record;
    }
    void TearDown() override {
        Searched = nullptr;
        Recorded = nullptr;
        platform::headless::FreezeClock(false);
    }

    // Black's move in b, with the settings of a new game at the level (or
    // those the test has set); the search's tables stay to be read.
    void Choose(const rules::Board& b, int level, int moveNumber = 10, bool loaded = false) {
        engine::Limits limits;
        limits.level = level;
        limits.moveNumber = moveNumber;
        limits.gameLoaded = loaded;
        session->engine.Think({b, rules::Side::Black}, limits, observer);
    }
    std::vector<std::vector<int>> Candidates() const {
        std::vector<std::vector<int>> moves;
        for (int k = 1; k <= classic.Stack.MoveCount; ++k) {
            std::vector<int> m;
            for (int x = 0; x <= classic.Stack.CaptureSlots[0] + 1; ++x)
                m.push_back(classic.Stack.PlyMoveLists[0][k][x]);
            moves.push_back(m);
        }
        return moves;
    }

    std::unique_ptr<game::Session> session = std::make_unique<game::Session>();
    engine::ClassicSearch& classic = session->engine.Classic();
    IterationHook hook{*session};
    engine::SearchObserver* observer = &hook;
    std::vector<Iteration> iterations;
};

}  // namespace

TEST(BackUp, EqualPairsKeepTheFirstAndCutOffsNeedBetter) {
    struct Case {
        int s, t, ps, pt, wantPs, wantPt;
    };
    // Maximum: a larger Score, or the same Score with a larger TieScore.
    for (Case c : {Case{101, 90, 100, 200, 101, 90}, Case{100, 120, 100, 110, 100, 120},
                   Case{100, 110, 100, 110, 100, 110}, Case{99, 250, 100, 10, 100, 10},
                   Case{100, 90, 0, 0, 100, 90}}) {
        std::uint8_t ps = static_cast<std::uint8_t>(c.ps), pt = static_cast<std::uint8_t>(c.pt);
        BackUpMaximum(static_cast<std::uint8_t>(c.s), static_cast<std::uint8_t>(c.t), ps, pt);
        EXPECT_EQ(ps, c.wantPs) << c.s << "/" << c.t << " into " << c.ps << "/" << c.pt;
        EXPECT_EQ(pt, c.wantPt) << c.s << "/" << c.t << " into " << c.ps << "/" << c.pt;
    }
    // Minimum: 0 is no value yet and always replaced.
    for (Case c : {Case{99, 200, 100, 10, 99, 200}, Case{100, 100, 100, 110, 100, 100},
                   Case{100, 110, 100, 110, 100, 110}, Case{101, 0, 100, 110, 100, 110},
                   Case{120, 140, 0, 0, 120, 140}}) {
        std::uint8_t ps = static_cast<std::uint8_t>(c.ps), pt = static_cast<std::uint8_t>(c.pt);
        BackUpMinimum(static_cast<std::uint8_t>(c.s), static_cast<std::uint8_t>(c.t), ps, pt);
        EXPECT_EQ(ps, c.wantPs) << c.s << "/" << c.t << " into " << c.ps << "/" << c.pt;
        EXPECT_EQ(pt, c.wantPt) << c.s << "/" << c.t << " into " << c.ps << "/" << c.pt;
    }
    struct Cut {
        int s, t, gs, gt;
        bool cut;
    };
    for (Cut c : {Cut{101, 0, 100, 200, true}, Cut{100, 121, 100, 120, true},
                  Cut{100, 120, 100, 120, false}, Cut{150, 250, 0, 0, false},
                  Cut{100, 121, 100, 0, false}, Cut{99, 250, 100, 1, false}}) {
        EXPECT_EQ(BeatsMinimum(static_cast<std::uint8_t>(c.s), static_cast<std::uint8_t>(c.t),
                               static_cast<std::uint8_t>(c.gs), static_cast<std::uint8_t>(c.gt)),
                  c.cut)
            << c.s << "/" << c.t << " against " << c.gs << "/" << c.gt;
    }
}

TEST(TieScoreByte, ClampedAtBothEnds) {
    EXPECT_EQ(ClampTie(-7), 0);
    EXPECT_EQ(ClampTie(0), 0);
    EXPECT_EQ(ClampTie(137), 137);
    EXPECT_EQ(ClampTie(255), 255);
    EXPECT_EQ(ClampTie(262), 255);
}

TEST(FinalChoiceTest, KeepsTheBestScoresThenTheBestTieScores) {
    struct Case {
        std::vector<int> scores, ties;
        std::vector<int> kept;  // origins of the candidates left, in order
    };
    const std::vector<Case> cases = {
        {{103, 103, 101}, {90, 95, 99}, {12}},
        {{103, 103, 101}, {95, 95, 99}, {12, 11}},
        {{100, 104, 104, 104}, {200, 120, 251, 60}, {12}},
        {{104, 104, 90}, {250, 252, 249}, {12, 11}},
        {{104, 90, 90}, {250, 120, 100}, {11}},
        {{100}, {0}, {11}},
    };
    const auto search = std::make_unique<engine::ClassicSearch>();
    rules::SearchStack& stack = search->Stack;
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.scores.size());
        stack.CaptureSlots[0] = 1;
        for (int k = 1; k <= n; ++k) {
            stack.PlyMoveLists[0][k] = rules::MoveRecord{};
            stack.PlyMoveLists[0][k][0] = static_cast<rules::Square>(10 + k);
            stack.PlyMoveLists[0][k][2] = static_cast<rules::Square>(20 + k);
            search->Search.RootScore[k] = static_cast<std::uint8_t>(c.scores[k - 1]);
            search->Search.RootTieScore[k] = static_cast<std::uint8_t>(c.ties[k - 1]);
        }
        search->FinalChoice(n);
        std::vector<int> kept;
        for (int k = 1; k <= stack.MoveCount; ++k) {
            kept.push_back(stack.PlyMoveLists[0][k][0]);
            EXPECT_EQ(stack.PlyMoveLists[0][k][2], stack.PlyMoveLists[0][k][0] + 10);
        }
        EXPECT_EQ(kept, c.kept) << "first scores " << c.scores[0] << "/" << c.ties[0];
    }
}

namespace {

rules::Square Turned(rules::Square s) { return s == 0 ? 0 : static_cast<rules::Square>(51 - s); }

// The board turned half round, every piece changing side: the same position
// with the roles of White and Black exchanged.
rules::Board Turned(const rules::Board& b) {
    rules::Board t = b;
    for (int s = 1; s <= 50; ++s) {
        const char piece = b[Turned(static_cast<rules::Square>(s))];
        t[s] = piece == rules::HumanMan       ? rules::ComputerMan
               : piece == rules::ComputerMan  ? rules::HumanMan
               : piece == rules::HumanKing    ? rules::ComputerKing
               : piece == rules::ComputerKing ? rules::HumanKing
                                              : piece;
    }
    return t;
}

rules::Move Turned(const rules::Move& m) {
    rules::Move t = m;
    for (rules::Square& s : t.path) s = Turned(s);
    return t;
}

// The root moves of every iteration, as the engine reports them.
struct ReportedRoots : engine::SearchObserver {
    std::vector<std::vector<engine::RootMoveLine>> iterations;
    void IterationEnds(const engine::IterationReport& report) override {
        iterations.push_back(report.roots);
    }
};

}  // namespace

// White's move is Black's on the board turned half round, square for square:
// the same moves, scores, iterations and work, in the position's own squares.
TEST(EngineSides, WhiteIsSearchedAsBlackOnTheTurnedBoard) {
    // The period pace: the time rules read the work, the same on both sides.
    engine::Engine black, white;
    game::PrepareThinkScreen(black, engine::Pace::Period);
    game::PrepareThinkScreen(white, engine::Pace::Period);
    for (const engine::BenchPosition& p : engine::BenchSuite) {
        SCOPED_TRACE(p.name);
        rules::Board b;
        if (p.board == std::string("start")) rules::SetOpeningPosition(b);
        else ASSERT_TRUE(rules::BoardFromText(p.board, b));
        engine::Limits limits;
        limits.level = 1;
        limits.moveNumber = p.moveNumber;
        ReportedRoots blackRoots, whiteRoots;
        const engine::Result forBlack = black.Think({b, rules::Side::Black}, limits, &blackRoots);
        const rules::Position turned{Turned(b), rules::Side::White};
        const engine::Result forWhite = white.Think(turned, limits, &whiteRoots);

        const std::vector<rules::Move> legal = rules::LegalMoves(turned);
        ASSERT_FALSE(forBlack.bestMoves.empty());
        ASSERT_EQ(forWhite.bestMoves.size(), forBlack.bestMoves.size());
        for (std::size_t k = 0; k < forBlack.bestMoves.size(); ++k) {
            EXPECT_EQ(forWhite.bestMoves[k], Turned(forBlack.bestMoves[k])) << "candidate " << k;
            EXPECT_NE(std::find(legal.begin(), legal.end(), forWhite.bestMoves[k]), legal.end())
                << "candidate " << k << " is no move of White's";
        }
        EXPECT_EQ(forWhite.score, forBlack.score);
        EXPECT_EQ(forWhite.positions, forBlack.positions);
        EXPECT_EQ(forWhite.iterations, forBlack.iterations);
        EXPECT_EQ(forWhite.depth, forBlack.depth);

        ASSERT_EQ(whiteRoots.iterations.size(), blackRoots.iterations.size());
        for (std::size_t i = 0; i < blackRoots.iterations.size(); ++i) {
            std::vector<engine::RootMoveLine> expected = blackRoots.iterations[i];
            for (engine::RootMoveLine& line : expected) {
                line.origin = Turned(line.origin);
                line.final = Turned(line.final);
            }
            EXPECT_EQ(whiteRoots.iterations[i], expected) << "iteration " << i + 1;
        }
    }
    platform::headless::FreezeClock(false);
}

TEST_F(ComputerChoice, NoMoveOrOneMoveNeedsNoSearch) {
    Choose(Position({38}, {}), 2);
    EXPECT_EQ(classic.Stack.MoveCount, 0);
    EXPECT_TRUE(iterations.empty());
    EXPECT_EQ(classic.Settings.PositionsMade, 0);

    Choose(Position({}, {36}), 5);
    EXPECT_TRUE(iterations.empty());
    EXPECT_EQ(classic.Settings.PositionsMade, 0);
    EXPECT_EQ(Candidates(), (std::vector<std::vector<int>>{{36, 0, 41}}));
}

// The person's man on 46 is blocked by 36-41 (a win); 37-41 gives it a capture
// after which the computer's last man is taken as well (a loss).
TEST_F(ComputerChoice, NoLegalMoveScoresWonOrLost) {
    Choose(Position({46}, {36, 37}), 0);
    ASSERT_EQ(iterations.size(), 1u) << "a won root value ends the iterations";
    const std::vector<RootLine> roots = iterations[0].roots;
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0], (RootLine{36, 41, WonScore, 0}));
    EXPECT_EQ(roots[2], (RootLine{37, 41, LostScore, 0}));
    EXPECT_EQ(classic.Search.Score[0][1], WonScore);
    EXPECT_EQ(Candidates(), (std::vector<std::vector<int>>{{36, 0, 41}}));
}

// Taking the king on 18 from 12 gains most; the other captures fall below the
// root bound and keep their material with no evaluation.
TEST_F(ComputerChoice, FutilityAtTheRoot) {
    const rules::Board b = Position({20, 46, 47, 48, 49, 50}, {7, 9, 12, 13, 15}, {18});
    Choose(b, 0);
    ASSERT_FALSE(iterations.empty());
    const std::vector<RootLine>& roots = iterations[0].roots;
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0].score, 100);
    EXPECT_GT(roots[0].tie, 0);
    EXPECT_EQ(roots[1], (RootLine{13, 22, 99, 0})) << "the king taken, material 99";
    EXPECT_EQ(roots[2], (RootLine{15, 24, 97, 0})) << "a man taken, material 97";
}

// With the horizon at ply 1 nothing is searched below the root moves, yet
// the person's forced capture after 28-32 or 28-33 is still played.
TEST_F(ComputerChoice, AForcedCaptureIsNeverALeaf) {
    session->engine.Settings() = engine::LevelSettings(0);
    session->engine.Settings().CaptureHorizon = 1;
    Choose(Position({38, 46, 47, 48, 49, 50}, {1, 28}), SettingsAsTheyStand);
    ASSERT_FALSE(iterations.empty());
    for (const RootLine& r : iterations[0].roots) {
        // Material 96 before the move.
        if (r.origin == 28) EXPECT_EQ(r.score, 95) << "28-" << r.final;
        else EXPECT_EQ(r.score, 96) << "1-" << r.final;
    }
}

TEST_F(ComputerChoice, TheFirstIterationIsNeverCutShort) {
    ClockStep = 100;  // every reading of the clock 100 s later
    rules::Board b;
    rules::SetOpeningPosition(b);
    Choose(b, 2);
    ASSERT_EQ(iterations.size(), 1u) << "no second iteration after the time is up";
    EXPECT_EQ(iterations[0].moveLimit, 9);
    for (const RootLine& r : iterations[0].roots)
        EXPECT_GT(r.score, 0) << r.origin << "-" << r.final;
}

namespace {
void StartClockAfterFirstIteration() {
    Record();
    if (Recorded->size() == 1) ClockStep = 100;
}
}  // namespace

TEST_F(ComputerChoice, LaterIterationsEndAfterTwoRootMovesOnceTimeIsUp) {
    hook.hook = StartClockAfterFirstIteration;
    rules::Board b;
    rules::SetOpeningPosition(b);
    Choose(b, 2);
    ASSERT_EQ(iterations.size(), 2u);
    EXPECT_EQ(iterations[0].moveLimit, 9);
    EXPECT_EQ(iterations[1].moveLimit, 2);
    EXPECT_EQ(iterations[1].depth, 4);
}

TEST_F(ComputerChoice, TimeRulesHoldAcrossMidnight) {
    hook.hook = StartClockAfterFirstIteration;
    ClockNow = 86400 - 10;  // 23:59:50
    rules::Board b;
    rules::SetOpeningPosition(b);
    Choose(b, 2);
    ASSERT_EQ(iterations.size(), 2u);
    EXPECT_EQ(iterations[1].moveLimit, 2);
    EXPECT_LT(ClockNow, 3600) << "the clock did pass midnight";
}

TEST_F(ComputerChoice, IterationDepthsOfTheLevels) {
    rules::Board b;
    ASSERT_TRUE(rules::BoardFromText("000040001122000100100200101004202010101002010000007", b));
    Choose(b, 5);
    ASSERT_EQ(iterations.size(), 2u);
    EXPECT_EQ(iterations[0].depth, 6);
    EXPECT_EQ(iterations[1].depth, 7);
    EXPECT_EQ(iterations[1].baseDepth, 7);
    EXPECT_GT(iterations[1].positions, iterations[0].positions);

    iterations.clear();
    rules::SetOpeningPosition(b);
    Choose(b, 2, 3);  // the opening of a game: one ply less
    ASSERT_FALSE(iterations.empty());
    for (std::size_t k = 0; k < iterations.size(); ++k) {
        EXPECT_EQ(iterations[k].depth, 3 + static_cast<int>(k));
        EXPECT_EQ(iterations[k].baseDepth, 2 + static_cast<int>(k));
    }
    EXPECT_EQ(classic.Search.TimeBudget, 7);

    iterations.clear();
    Choose(b, 2, 3, true);  // a loaded game has no opening
    ASSERT_FALSE(iterations.empty());
    for (const Iteration& it : iterations) EXPECT_EQ(it.baseDepth, it.depth);
    EXPECT_EQ(classic.Search.TimeBudget, 15);
}

// Between iterations the root moves are sorted by their two scores, equal
// ones in the reverse of their order.
TEST_F(ComputerChoice, RootMovesAreSortedBetweenIterations) {
    rules::Board b;
    ASSERT_TRUE(rules::BoardFromText("000000002020220200022012021110011110010000000000007", b));
    Choose(b, 0);
    ASSERT_GE(iterations.size(), 2u);
    for (std::size_t k = 1; k < iterations.size(); ++k) {
        std::vector<RootLine> before = iterations[k - 1].roots;
        std::vector<RootLine> expected;
        for (std::size_t place = 0; place < before.size(); ++place) {
            for (std::size_t p = 0; p < before.size(); ++p) {
                std::size_t ahead = 0;
                for (std::size_t s = 0; s < before.size(); ++s) {
                    const RootLine &a = before[s], &c = before[p];
                    if (a.score > c.score || (a.score == c.score && a.tie > c.tie) ||
                        (a.score == c.score && a.tie == c.tie && s > p))
                        ++ahead;
                }
                if (ahead == place) expected.push_back(before[p]);
            }
        }
        ASSERT_EQ(expected.size(), iterations[k].roots.size());
        for (std::size_t m = 0; m < expected.size(); ++m) {
            EXPECT_EQ(expected[m].origin, iterations[k].roots[m].origin) << "iteration " << k;
            EXPECT_EQ(expected[m].final, iterations[k].roots[m].final) << "iteration " << k;
        }
    }
}

// Computer kings on 23 and 28 and a man on 5 against two men: 23 root moves.
TEST_F(ComputerChoice, ThinkingDisplayShowsTheRootMovesAboveTheIndicator) {
    const rules::Board b = Position({46, 47}, {5}, {}, {23, 28});
    session->match.Settings.ShowThinking = 1;
    platform::ClearTextLog();
    hook.hook = nullptr;
    Choose(b, 0);
    ASSERT_GT(classic.Search.RootMoveCount, 17);

    const int u = display::Layout.CellWidth, v = display::Layout.CellHeight;
    std::vector<int> lineRows;
    std::vector<std::string> frames, strokes;
    for (const platform::TextEvent& e : platform::TextLog()) {
        if (e.x == 10 * u + 4) lineRows.push_back(e.y);
        if (e.x == 10 * u + 5 && e.y == 6 * v) frames.push_back(e.text);
        if (e.x == 11 * u) strokes.push_back(e.text);
    }
    // Every iteration draws the lines of root moves 1 to 15 only: the 16th
    // would stand on the indicator's strip at 5v (205 on this screen).
    ASSERT_FALSE(lineRows.empty());
    ASSERT_EQ(lineRows.size() % 15, 0u);
    for (std::size_t k = 0; k < lineRows.size(); ++k)
        EXPECT_EQ(lineRows[k], 10 * static_cast<int>(k % 15 + 1) + 40);
    ASSERT_GE(frames.size(), 4u);
    EXPECT_EQ(frames[0], "JE REFLECHIS..");
    EXPECT_EQ(frames[1], "JE REFLECHIS...");
    EXPECT_EQ(frames[2], "JE REFLECHIS.");
    EXPECT_EQ(frames[3], "JE REFLECHIS..");
    ASSERT_GE(strokes.size(), 4u);
    EXPECT_EQ(strokes[0], "\\_");
    EXPECT_EQ(strokes[1], "\\");
    EXPECT_EQ(strokes[2], "/");
    EXPECT_EQ(strokes[3], "\\/");
}

TEST_F(ComputerChoice, ComputerClockText) {
    rules::Board b;
    rules::SetOpeningPosition(b);
    session->match.ComputerTimeBefore = 3725;
    platform::ClearTextLog();
    Choose(b, 0);
    std::vector<std::string> clocks;
    for (const platform::TextEvent& e : platform::TextLog())
        if (e.y == 20 && e.x == 41 * display::Layout.CellWidth / 4) clocks.push_back(e.text);
    ASSERT_FALSE(clocks.empty());
    EXPECT_EQ(clocks[0], "1 h 2 mn 5 s");
    EXPECT_EQ(session->match.ComputerClock, 3725);
}

// A saved game may carry any horizon; the search stops where the Board
// stack ends, as with the deepest horizon it honours.
TEST_F(ComputerChoice, LargeCaptureHorizonIsBounded) {
    rules::Board b;
    ASSERT_TRUE(rules::BoardFromText("000040001122000100100200101004202010101002010000007", b));
    session->engine.Settings() = engine::LevelSettings(0);
    session->engine.Settings().CaptureHorizon = MaxCaptureHorizon;
    Choose(b, SettingsAsTheyStand, 30);
    const std::vector<Iteration> bounded = iterations;
    iterations.clear();
    session->engine.Settings() = engine::LevelSettings(0);
    session->engine.Settings().CaptureHorizon = 250;
    Choose(b, SettingsAsTheyStand, 30);
    ASSERT_EQ(iterations.size(), bounded.size());
    for (std::size_t k = 0; k < bounded.size(); ++k) {
        EXPECT_EQ(iterations[k].positions, bounded[k].positions);
        EXPECT_EQ(iterations[k].roots, bounded[k].roots);
    }
}

// Past four times the budget, quiet positions beyond ply 13 stop going
// deeper: the first iteration (never cut at the root) makes fewer positions.
TEST_F(ComputerChoice, DeepLinesStopAfterFourTimesTheBudget) {
    rules::Board b;
    ASSERT_TRUE(rules::BoardFromText("000000002020220200022012021110011110010000000000007", b));
    Choose(b, 3, 45);
    ASSERT_FALSE(iterations.empty());
    const int frozen = iterations[0].positions;

    iterations.clear();
    ClockStep = 200;  // level 3: four times the budget is 100 s
    Choose(b, 3, 45);
    ASSERT_EQ(iterations.size(), 1u);
    EXPECT_LT(iterations[0].positions, frozen);
}

// A shorter count written after a longer one leaves none of the longer one's
// digits beside it.
TEST(PositionsMadeDisplay, ShorterCountErasesTheLongerOne) {
    engine::Engine computer;
    game::PrepareThinkScreen(computer, engine::Pace::Fixed);
    platform::SetFillPattern(display::SolidPattern, 0);  // the game's fill between drawings
    const int x = 10 * display::Layout.CellWidth + 5, y = 11 * display::Layout.CellHeight - 10;
    display::ShowPositionsMade(1234567);
    display::ShowPositionsMade(213940);
    int lit = 0;
    for (int py = y; py < y + 8; ++py)
        for (int px = x + 6 * 8; px < x + 7 * 8; ++px) lit += platform::GetPixel(px, py) != 0;
    EXPECT_EQ(lit, 0) << "pixels of the old seventh digit remain";
    EXPECT_EQ(platform::TextLog().back().text, "213940 ");
}

// Counts of every width are written over seven cells, padded with blanks:
// a NUL in the text would be drawn by the font as "?".
TEST(PositionsMadeDisplay, ShortCountsArePaddedWithBlanks) {
    engine::Engine computer;
    game::PrepareThinkScreen(computer, engine::Pace::Fixed);
    const struct {
        std::int32_t positions;
        const char* text;
    } cases[] = {{7, "7      "},        {70, "70     "},     {4096, "4096   "},
                 {12345, "12345  "},    {123456, "123456 "}, {1234567, "1234567"},
                 {123456789, "1234567"}};
    for (const auto& c : cases) {
        display::ShowPositionsMade(c.positions);
        EXPECT_EQ(platform::TextLog().back().text, std::string(c.text)) << c.positions;
    }
}

// The period pace: the time rules read PositionsMade / 3000 seconds since the
// search began, the wall clock standing still. The work count is set by hand
// at chosen moments of the search, so that each rule meets its threshold
// exactly.
class PacedChoice : public ComputerChoice {
  protected:
    void SetUp() override {
        ComputerChoice::SetUp();
        session->engine.SetPace(engine::Pace::Period);
        hook.hook = Record;
        observer = &work;
    }
    // Records every iteration; sets the work count once, when the search has
    // scored root move `rootMove` of iteration `iteration` and is about to
    // read the clock (root move 0: the iteration's last).
    struct SetWork : IterationHook {
        using IterationHook::IterationHook;
        int iteration = 0, rootMove = 0;
        std::int32_t positions = 0;
        int iterationsSeen = 0;
        // Nothing set, nothing seen, no hook.
        void Reset() {
            hook = nullptr;
            iteration = rootMove = iterationsSeen = 0;
            positions = 0;
        }
        void RootMoveScored(int i, const engine::RootMoveLine& line) override {
            IterationHook::RootMoveScored(i, line);
            const int at = rootMove == 0 ? Searched->Search.MoveLimit[1] : rootMove;
            if (iterationsSeen + 1 == iteration && i == at)
                Searched->Settings.PositionsMade = positions;
        }
        void IterationEnds(const engine::IterationReport& report) override {
            ++iterationsSeen;
            IterationHook::IterationEnds(report);
        }
    } work{*session};
    static rules::Board Middle() {
        rules::Board b;
        EXPECT_TRUE(rules::BoardFromText("202202022220222200202000001000110011001101110011117", b));
        return b;
    }
};

// Level 0 may begin a new iteration within the first second (its budget of 5
// seconds over 5); level 5 within 18. The work count set at the first
// iteration's last root move is what the clock read after it gives.
TEST_F(PacedChoice, NewIterationOnlyWithinAFifthOfTheBudget) {
    struct Case {
        int level;
        std::int32_t positionsAfterFirst;
        std::size_t iterations;  // 0: more than one
    };
    for (Case c :
         {Case{0, 2999, 0}, Case{0, 3000, 1}, Case{5, 18 * 3000 - 1, 2}, Case{5, 18 * 3000, 1}}) {
        iterations.clear();
        work.Reset();
        work.hook = Record;
        work.iteration = 1;
        work.positions = c.positionsAfterFirst;
        Choose(Middle(), c.level, 17);
        if (c.iterations == 0) EXPECT_GT(iterations.size(), 1u) << "level " << c.level;
        else
            EXPECT_EQ(iterations.size(), c.iterations)
                << "level " << c.level << ", " << c.positionsAfterFirst << " positions";
    }
}

// From the second iteration on, the root loop ends after the move during
// which the paced time passed the budget (5 seconds at level 0), never before
// the second move.
TEST_F(PacedChoice, RootLoopEndsAfterTheMoveThatPassedTheBudget) {
    struct Case {
        int rootMove;
        std::int32_t positions;
        int moveLimit;
    };
    for (Case c : {Case{3, 6 * 3000, 3}, Case{1, 6 * 3000, 2}, Case{3, 5 * 3000, 0}}) {
        iterations.clear();
        work.Reset();
        work.hook = Record;
        work.iteration = 2;
        work.rootMove = c.rootMove;
        work.positions = c.positions;
        Choose(Middle(), 0, 17);
        ASSERT_GE(iterations.size(), 2u);
        if (c.moveLimit == 0) {
            // 5 seconds do not pass a budget of 5: the iteration runs whole.
            EXPECT_EQ(iterations[1].moveLimit, iterations[0].moveLimit);
        } else {
            EXPECT_EQ(iterations[1].moveLimit, c.moveLimit) << "set at root move " << c.rootMove;
            // Past the budget, no further iteration begins either.
            EXPECT_EQ(iterations.size(), 2u);
        }
    }
}

// The pace reads the work, not the machine: the same search twice gives the
// same iterations, whatever the wall clock does in between.
TEST_F(PacedChoice, SameSearchSameIterations) {
    observer = &hook;
    Choose(Middle(), 2, 17);
    const std::vector<Iteration> first = iterations;
    iterations.clear();
    ClockStep = 7;  // the wall clock runs fast now
    Choose(Middle(), 2, 17);
    ASSERT_EQ(iterations.size(), first.size());
    for (std::size_t k = 0; k < first.size(); ++k) {
        EXPECT_EQ(iterations[k].positions, first[k].positions);
        EXPECT_EQ(iterations[k].roots, first[k].roots);
    }
}
