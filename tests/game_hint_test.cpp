// F1 in the person's turn: the move the computer would choose in the
// person's place, an exercise's solution first, the state left as it was;
// and the frame that keeps the computer's last move in sight.
#include <fstream>
#include <sstream>

#include "display/last_move.h"
#include "game/hint.h"
#include "game/saved_games.h"
#include "savedgames/savedgames.h"
#include "tests/human_support.h"
#include "tests/savedgames_snapshot.h"

using namespace humantest;
using rules::ComputerMan;
using rules::HumanMan;

namespace {

std::string ReadSourceFile(const std::string& path) {
    std::ifstream in(std::string(ORVANDE_SOURCE_DIR) + "/" + path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Everything the hint must leave as it found it, besides the person's clock.
struct TurnSnapshot {
    GameSnapshot saved;
    game::GameRecordTable record;
    std::vector<rules::Move> personMoves;
    std::int32_t computerClock, computerTimeBefore;
    std::string fileText;

    static TurnSnapshot Take(game::Session& session) {
        const game::Match& m = session.match;
        return {GameSnapshot::Take(session), m.GameRecord,
                session.Turn.Moves,          m.ComputerClock,
                m.ComputerTimeBefore,        savedgames::GameFileText(game::SavedGameOf(session))};
    }
    bool operator==(const TurnSnapshot&) const = default;
};

class HintTest : public HumanTest {
  protected:
    void SetUp() override {
        HumanTest::SetUp();
        match.ComputerClock = 75;
        match.ComputerTimeBefore = 75;
        // Past the opening moves, whose searches are shallower.
        match.MoveNumber = 20;
    }

    int MessageY() const { return (21 * H) / 2; }

    // The texts written on the message line under the board, in order.
    std::vector<std::string> Messages() const { return TextsAt(0, MessageY()); }

    bool MessageLineBlank() const {
        for (int y = MessageY(); y < MessageY() + 8; ++y)
            for (int x = 0; x < 10 * W; ++x)
                if (platform::GetPixel(x, y) != 0) return false;
        return true;
    }

    // The person's turn on `pieces` with these extended keys, until the
    // script runs out; the take-back stack and record as a turn finds them.
    void RunTurn(std::initializer_list<std::pair<int, char>> pieces,
                 std::initializer_list<std::uint8_t> extendedKeys) {
        SetPosition(pieces);
        for (auto& board : match.TakeBackBoards) board = rules::Board{};
        match.TakeBackCount = 0;
        ResetRecord(match);
        match.GameRecord[19][1] = {0, 31, 26};
        match.GameRecord[19][2] = {0, 17, 22};
        platform::headless::Reset();
        for (std::uint8_t key : extendedKeys) platform::headless::PushExtendedKey(key);
        platform::ClearTextLog();
        EXPECT_FALSE(RunHumanTurn());
    }
};

// The first exercise shipped: three men for one after a man given.
const std::initializer_list<std::pair<int, char>> ShotPosition{
    {3, ComputerMan}, {12, ComputerMan}, {16, ComputerMan}, {23, ComputerMan}, {24, ComputerMan},
    {33, HumanMan},   {34, HumanMan},    {38, HumanMan},    {42, HumanMan},    {45, HumanMan}};

// One move wins: 33-29, the reply's capture is forced, then three men are
// taken. The hint names it in the numbering in force and plays nothing.
TEST_F(HintTest, TheOneWinningMoveIsSuggestedInTheNumberingInForce) {
    struct Case {
        std::uint8_t atBottom, inverted;
        const char* text;
    };
    for (Case c : {Case{0, 0, "CONSEIL : 33 29"}, Case{0, 1, "CONSEIL : 18 22"},
                   Case{1, 0, "CONSEIL : 18 22"}, Case{1, 1, "CONSEIL : 33 29"}}) {
        match.Settings.ComputerAtBottom = c.atBottom;
        match.Settings.NumbersInverted = c.inverted;
        RunTurn(ShotPosition, {keys::F1});
        EXPECT_EQ(Messages(), std::vector<std::string>{c.text})
            << int(c.atBottom) << int(c.inverted);
        EXPECT_EQ(match.Board[33], HumanMan);
        EXPECT_EQ(match.Board[29], rules::EmptySquare);
    }
}

// What the turn holds with F1 pressed is what it holds without: the board,
// the record, the take-back stack, the person's moves, the settings a save
// writes and the computer's clock.
TEST_F(HintTest, TheHintLeavesTheGameAsItFoundIt) {
    search.StartDepth = 4;
    search.SearchDepth = 5;
    search.WideThreshold = 13;
    search.PositionsMade = 12345;
    const engine::SearchSettings settings = search;
    RunTurn(ShotPosition, {});
    const TurnSnapshot without = TurnSnapshot::Take(*session);
    ASSERT_GT(without.personMoves.size(), 1u);

    search = settings;
    RunTurn(ShotPosition, {keys::F1});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(TurnSnapshot::Take(*session) == without);
    EXPECT_EQ(search.PositionsMade, 12345);
    EXPECT_EQ(search.StartDepth, 4);
}

// At levels 6 to 9 the hint is their search, which knows the game's
// repetitions: the person's lone king against a king and three men, having
// gone round a cycle twice, is shown the move that goes round it a third
// time, a draw; from the same position new to the game it is shown another.
TEST_F(HintTest, TheLevelsOfTheWallClockHintTheDrawOfTheGamesRepetitions) {
    search.ModernLevel = 6;
    match.Settings.NumbersInverted = 0;
    const std::initializer_list<std::pair<int, char>> pieces{{1, rules::ComputerKing},
                                                             {2, ComputerMan},
                                                             {3, ComputerMan},
                                                             {4, ComputerMan},
                                                             {50, rules::HumanKing}};
    SetPosition(pieces);
    const rules::Board start = match.Board;
    const int cycle[4][2] = {{50, 45}, {1, 6}, {45, 50}, {6, 1}};
    rules::Board now = start;
    match.Draws = rules::StartingDrawState(now, rules::HumanSide);
    for (int k = 0; k < 8; ++k) {
        const rules::Board earlier = now;
        now[cycle[k % 4][1]] = now[cycle[k % 4][0]];
        now[cycle[k % 4][0]] = rules::EmptySquare;
        rules::RecordHalfMove(match.Draws, earlier, now,
                              k % 2 == 0 ? rules::HumanSide : rules::ComputerSide);
    }
    ASSERT_EQ(now, start);
    RunTurn(pieces, {keys::F1});
    EXPECT_EQ(Messages(), std::vector<std::string>{"CONSEIL : 50 45"});

    match.Draws = rules::StartingDrawState(start, rules::HumanSide);
    RunTurn(pieces, {keys::F1});
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages().front(), "CONSEIL : 50 45");
}

// A capture lists its landing squares as "JE JOUE : " does: 32x21x12.
TEST_F(HintTest, ACaptureNamesEachLandingSquare) {
    const std::initializer_list<std::pair<int, char>> pieces{
        {3, ComputerMan}, {17, ComputerMan}, {27, ComputerMan}, {32, HumanMan}, {45, HumanMan}};
    SetPosition(pieces);
    ASSERT_EQ(PersonMoves(match).size(), 1u);
    struct Case {
        std::uint8_t inverted;
        const char* text;
    };
    for (Case c : {Case{0, "CONSEIL : 32 21 12"}, Case{1, "CONSEIL : 19 30 39"}}) {
        match.Settings.NumbersInverted = c.inverted;
        RunTurn(pieces, {keys::F1});
        EXPECT_EQ(Messages(), std::vector<std::string>{c.text});
    }
}

// F1 again takes the hint away; after another key F1 shows it again.
TEST_F(HintTest, F1AgainHidesTheHint) {
    match.Settings.NumbersInverted = false;
    RunTurn(ShotPosition, {keys::F1, keys::F1});
    EXPECT_EQ(Messages(), std::vector<std::string>{"CONSEIL : 33 29"});
    EXPECT_TRUE(MessageLineBlank());

    RunTurn(ShotPosition, {keys::F1, keys::Left, keys::F1});
    EXPECT_EQ(Messages(), (std::vector<std::string>{"CONSEIL : 33 29", "CONSEIL : 33 29"}));
    EXPECT_FALSE(MessageLineBlank());
}

// Any other key takes the hint away, a plain key that enters no square too
// (a letter past F, the space bar, a digit that starts a number): F1 after
// it shows the hint again, and F1 once more takes it away.
TEST_F(HintTest, AnyOtherKeyHidesTheHint) {
    match.Settings.NumbersInverted = false;
    for (std::uint8_t plain : {std::uint8_t{'x'}, std::uint8_t{' '}, std::uint8_t{'3'}}) {
        SetPosition(ShotPosition);
        ResetRecord(match);
        platform::headless::Reset();
        platform::headless::PushExtendedKey(keys::F1);
        platform::headless::PushKey(plain);
        platform::ClearTextLog();
        EXPECT_FALSE(RunHumanTurn());
        EXPECT_TRUE(MessageLineBlank()) << "after '" << plain << "'";

        platform::headless::Reset();
        platform::headless::PushExtendedKey(keys::F1);
        platform::headless::PushKey(plain);
        platform::headless::PushExtendedKey(keys::F1);
        platform::headless::PushExtendedKey(keys::F1);
        platform::ClearTextLog();
        EXPECT_FALSE(RunHumanTurn());
        EXPECT_EQ(Messages(), (std::vector<std::string>{"CONSEIL : 33 29", "CONSEIL : 33 29"}))
            << "after '" << plain << "'";
        EXPECT_TRUE(MessageLineBlank()) << "after '" << plain << "'";
    }
}

// Begun from an exercise, the first F1 gives the statement's last line; the
// next the hint, then it hides, and the solution does not come back.
TEST_F(HintTest, AnExerciseShowsItsSolutionFirst) {
    savedgames::GameFile file;
    ASSERT_EQ(savedgames::ParseGameFile(ReadSourceFile("exercises/exerc1.dat"), file),
              savedgames::ReadStatus::Loaded);
    game::ApplyGameFile(*session, file);
    // As the setup screen's F3 and the chooser leave it.
    match.Settings.ExerciseChosen = true;
    const rules::Board exercise = match.Board;
    SetPosition(ShotPosition);
    ASSERT_EQ(exercise, match.Board);
    // The exercise numbers the squares from the computer's side.
    ASSERT_EQ(match.ShownNumber(33), 33);
    RunTurn(ShotPosition, {keys::F1, keys::F1, keys::F1, keys::F1});
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Solution : 33-29 24x33 38x7",
                                                    "CONSEIL : 33 29", "CONSEIL : 33 29"}));

    // A game not begun from an exercise gives the hint at once.
    // As a new game leaves them.
    session->Hint = game::HintState{};
    session->LastMove = {};
    match.Settings.ExerciseChosen = false;
    RunTurn(ShotPosition, {keys::F1});
    EXPECT_EQ(Messages(), std::vector<std::string>{"CONSEIL : 33 29"});
}

