// Cycles of play against the computer: take-backs, the record when the
// starting side changes, and whole games of a person who always plays the
// first legal move.
#include <chrono>

#include "engine/search.h"
#include "engine/settings.h"
#include "game/move_entry.h"
#include "platform/headless.h"
#include "rules/stack.h"
#include "game/computer_turn.h"
#include "tests/human_support.h"

using namespace game;
using namespace humantest;

namespace {

// Keys of the person's first legal move, kept to play it again later.
struct FirstMove {
    std::vector<std::uint8_t> keys;
    void Take() {
        keys.clear();
        int slots = 0;
        const auto moves = PersonMoves(slots);
        ASSERT_FALSE(moves.empty());
        for (Square s : SquaresToType(moves, moves[0], slots)) {
            for (char c : std::to_string(ShownNumber(s)))
                keys.push_back(static_cast<std::uint8_t>(c));
            keys.push_back(keys::Enter);
        }
    }
    void Push() const {
        for (std::uint8_t k : keys) platform::headless::PushKey(k);
    }
};

auto PlaysFirstLegalMove() {
    return [] {
        if (!PushFirstLegalMove()) platform::headless::PushKey(' ');
    };
}

using Half = std::array<std::uint8_t, 3>;
Half Entry(int n, int h) { return game::Game.GameRecord[n][h]; }
const Half NoMove{0, 0, 0};

}  // namespace

// Each iteration of the search takes three seconds of the headless
// clock, so the level's time budget ends the search as it would at play.
class HumanPlayTest : public HumanTest {
  protected:
    struct ThreeSecondIterations : game::ThinkingDisplay {
        void IterationEnds() override {
            ThinkingDisplay::IterationEnds();
            platform::headless::AdvanceClock(3000);
            engine::ReadClock();
        }
    } clockHook;

    void SetUp() override {
        HumanTest::SetUp();
        engine::Observer = &clockHook;
    }
    void TearDown() override {
        engine::Observer = nullptr;
        HumanTest::TearDown();
    }
};

TEST_F(HumanPlayTest, TakeBackWithTheComputerToStart) {
    NewGame("0");
    ASSERT_EQ(game::Settings.ComputerStarts, 1);
    ASSERT_TRUE(RunCycle(PlaysFirstLegalMove()));
    rules::Board afterComputer2;
    FirstMove second;
    ASSERT_TRUE(RunCycle([&] {
        afterComputer2 = rules::Stack.BoardStack[0];
        second.Take();
        second.Push();
    }));
    const Half computer1 = Entry(1, 1), person1 = Entry(1, 2), computer2 = Entry(2, 1),
               person2 = Entry(2, 2);
    ASSERT_NE(person2, NoMove);

    // In the turn of move 3: F6, then move 2 again.
    ASSERT_TRUE(RunCycle([&] {
        ASSERT_EQ(game::Game.MoveNumber, 3);
        ASSERT_NE(Entry(3, 1), NoMove);
        platform::headless::PushExtendedKey(keys::F6);
        second.Push();
    }));
    EXPECT_EQ(game::Game.MoveNumber, 2);
    EXPECT_EQ(Entry(1, 1), computer1);
    EXPECT_EQ(Entry(1, 2), person1);
    EXPECT_EQ(Entry(2, 1), computer2);
    EXPECT_EQ(Entry(2, 2), person2);  // the new move, as the second half-move of 2
    EXPECT_EQ(Entry(3, 1), NoMove);
    EXPECT_EQ(game::Game.TakeBackCount, 2);
    EXPECT_EQ(game::Game.TakeBackBoards[0], afterComputer2);
}

TEST_F(HumanPlayTest, TakeBackWithThePersonToStart) {
    NewGame("0T");
    ASSERT_EQ(game::Settings.ComputerStarts, 0);
    FirstMove first;
    rules::Board opening;
    ASSERT_TRUE(RunCycle([&] {
        opening = rules::Stack.BoardStack[0];
        first.Take();
        first.Push();
    }));
    const Half person1 = Entry(1, 1);
    ASSERT_TRUE(RunCycle([&] {
        ASSERT_EQ(game::Game.MoveNumber, 2);
        ASSERT_NE(Entry(1, 2), NoMove);
        platform::headless::PushExtendedKey(keys::F6);
        first.Push();
    }));
    EXPECT_EQ(game::Game.MoveNumber, 1);
    EXPECT_EQ(Entry(1, 1), person1);  // played again as half-move 1
    EXPECT_EQ(Entry(1, 2), NoMove);
    EXPECT_EQ(game::Game.TakeBackBoards[0], opening);

    // F6 at move 1 changes nothing but restarts the turn.
    const rules::Board now = rules::Stack.BoardStack[0];
    for (auto& list : rules::Stack.PlyMoveLists) list = game::Game.EmptyMoveList;
    GeneratePersonCaptures();
    platform::headless::PushExtendedKey(keys::F6);
    EXPECT_FALSE(RunHumanTurn());
    EXPECT_EQ(rules::Stack.BoardStack[0], now);
    EXPECT_EQ(game::Game.MoveNumber, 1);
}

