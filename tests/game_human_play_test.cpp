// Cycles of play against the computer: take-backs, the record when the
// starting side changes, and whole games of a person who always plays the
// first legal move.
#include <chrono>

#include "engine/search.h"
#include "engine/settings.h"
#include "game/move_entry.h"
#include "platform/headless.h"
#include "game/computer_turn.h"
#include "tests/human_support.h"

using namespace game;
using namespace humantest;

namespace {

// Keys of the person's first legal move, kept to play it again later.
struct FirstMove {
    std::vector<std::uint8_t> keys;
    void Take(const game::Match& match) {
        keys.clear();
        const auto moves = PersonMoves(match);
        ASSERT_FALSE(moves.empty());
        for (Square s : SquaresToType(moves, moves[0])) {
            for (char c : std::to_string(match.ShownNumber(s)))
                keys.push_back(static_cast<std::uint8_t>(c));
            keys.push_back(keys::Enter);
        }
    }
    void Push() const {
        for (std::uint8_t k : keys) platform::headless::PushKey(k);
    }
};

auto PlaysFirstLegalMove(const game::Match& match) {
    return [&match] {
        if (!PushFirstLegalMove(match)) platform::headless::PushKey(' ');
    };
}

using Half = std::array<std::uint8_t, 3>;
const Half NoMove{0, 0, 0};

}  // namespace

// Each iteration of the search takes three seconds of the headless
// clock, so the level's time budget ends the search as it would at play.
class HumanPlayTest : public HumanTest {
  protected:
    void SetUp() override {
        HumanTest::SetUp();
        session->ComputerObserver = &clockHook;
    }
    Half Entry(int n, int h) const { return match.GameRecord[n][h]; }
    void PlayWholeGame(const char* level);

    ThreeSecondIterations clockHook{*session};
};

TEST_F(HumanPlayTest, TakeBackWithTheComputerToStart) {
    NewGame(*session, "0");
    ASSERT_EQ(match.Settings.ComputerStarts, 1);
    ASSERT_TRUE(RunCycle(*session, PlaysFirstLegalMove(match)));
    rules::Board afterComputer2;
    FirstMove second;
    ASSERT_TRUE(RunCycle(*session, [&] {
        afterComputer2 = match.Board;
        second.Take(match);
        second.Push();
    }));
    const Half computer1 = Entry(1, 1), person1 = Entry(1, 2), computer2 = Entry(2, 1),
               person2 = Entry(2, 2);
    ASSERT_NE(person2, NoMove);

    // In the turn of move 3: F6, then move 2 again.
    ASSERT_TRUE(RunCycle(*session, [&] {
        ASSERT_EQ(match.MoveNumber, 3);
        ASSERT_NE(Entry(3, 1), NoMove);
        platform::headless::PushExtendedKey(keys::F6);
        second.Push();
    }));
    EXPECT_EQ(match.MoveNumber, 2);
    EXPECT_EQ(Entry(1, 1), computer1);
    EXPECT_EQ(Entry(1, 2), person1);
    EXPECT_EQ(Entry(2, 1), computer2);
    EXPECT_EQ(Entry(2, 2), person2);  // the new move, as the second half-move of 2
    EXPECT_EQ(Entry(3, 1), NoMove);
    EXPECT_EQ(match.TakeBackCount, 2);
    EXPECT_EQ(match.TakeBackBoards[0], afterComputer2);
}

TEST_F(HumanPlayTest, TakeBackWithThePersonToStart) {
    NewGame(*session, "0T");
    ASSERT_EQ(match.Settings.ComputerStarts, 0);
    FirstMove first;
    rules::Board opening;
    ASSERT_TRUE(RunCycle(*session, [&] {
        opening = match.Board;
        first.Take(match);
        first.Push();
    }));
    const Half person1 = Entry(1, 1);
    ASSERT_TRUE(RunCycle(*session, [&] {
        ASSERT_EQ(match.MoveNumber, 2);
        ASSERT_NE(Entry(1, 2), NoMove);
        platform::headless::PushExtendedKey(keys::F6);
        first.Push();
    }));
    EXPECT_EQ(match.MoveNumber, 1);
    EXPECT_EQ(Entry(1, 1), person1);  // played again as half-move 1
    EXPECT_EQ(Entry(1, 2), NoMove);
    EXPECT_EQ(match.TakeBackBoards[0], opening);

    // F6 at move 1 changes nothing but restarts the turn.
    const rules::Board now = match.Board;
    platform::headless::PushExtendedKey(keys::F6);
    EXPECT_FALSE(RunHumanTurn());
    EXPECT_EQ(match.Board, now);
    EXPECT_EQ(match.MoveNumber, 1);
}

