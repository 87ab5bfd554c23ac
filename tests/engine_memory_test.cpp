/*
 * Checks the store of positions with their two scores, kept as a separate list for each ply. A
 * lookup does two jobs: it reports a known Board with its scores, and it appends an unknown one
 * with zeros while the list has room. A store then fills in the scores of a Board already listed,
 * so the tests look up first and store afterwards. The fixture creates the memory before each test
 * and frees it after.
 */
#include <gtest/gtest.h>

#include "engine/memory.h"
#include "rules/board.h"

using namespace engine;

namespace {

// A distinct Board for every n: n written in base 5 over squares 1..10.
rules::Board Numbered(int n) {
    rules::Board b;
    rules::ClearBoard(b);
    // For n = 42 squares 1 to 3 get the digits 2, 3 and 1, lowest first. Ten digits keep the
    // boards distinct below 5 to the power 10.
    for (int s = 1; s <= 10 && n > 0; ++s, n /= 5) b[s] = static_cast<char>('0' + n % 5);
    return b;
}

// The scores are widened to int so that a failed check prints numbers, not characters.
struct Result {
    bool found;
    int score, tie;
};

class PositionMemoryTest : public ::testing::Test {
  protected:
    void SetUp() override { memory.CreatePositionMemory(); }
    void TearDown() override { memory.FreePositionMemory(); }

    // Not a mere query: an absent Board is appended by the call, so a second Lookup of it finds it
    // unless the list is full.
    Result Lookup(const rules::Board& b, int ply) {
        Result r{true, -1, -1};
        // Starting from found and 99 means that outputs left unwritten would fail the checks for
        // an absent Board, which expect false and zeros.
        std::uint8_t s = 99, t = 99;
        memory.LookupPosition(b, static_cast<std::uint8_t>(ply), r.found, s, t);
        r.score = s;
        r.tie = t;
        return r;
    }

    PositionMemory memory;
};

}  // namespace

TEST_F(PositionMemoryTest, AbsentIsAppendedThenFoundWithItsScores) {
    const rules::Board b = Numbered(7);
    Result r = Lookup(b, 5);
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.tie, 0);
    EXPECT_EQ(memory.PositionMemorySize(5), 1);

    r = Lookup(b, 5);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.score, 0);
    EXPECT_EQ(r.tie, 0);

    memory.StorePosition(b, 103, 171, 5);
    r = Lookup(b, 5);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.score, 103);
    EXPECT_EQ(r.tie, 171);
    EXPECT_EQ(memory.PositionMemorySize(5), 1) << "a found Board is not added again";
}

TEST_F(PositionMemoryTest, KeyIsTheWholeText) {
    rules::Board a, b;
    rules::ClearBoard(a);
    rules::ClearBoard(b);
    // The boards differ only in the last square, so a comparison that stopped short of it would
    // confuse them.
    a[50] = rules::HumanMan;
    b[50] = rules::HumanKing;
    Lookup(a, 6);
    memory.StorePosition(a, 90, 80, 6);
    EXPECT_FALSE(Lookup(b, 6).found);
    memory.StorePosition(b, 110, 120, 6);
    EXPECT_EQ(Lookup(a, 6).score, 90);
    EXPECT_EQ(Lookup(b, 6).score, 110);
}

TEST_F(PositionMemoryTest, WalkLimitOfEachPly) {
    for (int ply = FirstMemoryPly; ply <= LastMemoryPly; ++ply) {
        const int limit = MemoryWalkLimit[ply];
        // Counts from 0 to the limit inclusive, so the list ends with limit + 1 entries.
        for (int n = 0; n <= limit; ++n) {
            ASSERT_FALSE(Lookup(Numbered(n), ply).found) << "ply " << ply << " entry " << n;
            // The remainder keeps the value within a byte: entry 200 stores 0, entry 201 stores 1.
            memory.StorePosition(Numbered(n), 100, static_cast<std::uint8_t>(n % 200),
                                 static_cast<std::uint8_t>(ply));
        }
        ASSERT_EQ(memory.PositionMemorySize(ply), limit + 1) << "ply " << ply;

        // A full list neither finds nor appends a new Board; storing it does nothing.
        const rules::Board extra = Numbered(limit + 1);
        EXPECT_FALSE(Lookup(extra, ply).found);
        EXPECT_EQ(memory.PositionMemorySize(ply), limit + 1);
        memory.StorePosition(extra, 120, 120, static_cast<std::uint8_t>(ply));
        EXPECT_FALSE(Lookup(extra, ply).found);

        // The last entry is still compared and found.
        const Result last = Lookup(Numbered(limit), ply);
        EXPECT_TRUE(last.found) << "ply " << ply;
        EXPECT_EQ(last.tie, limit % 200);
        EXPECT_TRUE(Lookup(Numbered(0), ply).found);
    }
}

TEST_F(PositionMemoryTest, PliesAreIndependent) {
    const rules::Board b = Numbered(42);
    Lookup(b, 5);
    memory.StorePosition(b, 101, 77, 5);
    // The same Board is unknown at another ply, and this lookup appends it there.
    EXPECT_FALSE(Lookup(b, 7).found);
    memory.StorePosition(b, 99, 33, 7);
    EXPECT_EQ(Lookup(b, 5).tie, 77);
    EXPECT_EQ(Lookup(b, 7).tie, 33);
    EXPECT_EQ(memory.PositionMemorySize(5), 1);
    EXPECT_EQ(memory.PositionMemorySize(7), 1);
    EXPECT_EQ(memory.PositionMemorySize(6), 0);
}

TEST_F(PositionMemoryTest, FreshMemoryAfterFree) {
    const rules::Board b = Numbered(3);
    Lookup(b, 4);
    memory.StorePosition(b, 105, 60, 4);
    memory.FreePositionMemory();
    EXPECT_FALSE(memory.PositionMemoryExists());
    memory.CreatePositionMemory();
    EXPECT_TRUE(memory.PositionMemoryExists());
    EXPECT_EQ(memory.PositionMemorySize(4), 0);
    EXPECT_FALSE(Lookup(b, 4).found);
}