TEST_F(HumanPlayTest, TwentyTakeBacksAfterTwentyFiveTurnsAndNotOneMore) {
    // A person's king that shuttles between 1 and 7, and computer men out of
    // its reach that spell the number of the turn, so that every position
    // saved is different.
    constexpr int Marks[] = {36, 37, 38, 39, 41, 42, 43, 44, 46};
    game::Settings.ComputerStarts = 1;
    std::vector<rules::Board> starts(26);
    for (int n = 1; n <= 25; ++n) {
        rules::Board& b = rules::Stack.BoardStack[0];
        const Square king = (n % 2) ? 1 : 7;
        rules::ClearBoard(b);
        b[king] = rules::HumanKing;
        for (int bit = 0; bit < 9; ++bit)
            if (n & (1 << bit)) b[Marks[bit]] = rules::ComputerMan;
        game::Game.MoveNumber = static_cast<std::uint8_t>(n);
        game::Game.GameRecord[n][1] = {0, 3, 8};  // the computer's half-move
        starts[n] = b;
        GeneratePersonCaptures();
        ASSERT_TRUE(PushFirstLegalMove());
        ASSERT_TRUE(RunHumanTurn());
        ASSERT_NE(game::Game.GameRecord[n][2][1], 0);
        platform::headless::Reset();
    }
    // In the turn of move 25 once more: 21 take-backs in a row.
    rules::Stack.BoardStack[0] = starts[25];
    game::Game.TakeBackBoards[0] = starts[25];
    game::Turn.TakeBackDone = 1;  // the turn of 25 is under way: its position is saved
    GeneratePersonCaptures();
    for (int i = 0; i < 21; ++i) platform::headless::PushExtendedKey(keys::F6);
    EXPECT_FALSE(RunHumanTurn());
    EXPECT_EQ(rules::Stack.BoardStack[0], starts[5]);
    EXPECT_EQ(game::Game.MoveNumber, 5);
    EXPECT_EQ(game::Game.TakeBackCount, 0);
    // Moves 5 to 25 have left the record, the computer's move 5 excepted.
    EXPECT_EQ(game::Game.GameRecord[4][2][1] != 0, true);
    EXPECT_EQ(game::Game.GameRecord[5][1][1], 3);
    EXPECT_EQ(game::Game.GameRecord[5][2][1], 0);
    for (int n = 6; n <= 25; ++n) EXPECT_EQ(game::Game.GameRecord[n][1][1], 0) << n;
}

TEST_F(HumanPlayTest, ChangingTheStartingSideNeverOverwritesTheRecord) {
    NewGame("0");
    ASSERT_TRUE(RunCycle(PlaysFirstLegalMove()));  // computer 1, person 1
    // In the person's turn of move 2, F2: the person becomes the first side.
    ASSERT_TRUE(RunCycle([] {
        platform::headless::PushExtendedKey(keys::F2);
        PushFirstLegalMove();
    }));
    ASSERT_EQ(game::Settings.ComputerStarts, 0);
    const Half computer1 = Entry(1, 1), person1 = Entry(1, 2), computer2 = Entry(2, 1);
    const Half person2 = Entry(3, 1);
    ASSERT_NE(person2, NoMove);
    EXPECT_EQ(Entry(2, 2), NoMove);
    ASSERT_TRUE(RunCycle(PlaysFirstLegalMove()));  // computer's reply, then person
    EXPECT_EQ(Entry(1, 1), computer1);
    EXPECT_EQ(Entry(1, 2), person1);
    EXPECT_EQ(Entry(2, 1), computer2);
    EXPECT_EQ(Entry(3, 1), person2);
    EXPECT_NE(Entry(3, 2), NoMove);  // the computer's move 3 follows the person's
    EXPECT_NE(Entry(4, 1), NoMove);
    EXPECT_EQ(game::Game.MoveNumber, 4);

    // Back to the computer first, then a take-back: the record loses exactly
    // the half-moves played since the position it gives back.
    FirstMove fifth;
    ASSERT_TRUE(RunCycle([&] {
        fifth.Take();
        platform::headless::PushExtendedKey(keys::F2);
        fifth.Push();
    }));
    ASSERT_EQ(game::Settings.ComputerStarts, 1);
    const Half computer4 = Entry(4, 2);
    const Half person5 = Entry(5, 1);
    ASSERT_NE(computer4, NoMove);
    ASSERT_NE(person5, NoMove);
    ASSERT_TRUE(RunCycle([&] {
        platform::headless::PushExtendedKey(keys::F6);
        fifth.Push();
    }));
    EXPECT_EQ(game::Game.MoveNumber, 5);
    EXPECT_EQ(Entry(4, 2), computer4);
    EXPECT_EQ(Entry(5, 1), person5);  // the person's move played again
    EXPECT_EQ(Entry(6, 1), NoMove);
    EXPECT_EQ(Entry(6, 2), NoMove);
}