TEST_F(HumanPlayTest, TwentyTakeBacksAfterTwentyFiveTurnsAndNotOneMore) {
    // A person's king that shuttles between 1 and 7, and computer men out of
    // its reach that spell the number of the turn, so that every position
    // saved is different.
    constexpr int Marks[] = {36, 37, 38, 39, 41, 42, 43, 44, 46};
    match.Settings.ComputerStarts = 1;
    std::vector<rules::Board> starts(26);
    for (int n = 1; n <= 25; ++n) {
        rules::Board& b = match.Board;
        const Square king = (n % 2) ? 1 : 7;
        rules::ClearBoard(b);
        b[king] = rules::HumanKing;
        for (int bit = 0; bit < 9; ++bit)
            if (n & (1 << bit)) b[Marks[bit]] = rules::ComputerMan;
        match.MoveNumber = static_cast<std::uint8_t>(n);
        match.GameRecord[n][1] = {0, 3, 8};  // the computer's half-move
        starts[n] = b;
        ASSERT_TRUE(PushFirstLegalMove(match));
        ASSERT_TRUE(RunHumanTurn());
        ASSERT_NE(match.GameRecord[n][2][1], 0);
        platform::headless::Reset();
    }
    // In the turn of move 25 once more: 21 take-backs in a row.
    match.Board = starts[25];
    match.TakeBackBoards[0] = starts[25];
    session->Turn.TakeBackDone = 1;  // the turn of 25 is under way: its position is saved
    for (int i = 0; i < 21; ++i) platform::headless::PushExtendedKey(keys::F6);
    EXPECT_FALSE(RunHumanTurn());
    EXPECT_EQ(match.Board, starts[5]);
    EXPECT_EQ(match.MoveNumber, 5);
    EXPECT_EQ(match.TakeBackCount, 0);
    // Moves 5 to 25 have left the record, the computer's move 5 excepted.
    EXPECT_EQ(match.GameRecord[4][2][1] != 0, true);
    EXPECT_EQ(match.GameRecord[5][1][1], 3);
    EXPECT_EQ(match.GameRecord[5][2][1], 0);
    for (int n = 6; n <= 25; ++n) EXPECT_EQ(match.GameRecord[n][1][1], 0) << n;
}

TEST_F(HumanPlayTest, ChangingTheStartingSideNeverOverwritesTheRecord) {
    NewGame(*session, "0");
    ASSERT_TRUE(RunCycle(*session, PlaysFirstLegalMove(match)));  // computer 1, person 1
    // In the person's turn of move 2, F2: the person becomes the first side.
    ASSERT_TRUE(RunCycle(*session, [&] {
        platform::headless::PushExtendedKey(keys::F2);
        PushFirstLegalMove(match);
    }));
    ASSERT_EQ(match.Settings.ComputerStarts, 0);
    const Half computer1 = Entry(1, 1), person1 = Entry(1, 2), computer2 = Entry(2, 1);
    const Half person2 = Entry(3, 1);
    ASSERT_NE(person2, NoMove);
    EXPECT_EQ(Entry(2, 2), NoMove);
    ASSERT_TRUE(RunCycle(*session, PlaysFirstLegalMove(match)));  // computer's reply, then person
    EXPECT_EQ(Entry(1, 1), computer1);
    EXPECT_EQ(Entry(1, 2), person1);
    EXPECT_EQ(Entry(2, 1), computer2);
    EXPECT_EQ(Entry(3, 1), person2);
    EXPECT_NE(Entry(3, 2), NoMove);  // the computer's move 3 follows the person's
    EXPECT_NE(Entry(4, 1), NoMove);
    EXPECT_EQ(match.MoveNumber, 4);

    // Back to the computer first, then a take-back: the record loses exactly
    // the half-moves played since the position it gives back.
    FirstMove fifth;
    ASSERT_TRUE(RunCycle(*session, [&] {
        fifth.Take(match);
        platform::headless::PushExtendedKey(keys::F2);
        fifth.Push();
    }));
    ASSERT_EQ(match.Settings.ComputerStarts, 1);
    const Half computer4 = Entry(4, 2);
    const Half person5 = Entry(5, 1);
    ASSERT_NE(computer4, NoMove);
    ASSERT_NE(person5, NoMove);
    ASSERT_TRUE(RunCycle(*session, [&] {
        platform::headless::PushExtendedKey(keys::F6);
        fifth.Push();
    }));
    EXPECT_EQ(match.MoveNumber, 5);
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
        NewGame(*session, "0");
        ASSERT_EQ(match.Settings.ComputerStarts, computerStarts ? 1 : 0);
        ASSERT_TRUE(RunCycle(*session, PlaysFirstLegalMove(match)));
        ASSERT_TRUE(RunCycle(*session, [&] {
            platform::headless::PushExtendedKey(keys::F2);
            platform::headless::PushExtendedKey(keys::F2);
            PushFirstLegalMove(match);
        }));
        ASSERT_EQ(match.Settings.ComputerStarts, computerStarts ? 1 : 0);
        ASSERT_TRUE(RunCycle(*session, PlaysFirstLegalMove(match)));
        for (int n = 1; n <= 2; ++n)
            for (int h = 1; h <= 2; ++h) EXPECT_NE(Entry(n, h), NoMove) << n << "/" << h;
        EXPECT_NE(Entry(3, 1), NoMove);
        EXPECT_EQ(Entry(3, 2) != NoMove, computerStarts);
        EXPECT_EQ(Entry(4, 1), NoMove);
        EXPECT_EQ(match.MoveNumber, 3);
    }
}

// A whole game: the computer at this level against a person who always plays
// the first legal move, to its end.
void HumanPlayTest::PlayWholeGame(const char* level) {
    NewGame(*session, level);
    int cycles = 0;
    while (!match.GameOver && cycles < 250) {
        const bool ran = RunCycle(*session, PlaysFirstLegalMove(match));
        // Drawn by the computer's move, the game waits for a key no one pushed.
        if (!ran && match.GameDrawn) break;
        ASSERT_TRUE(ran) << "cycle " << cycles;
        ++cycles;
    }
    EXPECT_EQ(match.GameOver, 1) << "no end after " << cycles << " cycles";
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
    for (int n = 1; n < std::min<int>(match.MoveNumber, RecordedMoves); ++n) {
        EXPECT_NE(match.GameRecord[n][1][1], 0) << n;
        EXPECT_NE(match.GameRecord[n][2][1], 0) << n;
    }
}

TEST_F(HumanPlayTest, WholeGameAtLevel0) { PlayWholeGame("0"); }

TEST_F(HumanPlayTest, WholeGameAtLevel2) { PlayWholeGame("2"); }
