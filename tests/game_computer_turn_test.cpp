#include <map>

#include "display/last_move.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/computer_turn.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "rules/stack.h"
#include "tests/game_flow_fixture.h"

namespace game {}

using namespace game;
using namespace rules;

namespace {

// A board from pieces on squares: computer men, human men.
Board Position(std::initializer_list<int> computerMen, std::initializer_list<int> humanMen) {
    Board b;
    ClearBoard(b);
    for (int s : computerMen) b[s] = ComputerMan;
    for (int s : humanMen) b[s] = HumanMan;
    return b;
}

}  // namespace

class ComputerTurnTest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        game::Settings = game::GameSettings{};
        engine::Settings = engine::SearchSettings{};
        engine::SetDepthParameters();
        for (auto& move : game::Game.GameRecord)
            for (auto& half : move) half.fill(0);
        game::Game.GameOver = 0;
        game::Game.MoveNumber = 1;
        game::Game.ComputerClock = game::Game.ComputerTimeBefore = 0;
        SetOpeningPosition(rules::Stack.BoardStack[0]);
    }

    // The start of a cycle: all lists zeroed, the computer's moves generated.
    static void Generate() {
        for (int p = 0; p <= 20; ++p) rules::Stack.PlyMoveLists[p] = MoveList{};
        rules::Stack.Ply = 0;
        GenerateMoves(ComputerSide);
    }

    // A list of the given quiet moves of Board 0, as generation leaves it.
    static void GiveQuietMoves(std::initializer_list<std::pair<int, int>> moves) {
        for (int p = 0; p <= 20; ++p) rules::Stack.PlyMoveLists[p] = MoveList{};
        rules::Stack.MoveCount = 0;
        for (auto [from, to] : moves) {
            ++rules::Stack.MoveCount;
            rules::Stack.PlyMoveLists[0][rules::Stack.MoveCount][0] = static_cast<Square>(from);
            rules::Stack.PlyMoveLists[0][rules::Stack.MoveCount][2] = static_cast<Square>(to);
        }
        rules::Stack.CaptureSlots[0] = 1;
        rules::Stack.CaptureFlag[0] = 0;
    }

    // The search wrote its count of positions after an iteration.
    bool SearchRan() const { return !TextsAt(10 * W + 5, 11 * H - 10).empty(); }

    // The pixels of the square where square s is drawn, against an image;
    // the two squares of the computer's last move with their thin frame on it.
    bool SquareShows(Square s, const platform::Image& image) const {
        platform::Image here;
        const int row = game::Settings.ComputerAtBottom ? 9 - RowOfSquare[s] : RowOfSquare[s];
        const int col = game::Settings.ComputerAtBottom ? 9 - ColumnOfSquare[s] : ColumnOfSquare[s];
        here.assign(display::Drawing.SquareImageSize, 0);
        platform::GetImage(col * W, row * H, (col + 1) * W, (row + 1) * H, here);
        if (!display::IsLastMoveSquare(s)) return here == image;
        platform::Image expected(display::Drawing.SquareImageSize, 0);
        platform::PutImage(col * W, row * H, image, 0);
        display::DrawLastMoveFrame(s, game::View());
        platform::GetImage(col * W, row * H, (col + 1) * W, (row + 1) * H, expected);
        platform::PutImage(col * W, row * H, here, 0);
        return here == expected;
    }
};

TEST_F(ComputerTurnTest, FirstMoveOfADefaultGameIsAnOpeningMoveWithoutSearch) {
    Generate();
    ASSERT_EQ(rules::Stack.MoveCount, 9);
    const MoveList legal = rules::Stack.PlyMoveLists[0];
    engine::Settings.PositionsMade = 0;
    PlayComputerTurn();

    EXPECT_FALSE(SearchRan());
    EXPECT_EQ(engine::Settings.PositionsMade, 1) << "only the move played was made";
    EXPECT_EQ(game::Settings.RandomFirstMove, 0);
    ASSERT_GE(game::Game.ComputerChoice, 1);
    ASSERT_LE(game::Game.ComputerChoice, 9);
    const Square from = legal[game::Game.ComputerChoice][0],
                 to = legal[game::Game.ComputerChoice][2];
    Board expected = Position({}, {});
    SetOpeningPosition(expected);
    expected[from] = EmptySquare;
    expected[to] = ComputerMan;
    EXPECT_EQ(rules::Stack.BoardStack[0], expected);
    // Recorded as shown: the computer's side is numbered from 50 down.
    EXPECT_EQ(game::Game.GameRecord[1][1][1], 51 - from);
    EXPECT_EQ(game::Game.GameRecord[1][1][2], 51 - to);
    EXPECT_EQ(game::Game.GameRecord[1][2][1], 0);
    EXPECT_EQ(CountText("JE JOUE : "), 1);
    EXPECT_EQ(TextsAt(10 * W + 5, 35), std::vector<std::string>{"1:"}) << "move list drawn";
}