// The message line under the board is ten cells wide: 22 characters on the
// four-colour screen, 55 on the others.
TEST(HintMessage, TooLongATextLosesItsLabelThenIsCut) {
    struct Case {
        const char* text;
        int columns;
        const char* shown;
    };
    for (Case c :
         {Case{"Solution : 33-29 24x33 38x7", 55, "Solution : 33-29 24x33 38x7"},
          Case{"Solution : 33-29 24x33 38x7", 22, "33-29 24x33 38x7"},
          Case{"Solution : 33-29 24x33 38x7 12x23 45x34", 22, "33-29 24x33 38x7 12x23"},
          Case{"CONSEIL : 32 21 12", 22, "CONSEIL : 32 21 12"},
          Case{"sans étiquette, bien trop longue", 16, "sans étiquette, "}, Case{"", 22, ""}})
        EXPECT_EQ(game::FitMessage(c.text, c.columns), c.shown) << c.text << " / " << c.columns;
}

// The frame is drawn again when the cursor leaves the square, and goes with
// the person's first square or a board drawn anew.
TEST_F(HintTest, TheFrameOutlivesTheCursorAndGoesWithARedraw) {
    rules::SetOpeningPosition(match.Board);
    display::RedrawBoard(session->View());
    const int row = rules::RowOfSquare[20], column = rules::ColumnOfSquare[20];
    const int x = column * W + 3, y = row * H + H / 2;
    const int framed = display::LastMoveColour(display::Layout.GraphMode);
    const int plain = platform::GetPixel(x, y);
    ASSERT_NE(plain, framed);

    game::FrameComputerMove(*session, 15, 20);
    EXPECT_EQ(platform::GetPixel(x, y), framed);
    match.CursorSquare = 20;
    display::MarkBoardSquare(20, session->View());
    display::ShowBoardSquare(20, session->View());
    EXPECT_EQ(platform::GetPixel(x, y), framed);

    match.CursorSquare = 33;
    game::RemoveComputerMoveFrame(*session);
    EXPECT_EQ(platform::GetPixel(x, y), plain);
    display::ShowBoardSquare(20, session->View());
    EXPECT_EQ(platform::GetPixel(x, y), plain);

    game::FrameComputerMove(*session, 15, 20);
    display::RedrawBoard(session->View());
    EXPECT_EQ(platform::GetPixel(x, y), plain);
    EXPECT_FALSE(display::IsLastMoveSquare(20, session->View()));
}

}  // namespace
