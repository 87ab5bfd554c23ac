// The move entry: the pointer, the cursor keys, typed numbers, the clock and
// the completion of forced paths.
#include "game/move_entry.h"
#include "game/panels.h"
#include "platform/headless.h"
#include "tests/human_support.h"

using namespace game;
using namespace humantest;

class MoveEntryTest : public HumanTest {};

TEST_F(MoveEntryTest, ClickSelectsAtOnceAndAHeldButtonDoesNotSelectAgain) {
    SetPosition({{28, rules::HumanMan}, {5, rules::ComputerMan}});
    Click(28, /*release=*/false);
    session->Turn.EntryIndex = 0;
    WaitForInput(*session);
    EXPECT_EQ(match.CursorSquare, 28);
    EXPECT_EQ(session->KeyCode, ClickCode);

    // The next square: the button is still down on 28; only the key that
    // follows ends the wait.
    session->Turn.EntryIndex = 1;
    platform::headless::PushWait(300);
    platform::headless::PushKey('z');
    WaitForInput(*session);
    EXPECT_EQ(session->KeyCode, 'z');
    EXPECT_EQ(match.CursorSquare, 28);
}

TEST_F(MoveEntryTest, HeldButtonInATurnEntersTheOriginOnce) {
    // The man on 28 has two moves, so the destination is asked for; the
    // held button must not give 28 as the destination.
    SetPosition({{28, rules::HumanMan}, {5, rules::ComputerMan}});
    Click(28, /*release=*/false);
    platform::headless::PushWait(300);
    Click(22);
    ASSERT_TRUE(RunHumanTurn());
    EXPECT_EQ(CountText("COUP INTERDIT"), 0);
    EXPECT_EQ(match.Board[28], rules::EmptySquare);
    EXPECT_EQ(match.Board[22], rules::HumanMan);
}

TEST_F(MoveEntryTest, ClicksOffTheBoardOrWithOtherButtonsChangeNothing) {
    session->Turn.EntryIndex = 1;
    match.CursorSquare = 33;
    session->KeyCode = ClickCode;
    platform::headless::PushClick(10 * W + W, 50);  // the side panel, a square off
    const auto [x, y] = PointOf(28);
    platform::headless::PushClick(x, y, 2);  // the right button
    platform::headless::PushClick(x, y, 3);  // two buttons
    platform::headless::PushKey('y');
    WaitForInput(*session);
    EXPECT_EQ(session->KeyCode, 'y');
    EXPECT_EQ(match.CursorSquare, 33);
}

// A tap need not hit the dark square: one on a light square, or just off
// the board's edge, chooses the dark square it is nearest, within half a
// square; further off, nothing.
TEST_F(MoveEntryTest, APointChoosesTheNearestDarkSquare) {
    struct Case {
        double x, y;  // in cells: 1.5 is the middle of the second column
        std::uint8_t square;
    };
    const Case cases[] = {
        {1.5, 0.5, 1},    // square 1 itself: row 0, column 1
        {0.8, 0.5, 1},    // the light cell left of it, near its edge
        {0.5, 0.8, 6},    // the same light cell, near the cell under it
        {2.7, 0.45, 2},   // the light cell between 1 and 2, nearer 2
        {2.3, 0.45, 1},   // the same, nearer 1
        {10.3, 0.5, 5},   // just right of the board, beside square 5
        {10.3, 1.6, 15},  // right of row 1's last (light) cell, nearer row 2
        {10.6, 0.5, 0},   // more than half a square off
        {4.5, 10.3, 48},  // just under the board, under square 48
        {4.5, 10.6, 0},
    };
    for (const Case& c : cases) {
        const int x = static_cast<int>(c.x * W), y = static_cast<int>(c.y * H);
        EXPECT_EQ(SquareAtPoint(match, x, y), c.square) << c.x << ", " << c.y;
        match.Settings.ComputerAtBottom = true;
        EXPECT_EQ(SquareAtPoint(match, x, y), c.square == 0 ? 0 : 51 - c.square) << "turned";
        match.Settings.ComputerAtBottom = false;
    }
}

TEST_F(MoveEntryTest, TurnedBoardClicksAndKeysFollowTheScreen) {
    match.Settings.ComputerAtBottom = true;
    // The top-left playable cell: row 0, column 1 of the screen.
    platform::headless::PushClick(W + W / 2, H / 2);
    WaitForInput(*session);
    EXPECT_EQ(match.CursorSquare, 50);

    match.CursorSquare = 20;
    platform::headless::PushExtendedKey(keys::Up);
    WaitForInput(*session);
    EXPECT_EQ(match.CursorSquare, 25);

    // Home goes up and left on the screen: square 28 is drawn at row 4,
    // column 5; square 33 at row 3, column 4.
    match.CursorSquare = 28;
    platform::headless::PushExtendedKey(keys::Home);
    WaitForInput(*session);
    EXPECT_EQ(match.CursorSquare, 33);
}