TEST_F(ComputerTurnTest, SearchRunsFromTheSecondMoveOn) {
    // An opening move after which 32-28 offers no forced capture.
    platform::Randomize(1);
    Generate();
    PlayComputerTurn();
    ASSERT_FALSE(SearchRan());
    // The person's reply, then the next cycle.
    rules::Stack.BoardStack[0][32] = EmptySquare;
    rules::Stack.BoardStack[0][28] = HumanMan;
    game::Game.MoveNumber = 2;
    Generate();
    ASSERT_GT(rules::Stack.MoveCount, 1);
    const MoveList legal = rules::Stack.PlyMoveLists[0];
    const int legalCount = rules::Stack.MoveCount;
    PlayComputerTurn();
    EXPECT_TRUE(SearchRan());
    EXPECT_GT(engine::Settings.PositionsMade, legalCount);
    // What was played is one of the legal moves, recorded under move 2.
    bool found = false;
    for (int k = 1; k <= legalCount; ++k)
        found |= game::Game.GameRecord[2][1][1] == 51 - legal[k][0] &&
                 game::Game.GameRecord[2][1][2] == 51 - legal[k][2];
    EXPECT_TRUE(found);
}

TEST_F(ComputerTurnTest, APreparedOrLoadedPositionIsSearchedAtOnce) {
    struct Case {
        int positionPrepared, gameLoaded;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}}) {
        platform::ClearTextLog();
        // The person's man on 5 is blocked: every move wins at once.
        rules::Stack.BoardStack[0] = Position({3, 4}, {5});
        game::Settings.RandomFirstMove = 1;
        game::Settings.PositionPrepared = static_cast<std::uint8_t>(c.positionPrepared);
        game::Settings.GameLoaded = static_cast<std::uint8_t>(c.gameLoaded);
        Generate();
        ASSERT_GT(rules::Stack.MoveCount, 1);
        PlayComputerTurn();
        EXPECT_TRUE(SearchRan()) << c.positionPrepared << c.gameLoaded;
        EXPECT_EQ(game::Settings.RandomFirstMove, 0);
    }
}

TEST_F(ComputerTurnTest, EquallyBestMovesAreDrawnUniformly) {
    platform::Randomize(20261222);
    game::Settings.ShowThinking = 1;  // no move list to draw: the trials stay quick
    constexpr int Trials = 900;
    std::map<int, int> played;
    for (int t = 0; t < Trials; ++t) {
        SetOpeningPosition(rules::Stack.BoardStack[0]);
        GiveQuietMoves({{16, 21}, {17, 22}, {18, 23}});
        game::Settings.RandomFirstMove = 1;  // no search: the three are the candidates
        game::Game.GameRecord[1][1] = {0, 0, 0};
        PlayComputerTurn();
        ++played[game::Game.GameRecord[1][1][2]];
    }
    ASSERT_EQ(played.size(), 3u);
    // One third each, within five standard deviations (about 14 trials).
    for (int shown : {51 - 21, 51 - 22, 51 - 23}) {
        EXPECT_GT(played[shown], Trials / 3 - 70) << shown;
        EXPECT_LT(played[shown], Trials / 3 + 70) << shown;
    }
}

