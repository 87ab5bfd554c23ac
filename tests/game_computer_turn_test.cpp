#include <map>

#include "display/last_move.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/computer_turn.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "rules/position.h"
#include "tests/game_flow_fixture.h"

namespace game {}

using namespace game;
using namespace rules;

namespace {

// A board from pieces on squares: computer men, human men.
Board BoardOf(std::initializer_list<int> computerMen, std::initializer_list<int> humanMen) {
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
        engine::SetDepthParameters(search);
        match.MoveNumber = 1;
        SetOpeningPosition(match.Board);
    }

    // The computer's legal moves on the game position, as its turn finds them.
    std::vector<Move> ComputerMoves() const { return LegalMoves(match.ComputerToMove()); }

    // The computer's man on 19 has one move, to 24: the person's man on 23
    // stands in its way, covered by the man on 28.
    static Board OnlyMove19To24() {
        const Board b = BoardOf({19}, {23, 28});
        EXPECT_EQ(LegalMoves({b, Side::Black}).size(), 1u);
        return b;
    }

    // The search wrote its count of positions after an iteration.
    bool SearchRan() const { return !TextsAt(10 * W + 5, 11 * H - 10).empty(); }

    // The pixels of the square where square s is drawn, against an image;
    // the two squares of the computer's last move with their thin frame on it.
    bool SquareShows(Square s, const platform::Image& image) const {
        platform::Image here;
        const int row = match.Settings.ComputerAtBottom ? 9 - RowOfSquare[s] : RowOfSquare[s];
        const int col = match.Settings.ComputerAtBottom ? 9 - ColumnOfSquare[s] : ColumnOfSquare[s];
        here.assign(display::Drawing.SquareImageSize, 0);
        platform::GetImage(col * W, row * H, (col + 1) * W, (row + 1) * H, here);
        if (!display::IsLastMoveSquare(s, session->View())) return here == image;
        platform::Image expected(display::Drawing.SquareImageSize, 0);
        platform::PutImage(col * W, row * H, image, 0);
        display::DrawLastMoveFrame(s, session->View());
        platform::GetImage(col * W, row * H, (col + 1) * W, (row + 1) * H, expected);
        platform::PutImage(col * W, row * H, here, 0);
        return here == expected;
    }
};

TEST_F(ComputerTurnTest, FirstMoveOfADefaultGameIsAnOpeningMoveWithoutSearch) {
    const std::vector<Move> legal = ComputerMoves();
    ASSERT_EQ(legal.size(), 9u);
    search.PositionsMade = 0;
    PlayComputerTurn(*session);

    EXPECT_FALSE(SearchRan());
    EXPECT_EQ(search.PositionsMade, 1) << "only the move played was made";
    EXPECT_EQ(match.Settings.RandomFirstMove, 0);
    ASSERT_GE(match.ComputerChoice, 1);
    ASSERT_LE(match.ComputerChoice, 9);
    const Square from = legal[match.ComputerChoice - 1].path[0],
                 to = legal[match.ComputerChoice - 1].path[2];
    Board expected = BoardOf({}, {});
    SetOpeningPosition(expected);
    expected[from] = EmptySquare;
    expected[to] = ComputerMan;
    EXPECT_EQ(match.Board, expected);
    // Recorded as shown: the computer's side is numbered from 50 down.
    EXPECT_EQ(match.GameRecord[1][1][1], 51 - from);
    EXPECT_EQ(match.GameRecord[1][1][2], 51 - to);
    EXPECT_EQ(match.GameRecord[1][2][1], 0);
    EXPECT_EQ(CountText("JE JOUE : "), 1);
    EXPECT_EQ(TextsAt(10 * W + 5, 35), std::vector<std::string>{"1:"}) << "move list drawn";
}

TEST_F(ComputerTurnTest, SearchRunsFromTheSecondMoveOn) {
    // An opening move after which 32-28 offers no forced capture.
    platform::Randomize(1);
    PlayComputerTurn(*session);
    ASSERT_FALSE(SearchRan());
    // The person's reply, then the next cycle.
    match.Board[32] = EmptySquare;
    match.Board[28] = HumanMan;
    match.MoveNumber = 2;
    const std::vector<Move> legal = ComputerMoves();
    ASSERT_GT(legal.size(), 1u);
    const int legalCount = static_cast<int>(legal.size());
    PlayComputerTurn(*session);
    EXPECT_TRUE(SearchRan());
    EXPECT_GT(search.PositionsMade, legalCount);
    // What was played is one of the legal moves, recorded under move 2.
    bool found = false;
    for (const Move& m : legal)
        found |= match.GameRecord[2][1][1] == 51 - m.path[0] &&
                 match.GameRecord[2][1][2] == 51 - m.path[2];
    EXPECT_TRUE(found);
}