TEST_F(MoveEntryTest, CursorKeysWrapInSquareOrder) {
    struct Case {
        std::uint8_t atBottom, from, key, to;
    };
    const Case cases[] = {
        {0, 1, keys::Left, 50},  {0, 5, keys::PgUp, 1},   {0, 3, keys::Up, 48},
        {0, 48, keys::Down, 3},  {0, 50, keys::Right, 1}, {0, 28, keys::Home, 22},
        {0, 28, keys::PgUp, 23}, {0, 28, keys::End, 32},  {0, 28, keys::PgDn, 33},
        {0, 46, keys::End, 1},   {1, 50, keys::Left, 1},  {1, 28, keys::PgDn, 22},
        {1, 28, keys::End, 23},  {1, 10, keys::Down, 5},  {0, 28, keys::F1, 28},
    };
    for (const Case& c : cases) {
        match.Settings.ComputerAtBottom = c.atBottom;
        match.CursorSquare = c.from;
        platform::headless::PushExtendedKey(c.key);
        WaitForInput(*session);
        EXPECT_EQ(match.CursorSquare, c.to)
            << "from " << int(c.from) << " key " << int(c.key) << " turned " << int(c.atBottom);
    }
}

TEST_F(MoveEntryTest, TypedNumbersGoThroughTheShownNumbers) {
    struct Case {
        const char* typed;
        std::uint8_t last;    // the key after the number
        std::uint8_t square;  // shown number entered, 0 for none
    };
    const Case cases[] = {
        {"32", keys::Enter, 32}, {"7", keys::Enter, 7},  {"32", keys::Escape, 32},
        {"50", keys::Enter, 50}, {"1", keys::Space, 1},  {"10", keys::Enter, 10},
        {"51", keys::Enter, 0},  {"99", keys::Enter, 0}, {"60", keys::Escape, 0},
    };
    for (std::uint8_t inverted : {0, 1}) {
        for (const Case& c : cases) {
            match.Settings.NumbersInverted = inverted;
            platform::ClearTextLog();
            session->Turn.EntryIndex = 0;
            session->Turn.EnteredPath.fill(0);
            platform::headless::PushText(c.typed);
            platform::headless::PushKey(c.last);
            EnterSquare(*session);
            const std::string what = std::string(c.typed) + " inverted " + std::to_string(inverted);
            EXPECT_EQ(session->KeyCode, c.last) << what;
            if (c.square != 0) {
                EXPECT_TRUE(session->Turn.SquareEntered) << what;
                EXPECT_EQ(match.ShownNumber(session->Turn.EnteredPath[0]), c.square) << what;
                EXPECT_EQ(match.CursorSquare, session->Turn.EnteredPath[0]) << what;
                EXPECT_EQ(CountText("- " + std::to_string(c.square)), 1) << what;
            } else {
                EXPECT_FALSE(session->Turn.SquareEntered) << what;
                EXPECT_EQ(session->Turn.EntryIndex, RestartEntry) << what;
                EXPECT_EQ(CountText("COUP INTERDIT"), 1) << what;
            }
        }
    }
}

TEST_F(MoveEntryTest, KeysThatEnterTheCursorSquareAndKeysThatDoNot) {
    match.CursorSquare = 21;
    for (std::uint8_t key :
         {keys::Enter, keys::Space, keys::Escape, keys::Backspace, std::uint8_t('-')}) {
        session->Turn.EntryIndex = 2;
        session->Turn.EnteredPath.fill(0);
        platform::headless::PushKey(key);
        EnterSquare(*session);
        EXPECT_TRUE(session->Turn.SquareEntered) << int(key);
        EXPECT_EQ(session->Turn.EnteredPath[4], 21) << int(key);
    }
    // "0" and the characters from ":" to "F" end the wait without a square;
    // letters above "F" are passed over.
    for (std::uint8_t key : {std::uint8_t('0'), std::uint8_t(':'), std::uint8_t('F')}) {
        session->Turn.EntryIndex = 1;
        session->Turn.EnteredPath.fill(0);
        platform::headless::PushKey('x');
        platform::headless::PushKey(key);
        EnterSquare(*session);
        EXPECT_FALSE(session->Turn.SquareEntered) << int(key);
        EXPECT_EQ(session->KeyCode, key);
        EXPECT_EQ(session->Turn.EnteredPath[2], 0);
    }
}

TEST_F(MoveEntryTest, ClockShowsHoursMinutesSecondsOnlyWhenTheSecondsChange) {
    EXPECT_EQ(ClockText(127), "0 h 2 mn 7 s");
    EXPECT_EQ(ClockText(3725), "1 h 2 mn 5 s");
    EXPECT_EQ(ClockText(0), "0 h 0 mn 0 s");

    match.HumanTurnStart = TimeOfDay() - 127;
    platform::headless::PushWait(2000);  // frozen: the time shown stays
    platform::headless::PushKey('z');
    WaitForInput(*session);
    EXPECT_EQ(CountText("0 h 2 mn 7 s"), 1);
    EXPECT_EQ(match.HumanClock, 127);

    // Running for two and a half seconds: each second drawn once.
    platform::ClearTextLog();
    platform::headless::FreezeClock(false);
    platform::headless::PushWait(2500);
    platform::headless::PushKey('z');
    WaitForInput(*session);
    for (const char* text : {"0 h 2 mn 7 s", "0 h 2 mn 8 s", "0 h 2 mn 9 s"})
        EXPECT_EQ(CountText(text), 1) << text;
    EXPECT_EQ(CountText("0 h 2 mn 11 s"), 0);
}

TEST_F(MoveEntryTest, ClockRunsAcrossMidnight) {
    platform::headless::SetClock(0, 0, 5);
    match.HumanTurnStart = 86400 - 10;
    match.HumanTimeBefore = 60;
    platform::headless::PushWait(100);
    platform::headless::PushKey('z');
    WaitForInput(*session);
    EXPECT_EQ(match.HumanClock, 75);
}