// F2 pressed twice in a turn leaves the setting where it was, and the record
// and the move number as if it had not been pressed, whichever side starts.
TEST_F(HumanPlayTest, StartingSideToggledBackLeavesTheRecord) {
    for (const bool computerStarts : {true, false}) {
        SCOPED_TRACE(computerStarts ? "the computer starts" : "the person starts");
        if (!computerStarts) platform::headless::PushExtendedKey(keys::F2);
        NewGame("0");
        ASSERT_EQ(game::Settings.ComputerStarts, computerStarts ? 1 : 0);
        ASSERT_TRUE(RunCycle(PlaysFirstLegalMove()));
        ASSERT_TRUE(RunCycle([] {
            platform::headless::PushExtendedKey(keys::F2);
            platform::headless::PushExtendedKey(keys::F2);
            PushFirstLegalMove();
        }));
        ASSERT_EQ(game::Settings.ComputerStarts, computerStarts ? 1 : 0);
        ASSERT_TRUE(RunCycle(PlaysFirstLegalMove()));
        for (int n = 1; n <= 2; ++n)
            for (int h = 1; h <= 2; ++h) EXPECT_NE(Entry(n, h), NoMove) << n << "/" << h;
        EXPECT_NE(Entry(3, 1), NoMove);
        EXPECT_EQ(Entry(3, 2) != NoMove, computerStarts);
        EXPECT_EQ(Entry(4, 1), NoMove);
        EXPECT_EQ(game::Game.MoveNumber, 3);
    }
}

// A whole game: the computer at this level against a person who always plays
// the first legal move, to its end.
void PlayWholeGame(const char* level) {
    NewGame(level);
    int cycles = 0;
    while (!game::Game.GameOver && cycles < 250) {
        const bool ran = RunCycle(PlaysFirstLegalMove());
        // Drawn by the computer's move, the game waits for a key no one pushed.
        if (!ran && game::Game.GameDrawn) break;
        ASSERT_TRUE(ran) << "cycle " << cycles;
        ++cycles;
    }
    EXPECT_EQ(game::Game.GameOver, 1) << "no end after " << cycles << " cycles";
    const int won =
        std::count_if(platform::TextLog().begin(), platform::TextLog().end(), [](const auto& e) {
            return e.text == " VOUS AVEZ GAGNE !" || e.text == " VOUS AVEZ PERDU ! " ||
                   e.text == " PARTIE NULLE !";
        });
    EXPECT_EQ(won, 1);
    EXPECT_EQ(std::count_if(platform::TextLog().begin(), platform::TextLog().end(),
                            [](const auto& e) { return e.text == "COUP INTERDIT"; }),
              0);
    // Every cycle but a last one cut short recorded both half-moves.
    for (int n = 1; n < std::min<int>(game::Game.MoveNumber, RecordedMoves); ++n) {
        EXPECT_NE(game::Game.GameRecord[n][1][1], 0) << n;
        EXPECT_NE(game::Game.GameRecord[n][2][1], 0) << n;
    }
}

TEST_F(HumanPlayTest, WholeGameAtLevel0) { PlayWholeGame("0"); }

TEST_F(HumanPlayTest, WholeGameAtLevel2) { PlayWholeGame("2"); }