TEST_F(ComputerTurnTest, APreparedOrLoadedPositionIsSearchedAtOnce) {
    struct Case {
        int positionPrepared, gameLoaded;
    };
    for (Case c : {Case{1, 0}, Case{0, 1}}) {
        platform::ClearTextLog();
        // The person's man on 5 is blocked: every move wins at once.
        match.Board = BoardOf({3, 4}, {5});
        match.Settings.RandomFirstMove = true;
        match.Settings.PositionPrepared = static_cast<std::uint8_t>(c.positionPrepared);
        match.Settings.GameLoaded = static_cast<std::uint8_t>(c.gameLoaded);
        ASSERT_GT(ComputerMoves().size(), 1u);
        PlayComputerTurn(*session);
        EXPECT_TRUE(SearchRan()) << c.positionPrepared << c.gameLoaded;
        EXPECT_EQ(match.Settings.RandomFirstMove, 0);
    }
}

TEST_F(ComputerTurnTest, EquallyBestMovesAreDrawnUniformly) {
    platform::Randomize(20261222);
    match.Settings.ShowThinking = true;  // no move list to draw: the trials stay quick
    constexpr int Trials = 900;
    // Three men on the left edge, each with a single move: 6-11, 16-21, 26-31.
    const Board edgeMen = BoardOf({6, 16, 26}, {50});
    match.Board = edgeMen;
    ASSERT_EQ(ComputerMoves().size(), 3u);
    std::map<int, int> played;
    for (int t = 0; t < Trials; ++t) {
        match.Board = edgeMen;
        match.Settings.RandomFirstMove = true;  // no search: the three are the candidates
        match.GameRecord[1][1] = {0, 0, 0};
        PlayComputerTurn(*session);
        ++played[match.GameRecord[1][1][2]];
    }
    ASSERT_EQ(played.size(), 3u);
    // One third each, within five standard deviations (about 14 trials).
    for (int shown : {51 - 11, 51 - 21, 51 - 31}) {
        EXPECT_GT(played[shown], Trials / 3 - 70) << shown;
        EXPECT_LT(played[shown], Trials / 3 + 70) << shown;
    }
}

TEST_F(ComputerTurnTest, QuietMoveShowsOriginAndDestination) {
    match.Board = OnlyMove19To24();
    PlayComputerTurn(*session);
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
        match.Board = OnlyMove19To24();
        match.Settings.ComputerAtBottom = static_cast<std::uint8_t>(c.atBottom);
        match.Settings.NumbersInverted = static_cast<std::uint8_t>(c.inverted);
        match.GameRecord[1][1] = {0, 0, 0};
        PlayComputerTurn(*session);
        EXPECT_EQ(match.GameRecord[1][1][1], c.from) << c.atBottom << c.inverted;
        EXPECT_EQ(match.GameRecord[1][1][2], c.to) << c.atBottom << c.inverted;
        EXPECT_EQ(TextsAt(10 * W + 15, (13 * H) / 2).back(), std::to_string(c.from));
        EXPECT_TRUE(SquareShows(24, display::Drawing.SquareImages[2]));
    }
    // A move already under this number makes this one the second half-move.
    match.Board = OnlyMove19To24();
    match.Settings.ComputerAtBottom = false;
    match.Settings.NumbersInverted = true;
    match.GameRecord[1][1] = {0, 18, 23};
    PlayComputerTurn(*session);
    EXPECT_EQ(match.GameRecord[1][1][1], 18);
    EXPECT_EQ(match.GameRecord[1][2][1], 32);
    EXPECT_EQ(match.GameRecord[1][2][2], 27);
}

TEST_F(ComputerTurnTest, CaptureOfFivePiecesShowsFourNumbersALine) {
    // 3 x 8, 18, 28, 38, 39 landing on 12, 23, 32, 43, 34.
    match.Board = BoardOf({3}, {8, 18, 28, 38, 39});
    const std::vector<Move> legal = ComputerMoves();
    ASSERT_EQ(legal.size(), 1u);
    ASSERT_EQ(legal[0].length, 9);
    match.Settings.RandomFirstMove = true;
    PlayComputerTurn(*session);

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

    EXPECT_EQ(match.Board, BoardOf({34}, {}));
    EXPECT_EQ(match.GameRecord[1][1][1], 48);
    EXPECT_EQ(match.GameRecord[1][1][2], 17);
    // On the screen: the jumped men and the path are empty again, the man on 34.
    for (Square s : {3, 8, 12, 18, 23, 28, 32, 38, 39, 43})
        EXPECT_TRUE(SquareShows(s, display::Drawing.SquareImages[0])) << int(s);
    EXPECT_TRUE(SquareShows(34, display::Drawing.SquareImages[2]));
}

TEST_F(ComputerTurnTest, ManReachingTheFarRowIsCrowned) {
    // The person's man on 47 leaves the man on 41 the one move to 46.
    match.Board = BoardOf({41}, {10, 47});
    ASSERT_EQ(ComputerMoves().size(), 1u);
    PlayComputerTurn(*session);
    EXPECT_EQ(match.Board[46], ComputerKing);
    EXPECT_EQ(match.Board[41], EmptySquare);
    EXPECT_TRUE(SquareShows(46, display::Drawing.SquareImages[4]));
    EXPECT_TRUE(SquareShows(41, display::Drawing.SquareImages[0]));
}