TEST_F(ComputerTurnTest, QuietMoveShowsOriginAndDestination) {
    GiveQuietMoves({{19, 24}});
    PlayComputerTurn();
    EXPECT_EQ(TextsAt(10 * W + 4, 6 * H), std::vector<std::string>{"JE JOUE : "});
    EXPECT_EQ(TextsAt(10 * W + 15, (13 * H) / 2), std::vector<std::string>{"32"});
    EXPECT_EQ(TextsAt(10 * W + 50, (13 * H) / 2), std::vector<std::string>{"27"});
    int numbersOnMoveLines = 0;
    for (const auto& e : platform::TextLog())
        if (e.y == (13 * H) / 2 || e.y == 7 * H || e.y == (15 * H) / 2) ++numbersOnMoveLines;
    EXPECT_EQ(numbersOnMoveLines, 2);
    EXPECT_TRUE(SquareShows(19, display::Drawing.SquareImages[0]));
    EXPECT_TRUE(SquareShows(24, display::Drawing.SquareImages[2]));
}

TEST_F(ComputerTurnTest, RecordUsesTheNumberingInForce) {
    struct Case {
        int atBottom, inverted, from, to;
    };
    for (Case c :
         {Case{0, 1, 32, 27}, Case{0, 0, 19, 24}, Case{1, 1, 19, 24}, Case{1, 0, 32, 27}}) {
        platform::ClearTextLog();
        SetOpeningPosition(rules::Stack.BoardStack[0]);
        game::Settings.ComputerAtBottom = static_cast<std::uint8_t>(c.atBottom);
        game::Settings.NumbersInverted = static_cast<std::uint8_t>(c.inverted);
        game::Game.GameRecord[1][1] = {0, 0, 0};
        GiveQuietMoves({{19, 24}});
        PlayComputerTurn();
        EXPECT_EQ(game::Game.GameRecord[1][1][1], c.from) << c.atBottom << c.inverted;
        EXPECT_EQ(game::Game.GameRecord[1][1][2], c.to) << c.atBottom << c.inverted;
        EXPECT_EQ(TextsAt(10 * W + 15, (13 * H) / 2).back(), std::to_string(c.from));
        EXPECT_TRUE(SquareShows(24, display::Drawing.SquareImages[2]));
    }
    // A move already under this number makes this one the second half-move.
    SetOpeningPosition(rules::Stack.BoardStack[0]);
    game::Settings.ComputerAtBottom = 0;
    game::Settings.NumbersInverted = 1;
    game::Game.GameRecord[1][1] = {0, 18, 23};
    GiveQuietMoves({{19, 24}});
    PlayComputerTurn();
    EXPECT_EQ(game::Game.GameRecord[1][1][1], 18);
    EXPECT_EQ(game::Game.GameRecord[1][2][1], 32);
    EXPECT_EQ(game::Game.GameRecord[1][2][2], 27);
}

TEST_F(ComputerTurnTest, CaptureOfFivePiecesShowsFourNumbersALine) {
    // 3 x 8, 18, 28, 38, 39 landing on 12, 23, 32, 43, 34.
    rules::Stack.BoardStack[0] = Position({3}, {8, 18, 28, 38, 39});
    Generate();
    ASSERT_EQ(rules::Stack.MoveCount, 1);
    ASSERT_EQ(rules::Stack.CaptureSlots[0], 9);
    game::Settings.RandomFirstMove = 1;
    PlayComputerTurn();

    const int x = 10 * W + 15;
    struct Shown {
        int x, y;
        const char* text;
    };
    for (Shown s : {Shown{x, (13 * H) / 2, "48"}, Shown{x + 35, (13 * H) / 2, "39"},
                    Shown{x + 70, (13 * H) / 2, "28"}, Shown{x + 105, (13 * H) / 2, "19"},
                    Shown{x, 7 * H, "8"}, Shown{x + 35, 7 * H, "17"}})
        EXPECT_EQ(TextsAt(s.x, s.y), std::vector<std::string>{s.text}) << s.text;
    EXPECT_TRUE(TextsAt(x + 70, 7 * H).empty());

    EXPECT_EQ(rules::Stack.BoardStack[0], Position({34}, {}));
    EXPECT_EQ(game::Game.GameRecord[1][1][1], 48);
    EXPECT_EQ(game::Game.GameRecord[1][1][2], 17);
    // On the screen: the jumped men and the path are empty again, the man on 34.
    for (Square s : {3, 8, 12, 18, 23, 28, 32, 38, 39, 43})
        EXPECT_TRUE(SquareShows(s, display::Drawing.SquareImages[0])) << int(s);
    EXPECT_TRUE(SquareShows(34, display::Drawing.SquareImages[2]));
}

