// The engine as an object: several at once share nothing, either side to move
// is searched, and a search stops when asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/bench_positions.h"
#include "engine/engine.h"
#include "rules/board.h"
#include "rules/position.h"
#include "tests/held_search.h"

namespace {

// The word "start" stands for the opening position and is not passed to the parser. A text that
// does not parse is a non-fatal failure, since ASSERT cannot be used in a function that returns a
// value; the caller then goes on with the board as it stands.
rules::Board BoardOf(std::string_view text) {
    rules::Board b;
    if (text == "start") rules::SetOpeningPosition(b);
    else EXPECT_TRUE(rules::BoardFromText(text, b)) << text;
    return b;
}

// A suite position with its side to move as the suite has it (the computer's).
rules::Position SuitePosition(int k) {
    return {BoardOf(engine::BenchSuite[static_cast<std::size_t>(k)].board), rules::Side::Black};
}

// Sets the level and the move number only; a test that needs a depth, a time or a stop flag adds
// it to its own copy.
engine::Limits LevelLimits(int level, int moveNumber) {
    engine::Limits limits;
    limits.level = level;
    limits.moveNumber = moveNumber;
    return limits;
}

// A new engine on the fixed pace, which no time rule reads.
std::unique_ptr<engine::Engine> FixedEngine() {
    auto e = std::make_unique<engine::Engine>();
    e->SetPace(engine::Pace::Fixed);
    return e;
}

bool IsLegal(const rules::Position& position, const rules::Move& move) {
    const auto legal = rules::LegalMoves(position);
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

// Two searches may agree on a move by chance, but hardly on the number of positions as well, so
// that count is the strictest check of the four. All are non-fatal, and one run reports every
// field that differs.
void ExpectSameResult(const engine::Result& a, const engine::Result& b, const char* what) {
    EXPECT_EQ(a.bestMoves, b.bestMoves) << what;
    EXPECT_EQ(a.positions, b.positions) << what;
    EXPECT_EQ(a.depth, b.depth) << what;
    EXPECT_EQ(a.score, b.score) << what;
}

// Runs another engine's whole search in the middle of this one's.
class InterruptingObserver : public engine::SearchObserver {
  public:
    // The position and the limits are copied, but the other engine is held by reference and must
    // outlive this observer.
    InterruptingObserver(engine::Engine& other, const rules::Position& position,
                         const engine::Limits& limits)
        : other_(other), position_(position), limits_(limits) {}
    void IterationBegins() override { ++iterations_; }
    // The first root move of the second iteration.
    void RootMoveBegins(int i) override {
        // This holds once in a search that reaches a second iteration, because iterations_ only
        // grows. A search that ends sooner leaves interruptions at 0 and result as it was built.
        // The inner search gets no observer, so it cannot come back here.
        if (iterations_ == 2 && i == 1) {
            result = other_.Think(position_, limits_);
            ++interruptions;
        }
    }
    engine::Result result;
    int interruptions = 0;

  private:
    engine::Engine& other_;
    rules::Position position_;
    engine::Limits limits_;
    int iterations_ = 0;
};

}  // namespace

TEST(Engines, TwoEnginesSearchingAtOnceGiveWhatEachGivesAlone) {
    struct Pair {
        int first, second, level;
    };
    for (const Pair p : {Pair{2, 9, 4}, Pair{8, 3, 5}, Pair{0, 11, 3}}) {
        const rules::Position one = SuitePosition(p.first), two = SuitePosition(p.second);
        const engine::Limits limits = LevelLimits(p.level, 17);
        // Each reference result comes from an engine built for that one call, so no earlier search
        // can have left anything in it.
        const engine::Result aloneOne = FixedEngine()->Think(one, limits);
        const engine::Result aloneTwo = FixedEngine()->Think(two, limits);
        ASSERT_FALSE(aloneOne.bestMoves.empty());
        ASSERT_FALSE(aloneTwo.bestMoves.empty());

        // The second engine's search runs whole inside the first one's.
        const auto a = FixedEngine(), b = FixedEngine();
        InterruptingObserver interrupting(*b, two, limits);
        const engine::Result nested = a->Think(one, limits, &interrupting);
        // With fewer than two iterations the observer would not fire, and the comparisons below
        // would say nothing about an interruption.
        ASSERT_GE(aloneOne.iterations, 2);
        ExpectSameResult(nested, aloneOne, "the interrupted search");
        ExpectSameResult(interrupting.result, aloneTwo, "the search run inside");
        EXPECT_EQ(interrupting.interruptions, 1);

        // Each engine again, in turn, then both on threads of their own.
        ExpectSameResult(b->Think(one, limits), aloneOne,
                         "the second engine on the first position");
        ExpectSameResult(a->Think(two, limits), aloneTwo,
                         "the first engine on the second position");
        // Each thread writes a result of its own and shares only the const positions and limits.
        // The joins come before the results are read, so no lock is needed.
        engine::Result threadOne, threadTwo;
        std::thread t1([&] { threadOne = a->Think(one, limits); });
        std::thread t2([&] { threadTwo = b->Think(two, limits); });
        t1.join();
        t2.join();
        ExpectSameResult(threadOne, aloneOne, "on a thread");
        ExpectSameResult(threadTwo, aloneTwo, "on the other thread");
    }
}

TEST(Engines, WhiteToMoveIsTheMirrorOfBlackToMove) {
    for (int k = 0; k < static_cast<int>(engine::BenchSuite.size()); ++k) {
        const rules::Position black = SuitePosition(k);
        const rules::Position white = rules::Mirrored(black);
        ASSERT_EQ(white.sideToMove, rules::Side::White);
        for (int level : {1, 4}) {
            const engine::Limits limits = LevelLimits(level, 20);
            const engine::Result b = FixedEngine()->Think(black, limits);
            const engine::Result w = FixedEngine()->Think(white, limits);
            // Fatal, because the loop below uses the indices of b.bestMoves on w.bestMoves.
            ASSERT_EQ(w.bestMoves.size(), b.bestMoves.size()) << k;
            for (std::size_t i = 0; i < b.bestMoves.size(); ++i) {
                // Move i is compared with move i, so the order of the best moves must survive the
                // mirroring too, not just the set.
                EXPECT_EQ(w.bestMoves[i], rules::MirroredMove(b.bestMoves[i])) << k << " " << i;
                EXPECT_TRUE(IsLegal(white, w.bestMoves[i])) << k;
            }
            EXPECT_EQ(w.positions, b.positions) << k;
            // Equal, not negated: the score does not change sign with the colour that is to move.
            EXPECT_EQ(w.score, b.score) << k;
        }
    }
}

TEST(Engines, AStopFromAnotherThreadEndsTheSearchWithALegalMove) {
    using Clock = std::chrono::steady_clock;
    for (int k : {0, 2, 8, 10}) {
        const rules::Position position = SuitePosition(k);
        std::atomic<bool> stop{false};
        engine::Limits limits = LevelLimits(5, 17);
        limits.stop = &stop;
        const auto e = FixedEngine();
        HeldSearch held;
        // Both variables belong to the searching thread until the join; the test reads them only
        // after it.
        engine::Result result;
        Clock::time_point ended;
        std::thread searching([&] {
            result = e->Think(position, limits, &held);
            ended = Clock::now();
        });
        Clock::time_point asked;
        {
            // The predicate makes the wait correct even if the search was running before the test
            // got here. The stop is set and the time taken before released is, all under the
            // mutex, so a search held until its release finds the request already made and the
            // measured time starts no later than that.
            std::unique_lock lock(held.mutex);
            held.changed.wait(lock, [&] { return held.running; });
            stop = true;
            asked = Clock::now();
            held.released = true;
            held.changed.notify_all();
        }
        searching.join();
        EXPECT_TRUE(result.stopped) << k;
        EXPECT_LT(std::chrono::duration<double>(ended - asked).count(), 0.050) << k;
        ASSERT_FALSE(result.bestMoves.empty()) << k;
        for (const rules::Move& m : result.bestMoves) EXPECT_TRUE(IsLegal(position, m)) << k;

        // The same engine searches whole afterwards, as a new one would.
        limits.stop = nullptr;
        // The flag is still true from the first search, so it had to be detached for this one to
        // run to its end.
        ExpectSameResult(e->Think(position, limits), FixedEngine()->Think(position, limits),
                         "after a stop");
    }
}

TEST(Engines, AWallClockBudgetEndsTheSearchWithALegalMove) {
    const rules::Position position = SuitePosition(2);
    engine::Limits limits = LevelLimits(5, 17);
    // A budget this short may run out early in the search, and a legal move is still required.
    limits.moveTimeMs = 1;
    const auto e = FixedEngine();
    const engine::Result result = e->Think(position, limits);
    ASSERT_FALSE(result.bestMoves.empty());
    for (const rules::Move& m : result.bestMoves) EXPECT_TRUE(IsLegal(position, m));
    // The budget leaves the engine's own pace and settings as they were.
    EXPECT_EQ(e->GetPace(), engine::Pace::Fixed);
    EXPECT_EQ(e->Settings().LevelTimeBudget, engine::LevelSettings(5).LevelTimeBudget);
}

TEST(Engines, ADepthCapEndsTheIterations) {
    const rules::Position position = SuitePosition(0);
    for (int cap : {1, 3, 5}) {
        engine::Limits limits = LevelLimits(0, 17);
        limits.depth = cap;
        const engine::Result r = FixedEngine()->Think(position, limits);
        // Level 0 begins at depth 1: one more iteration for every ply allowed.
        EXPECT_EQ(r.depth, cap) << cap;
        // With a cap of 3, for example, the iterations run at depths 1, 2 and 3, so both numbers
        // are 3.
        EXPECT_EQ(r.iterations, cap) << cap;
    }
}

TEST(Engines, NoMoveAndOneMove) {
    // White's man on 46 is held by Black's men on 41 and 37.
    rules::Position blocked;
    rules::ClearBoard(blocked.board);
    blocked.board[46] = rules::HumanMan;
    blocked.board[41] = rules::ComputerMan;
    // 46 lies on the edge, so 41 is the only square ahead of the man. This second man fills 37,
    // the landing square of a capture over 41, and leaves White without a move.
    blocked.board[37] = rules::ComputerMan;
    blocked.sideToMove = rules::Side::White;
    ASSERT_TRUE(rules::LegalMoves(blocked).empty());
    const engine::Result lost = FixedEngine()->Think(blocked, LevelLimits(3, 20));
    EXPECT_TRUE(lost.bestMoves.empty());
    EXPECT_TRUE(lost.lost);

    rules::Position single;
    rules::ClearBoard(single.board);
    single.board[46] = rules::HumanMan;
    single.board[41] = rules::ComputerMan;
    single.sideToMove = rules::Side::Black;
    const auto legal = rules::LegalMoves(single);
    // The man on 41 can only step to 47: 46 is occupied, and a capture over it would land off the
    // board.
    ASSERT_EQ(legal.size(), 1u);
    const engine::Result r = FixedEngine()->Think(single, LevelLimits(3, 20));
    EXPECT_EQ(r.bestMoves, legal);
    // No iteration at all: the only move is returned without a search.
    EXPECT_EQ(r.iterations, 0);
}