TEST_F(ComputerTurnTest, NoLegalMoveIsTheComputersDefeat) {
    match.Board = BoardOf({}, {31, 32, 33});
    match.Settings.RandomFirstMove = false;
    ASSERT_TRUE(ComputerMoves().empty());
    const Board before = match.Board;

    platform::headless::PushKey('x');
    PlayComputerTurn(*session);
    EXPECT_EQ(match.GameOver, 1);
    EXPECT_EQ(session->KeyCode, 'x');
    EXPECT_EQ(TextsAt(10 * W, (display::Layout.ScreenMaxY - H) / 2),
              std::vector<std::string>{" VOUS AVEZ GAGNE !"});
    EXPECT_EQ(match.Board, before);
    EXPECT_EQ(match.GameRecord[1][1][1], 0);
    EXPECT_EQ(CountText("JE JOUE : "), 0);

    // It waits for a key; an extended key leaves its own code.
    match.GameOver = false;
    platform::headless::PushExtendedKey(platform::keys::F10);
    PlayComputerTurn(*session);
    EXPECT_EQ(session->KeyCode, platform::keys::F10);
    match.GameOver = false;
    EXPECT_THROW(PlayComputerTurn(*session), platform::ScriptEnded);
    EXPECT_EQ(match.GameOver, 1);

    // A tap goes on as a key does.
    match.GameOver = false;
    platform::headless::PushClick(5 * W, 5 * H);
    PlayComputerTurn(*session);
    EXPECT_EQ(match.GameOver, 1);
}

TEST_F(ComputerTurnTest, NoRecordPastTheLastMoveNumber) {
    match.MoveNumber = RecordedMoves + 1;
    match.Board = OnlyMove19To24();
    PlayComputerTurn(*session);
    EXPECT_EQ(match.Board[24], ComputerMan);
    for (const auto& move : match.GameRecord)
        for (const auto& half : move) EXPECT_EQ(half[1], 0);
}

// A single legal move is played without a search: the root moves of the last
// turn must still leave the thinking display.
TEST_F(ComputerTurnTest, AForcedMoveClearsTheLastRootMovesFromTheThinkingDisplay) {
    match.Settings.ShowThinking = true;
    match.Settings.RandomFirstMove = false;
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
    match.Board = OnlyMove19To24();
    PlayComputerTurn(*session);
    EXPECT_EQ(match.Board[24], ComputerMan);
    EXPECT_EQ(lit(), 0);
}

// At levels 6 to 9 the thinking display lists the search's iterations, one
// a line from the top of the panel, each with its depth, and the move played
// is a legal one of the game position.
TEST_F(ComputerTurnTest, TheLevelsOfTheWallClockListTheirIterations) {
    search.ModernLevel = 6;
    match.Settings.ShowThinking = 1;
    match.Settings.RandomFirstMove = 0;
    match.Board = BoardOf({1, 2, 3, 7, 8, 12, 13, 17, 19, 24}, {27, 28, 32, 33, 34, 38, 41, 44});
    match.Draws = StartingDrawState(match.Board, ComputerSide);
    const std::vector<Move> legal = ComputerMoves();
    const Board before = match.Board;
    platform::ClearTextLog();
    PlayComputerTurn(*session);
    std::vector<int> depths;
    for (int row = 1; row <= 17; ++row)
        for (const std::string& text : TextsAt(10 * W + 4 + 8, 10 * row + 40))
            depths.push_back(std::stoi(text));
    ASSERT_GE(depths.size(), 5u);
    EXPECT_EQ(depths.front(), 1);
    bool played = false;
    for (const Move& m : legal)
        played |= match.Board == rules::Play({before, Side::Black}, m).board;
    EXPECT_TRUE(played);
}

// The game's draw counts reach the search of levels 6 to 9: the computer's
// lone king, its king and the person's having gone round a cycle twice,
// goes round it a third time, a draw, rather than lose to the person's king
// and three men.
TEST_F(ComputerTurnTest, TheLevelsOfTheWallClockKnowTheGamesRepetitions) {
    search.ModernLevel = 6;
    match.Settings.RandomFirstMove = 0;
    Board b;
    ClearBoard(b);
    b[1] = ComputerKing;
    b[50] = HumanKing;
    for (int s : {47, 48, 49}) b[s] = HumanMan;
    const int cycle[4][2] = {{1, 6}, {50, 45}, {6, 1}, {45, 50}};
    Board now = b;
    match.Draws = StartingDrawState(now, ComputerSide);
    for (int k = 0; k < 8; ++k) {
        const Board earlier = now;
        now[cycle[k % 4][1]] = now[cycle[k % 4][0]];
        now[cycle[k % 4][0]] = EmptySquare;
        RecordHalfMove(match.Draws, earlier, now, k % 2 == 0 ? ComputerSide : HumanSide);
    }
    ASSERT_EQ(now, b);
    match.Board = b;
    // The key the drawn game waits for.
    platform::headless::PushKey(' ');
    PlayComputerTurn(*session);
    EXPECT_EQ(match.Board[6], ComputerKing);
    EXPECT_TRUE(match.GameDrawn);
}