TEST_F(ComputerTurnTest, ManReachingTheFarRowIsCrowned) {
    rules::Stack.BoardStack[0] = Position({41}, {10});
    GiveQuietMoves({{41, 46}});
    PlayComputerTurn();
    EXPECT_EQ(rules::Stack.BoardStack[0][46], ComputerKing);
    EXPECT_EQ(rules::Stack.BoardStack[0][41], EmptySquare);
    EXPECT_TRUE(SquareShows(46, display::Drawing.SquareImages[4]));
    EXPECT_TRUE(SquareShows(41, display::Drawing.SquareImages[0]));
}

TEST_F(ComputerTurnTest, NoLegalMoveIsTheComputersDefeat) {
    rules::Stack.BoardStack[0] = Position({}, {31, 32, 33});
    game::Settings.RandomFirstMove = 0;
    Generate();
    ASSERT_EQ(rules::Stack.MoveCount, 0);
    const Board before = rules::Stack.BoardStack[0];

    platform::headless::PushKey('x');
    PlayComputerTurn();
    EXPECT_EQ(game::Game.GameOver, 1);
    EXPECT_EQ(game::Game.KeyCode, 'x');
    EXPECT_EQ(TextsAt(10 * W, (display::Layout.ScreenMaxY - H) / 2),
              std::vector<std::string>{" VOUS AVEZ GAGNE !"});
    EXPECT_EQ(rules::Stack.BoardStack[0], before);
    EXPECT_EQ(game::Game.GameRecord[1][1][1], 0);
    EXPECT_EQ(CountText("JE JOUE : "), 0);

    // It waits for a key; an extended key leaves its own code.
    game::Game.GameOver = 0;
    platform::headless::PushExtendedKey(platform::keys::F10);
    PlayComputerTurn();
    EXPECT_EQ(game::Game.KeyCode, platform::keys::F10);
    game::Game.GameOver = 0;
    EXPECT_THROW(PlayComputerTurn(), platform::ScriptEnded);
    EXPECT_EQ(game::Game.GameOver, 1);

    // A tap goes on as a key does.
    game::Game.GameOver = 0;
    platform::headless::PushClick(5 * W, 5 * H);
    PlayComputerTurn();
    EXPECT_EQ(game::Game.GameOver, 1);
}

TEST_F(ComputerTurnTest, NoRecordPastTheLastMoveNumber) {
    game::Game.MoveNumber = RecordedMoves + 1;
    GiveQuietMoves({{19, 24}});
    PlayComputerTurn();
    EXPECT_EQ(rules::Stack.BoardStack[0][24], ComputerMan);
    for (const auto& move : game::Game.GameRecord)
        for (const auto& half : move) EXPECT_EQ(half[1], 0);
}

// A single legal move is played without a search: the root moves of the last
// turn must still leave the thinking display.
TEST_F(ComputerTurnTest, AForcedMoveClearsTheLastRootMovesFromTheThinkingDisplay) {
    game::Settings.ShowThinking = 1;
    game::Settings.RandomFirstMove = 0;
    platform::SetColor(15);
    for (int i = 1; i <= 5; ++i) display::DrawRootMoveLine(i, 31 + i, 26 + i, 100, 0, true);
    const int y1 = 50, y5 = 90;  // the lines of root moves 1 and 5
    auto lit = [&] {
        int n = 0;
        for (int y = y1; y <= y5 + 7; ++y)
            for (int x = 10 * W + 4; x < 10 * W + 120; ++x) n += platform::GetPixel(x, y) != 0;
        return n;
    };
    ASSERT_GT(lit(), 0);
    GiveQuietMoves({{19, 24}});
    PlayComputerTurn();
    EXPECT_EQ(rules::Stack.BoardStack[0][24], ComputerMan);
    EXPECT_EQ(lit(), 0);
}
