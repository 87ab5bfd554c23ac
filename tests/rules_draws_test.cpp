// The draw rules, played through half-move by half-move, and their text form.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "rules/draws.h"
#include "rules/moves.h"

using namespace rules;

namespace {

struct Piece {
    int square;
    PieceCode code;
};

Board BoardWith(std::initializer_list<Piece> pieces) {
    Board b;
    ClearBoard(b);
    for (Piece p : pieces) b[p.square] = p.code;
    return b;
}

std::uint8_t Other(std::uint8_t side) { return side == HumanSide ? ComputerSide : HumanSide; }

// A game position and its draw state, moved on by plain moves and captures as
// the game would, through the overload that reads the boards.
struct Play {
    Board board;
    std::uint8_t toMove;
    DrawState state;

    Play(Board start, std::uint8_t sideToMove)
        : board(start), toMove(sideToMove), state(StartingDrawState(start, sideToMove)) {}

    DrawReason Move(int from, int to, std::initializer_list<int> taken = {}) {
        const Board before = board;
        EXPECT_NE(board[from], EmptySquare) << from;
        EXPECT_EQ(board[to], EmptySquare) << to;
        board[to] = board[from];
        board[from] = EmptySquare;
        for (int k : taken) {
            EXPECT_NE(board[k], EmptySquare) << k;
            board[k] = EmptySquare;
        }
        if (board[to] == HumanMan && to <= 5) board[to] = HumanKing;
        if (board[to] == ComputerMan && to >= 46) board[to] = ComputerKing;
        RecordHalfMove(state, before, board, toMove);
        toMove = Other(toMove);
        return Drawn(state);
    }
};

// Two kings touring diagonals of 5 and 7 squares: the pair of squares, and so
// the position, comes back only after 35 moves each, past the 25-move limit.
// 46-41-37-32-28 lie on the long diagonal, 1-7-12-18-29-34-40 on the one from
// 1 to 45 (crossing it on 23, left empty).
constexpr int HumanTour[5] = {46, 41, 37, 32, 28};
constexpr int ComputerTour[7] = {1, 7, 12, 18, 29, 34, 40};

struct Tours {
    int human = 0, computer = 0;
    // The next king move of the side to move.
    DrawReason Next(Play& p) {
        if (p.toMove == HumanSide) {
            const int from = HumanTour[human];
            human = (human + 1) % 5;
            return p.Move(from, HumanTour[human]);
        }
        const int from = ComputerTour[computer];
        computer = (computer + 1) % 7;
        return p.Move(from, ComputerTour[computer]);
    }
};

// Men on squares no tour crosses, so that no ending applies.
Board TouringBoard() {
    return BoardWith({{46, HumanKing},
                      {1, ComputerKing},
                      {31, HumanMan},
                      {26, HumanMan},
                      {6, ComputerMan},
                      {16, ComputerMan}});
}

}  // namespace

// ---------------------------------------------------------------------------
// Threefold repetition.

TEST(DrawRepetition, TheThirdTimeWithTheSameSideToMoveDraws) {
    Play p(TouringBoard(), HumanSide);
    // Back and forth: the start comes back after every four half-moves.
    const std::pair<int, int> cycle[4] = {{46, 41}, {1, 7}, {41, 46}, {7, 1}};
    for (int half = 1; half <= 8; ++half) {
        const auto [from, to] = cycle[(half - 1) % 4];
        const DrawReason r = p.Move(from, to);
        // Half-move 4 shows the start a second time: not yet.
        EXPECT_EQ(r, half == 8 ? DrawReason::Repetition : DrawReason::None) << "half-move " << half;
    }
}

TEST(DrawRepetition, NotWhenTheSideToMoveDiffers) {
    // The human king goes round a triangle (46-37-41, along the long diagonal
    // and back), the computer's king back and forth: the board of the start
    // comes back with either side to move, and the same side only every 12
    // half-moves.
    Play p(TouringBoard(), HumanSide);
    const std::pair<int, int> human[3] = {{46, 37}, {37, 41}, {41, 46}};
    const std::pair<int, int> computer[2] = {{1, 7}, {7, 1}};
    const Board start = p.board;
    int startBoardSeen = 1, h = 0, c = 0;
    for (int half = 1; half <= 24; ++half) {
        const auto [from, to] = half % 2 == 1 ? human[h++ % 3] : computer[c++ % 2];
        const DrawReason r = p.Move(from, to);
        if (p.board == start) ++startBoardSeen;
        // Half-move 5 shows the start with the computer to move, 12 with the
        // person again: the board is there a third time, but not the position.
        if (half == 12) {
            EXPECT_EQ(startBoardSeen, 3);
        }
        EXPECT_EQ(r, half == 24 ? DrawReason::Repetition : DrawReason::None)
            << "half-move " << half;
    }
}

TEST(DrawRepetition, ACaptureOrAMansMoveStartsTheListAgain) {
    struct Step {
        int from, to, taken;
    };
    struct Case {
        const char* name;
        Piece extra;           // a computer man for the capture
        Step irreversible;     // the person's
        int kingFrom, kingTo;  // the person's king, back and forth after it
    };
    const Case cases[] = {
        {"man's move", {11, ComputerMan}, {31, 27, 0}, 46, 41},
        {"king's capture", {19, ComputerMan}, {46, 14, 19}, 14, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board start = TouringBoard();
        start[c.extra.square] = c.extra.code;
        Play p(start, HumanSide);
        // The start a second time, with the computer's king back and forth.
        for (Step s : {Step{46, 41, 0}, Step{1, 7, 0}, Step{41, 46, 0}, Step{7, 1, 0}})
            ASSERT_EQ(p.Move(s.from, s.to), DrawReason::None);
        if (c.irreversible.taken)
            p.Move(c.irreversible.from, c.irreversible.to, {c.irreversible.taken});
        else p.Move(c.irreversible.from, c.irreversible.to);
        EXPECT_EQ(p.state.seenCount, 1);
        EXPECT_EQ(p.state.kingMoves, 0);
        // The position it left is the first of the new list: a third time
        // after eight more half-moves.
        const Step cycle[4] = {
            {1, 7, 0}, {c.kingFrom, c.kingTo, 0}, {7, 1, 0}, {c.kingTo, c.kingFrom, 0}};
        for (int half = 1; half <= 8; ++half) {
            const Step s = cycle[(half - 1) % 4];
            EXPECT_EQ(p.Move(s.from, s.to), half == 8 ? DrawReason::Repetition : DrawReason::None)
                << "half-move " << half;
        }
    }
}

// ---------------------------------------------------------------------------
// 25 moves each of kings alone.

TEST(DrawKingMoves, TwentyFiveMovesEachDraw) {
    Play p(TouringBoard(), HumanSide);
    Tours t;
    for (int half = 1; half <= KingMovesLimit; ++half) {
        const DrawReason r = t.Next(p);
        // 24 moves each (48) and the person's 25th (49) are not enough.
        EXPECT_EQ(r, half == KingMovesLimit ? DrawReason::KingMoves : DrawReason::None)
            << "half-move " << half;
    }
    EXPECT_EQ(p.state.kingMoves, KingMovesLimit);
    EXPECT_EQ(p.state.seenCount, SeenPositionCapacity);
}

TEST(DrawKingMoves, AMansMoveOrACaptureStartsTheCountAgain) {
    struct Case {
        const char* name;
        int from, to, taken;
    };
    // After 40 half-moves of kings the person, to move, plays a man, or takes
    // a man of the computer put there for it: with the king, back on 46 after
    // 20 moves of its tour of 5, or with a man.
    for (Case c : {Case{"man's move", 31, 27, 0}, Case{"king's capture", 46, 37, 41},
                   Case{"man's capture", 26, 17, 21}}) {
        SCOPED_TRACE(c.name);
        Board start = TouringBoard();
        Play p(start, HumanSide);
        Tours t;
        for (int half = 1; half <= 40; ++half) ASSERT_EQ(t.Next(p), DrawReason::None);
        ASSERT_EQ(p.toMove, HumanSide);
        ASSERT_EQ(p.board[46], HumanKing);
        if (c.taken) p.board[c.taken] = ComputerMan;  // a man of the computer to take
        const DrawReason r = c.taken ? p.Move(c.from, c.to, {c.taken}) : p.Move(c.from, c.to);
        EXPECT_EQ(r, DrawReason::None);
        EXPECT_EQ(p.state.kingMoves, 0);
        if (c.from == 46) t.human = 2;  // the king now stands on 37
        // 49 more half-moves of kings are not enough, the 50th is.
        for (int half = 1; half <= KingMovesLimit; ++half) {
            const DrawReason r = t.Next(p);
            EXPECT_EQ(r, half == KingMovesLimit ? DrawReason::KingMoves : DrawReason::None)
                << "half-move " << half;
        }
    }
}

// ---------------------------------------------------------------------------
// Endings against a lone king.

TEST(DrawEndings, MaterialDecidesTheEnding) {
    struct Case {
        int humanKings, humanMen, computerKings, computerMen;
        Ending ending;
    };
    const Case cases[] = {
        {3, 0, 1, 0, Ending::SixteenMoves}, {2, 1, 1, 0, Ending::SixteenMoves},
        {1, 2, 1, 0, Ending::SixteenMoves}, {1, 0, 3, 0, Ending::SixteenMoves},
        {1, 0, 2, 1, Ending::SixteenMoves}, {1, 0, 1, 2, Ending::SixteenMoves},
        {2, 0, 1, 0, Ending::FiveMoves},    {1, 1, 1, 0, Ending::FiveMoves},
        {1, 0, 1, 0, Ending::FiveMoves},    {1, 0, 1, 1, Ending::FiveMoves},
        {0, 3, 1, 0, Ending::None},  // men alone: no king on the stronger side
        {0, 2, 1, 0, Ending::None},         {4, 0, 1, 0, Ending::None},
        {1, 3, 1, 0, Ending::None},         {3, 0, 0, 1, Ending::None},  // a man, not a king
        {3, 0, 1, 1, Ending::None},         {2, 0, 2, 0, Ending::None},
        {0, 0, 1, 0, Ending::None},
    };
    for (const Case& c : cases) {
        Board b;
        ClearBoard(b);
        int square = 1;
        auto put = [&](int n, PieceCode code) {
            for (int i = 0; i < n; ++i) b[square++ * 2] = code;  // even squares, spread out
        };
        put(c.humanKings, HumanKing);
        put(c.humanMen, HumanMan);
        put(c.computerKings, ComputerKing);
        put(c.computerMen, ComputerMan);
        EXPECT_EQ(EndingOf(b), c.ending) << c.humanKings << "K+" << c.humanMen << "M against "
                                         << c.computerKings << "K+" << c.computerMen << "M";
    }
}

TEST(DrawEndings, ThreePiecesAgainstAKingDrawAfterSixteenMovesEach) {
    // Three human kings; the touring one goes round, the computer's lone king
    // too. The ending is there from the start.
    Play p(BoardWith({{46, HumanKing}, {26, HumanKing}, {31, HumanKing}, {1, ComputerKing}}),
           HumanSide);
    Tours t;
    for (int half = 1; half <= SixteenMoveLimit; ++half) {
        const DrawReason r = t.Next(p);
        EXPECT_EQ(r, half == SixteenMoveLimit ? DrawReason::SixteenMoveEnding : DrawReason::None)
            << "half-move " << half;
    }
}

TEST(DrawEndings, TheCountStartsWithTheCaptureThatMakesTheEnding) {
    // A king and two men against a king and a man. The computer's man steps
    // into the long diagonal and the person's king takes it: a king and two
    // men against a lone king from there.
    Play p(BoardWith({{46, HumanKing},
                      {31, HumanMan},
                      {26, HumanMan},
                      {1, ComputerKing},
                      {36, ComputerMan}}),
           HumanSide);
    Tours t;
    for (int half = 1; half <= 19; ++half) ASSERT_EQ(t.Next(p), DrawReason::None);
    EXPECT_EQ(EndingOf(p.board), Ending::None);
    EXPECT_EQ(p.Move(36, 41), DrawReason::None);
    EXPECT_EQ(p.Move(46, 37, {41}), DrawReason::None);
    EXPECT_EQ(p.state.endingMoves, 0);
    t.human = 2;  // the king stands on 37 of its tour
    for (int half = 1; half <= SixteenMoveLimit; ++half) {
        const DrawReason r = t.Next(p);
        EXPECT_EQ(r, half == SixteenMoveLimit ? DrawReason::SixteenMoveEnding : DrawReason::None)
            << "half-move " << half;
    }
}

TEST(DrawEndings, TwoAgainstOneDrawAfterFiveMovesEach) {
    Play p(BoardWith({{46, HumanKing}, {31, HumanKing}, {1, ComputerKing}}), ComputerSide);
    Tours t;
    for (int half = 1; half <= FiveMoveLimit; ++half) {
        const DrawReason r = t.Next(p);
        EXPECT_EQ(r, half == FiveMoveLimit ? DrawReason::FiveMoveEnding : DrawReason::None)
            << "half-move " << half;
    }
}

TEST(DrawEndings, ACaptureInsideTheSixteenMovesStartsTheFiveMoveCount) {
    // Three human kings against the lone king. After 24 half-moves of the
    // sixteen moves, the lone king (on 29 of its tour) takes the king on 33:
    // two kings against one, five moves each from there, not the eight
    // half-moves left of the sixteen moves.
    Play p(BoardWith({{46, HumanKing}, {33, HumanKing}, {31, HumanKing}, {1, ComputerKing}}),
           HumanSide);
    Tours t;
    for (int half = 1; half <= 23; ++half) ASSERT_EQ(t.Next(p), DrawReason::None);
    ASSERT_EQ(p.board[29], ComputerKing);
    EXPECT_EQ(p.Move(29, 38, {33}), DrawReason::None);
    EXPECT_EQ(EndingOf(p.board), Ending::FiveMoves);
    EXPECT_EQ(p.state.endingMoves, 0);
    for (int half = 1; half <= FiveMoveLimit; ++half) {
        // The lone king goes back and forth between 38 and 42.
        const DrawReason r = p.toMove == HumanSide         ? t.Next(p)
                             : p.board[38] == ComputerKing ? p.Move(38, 42)
                                                           : p.Move(42, 38);
        EXPECT_EQ(r, half == FiveMoveLimit ? DrawReason::FiveMoveEnding : DrawReason::None)
            << "half-move " << half;
    }
}

TEST(DrawEndings, ACaptureInsideTheFiveMovesStartsThemAgain) {
    // A king and a man against a king; after 5 half-moves the lone king takes
    // the man: a king against a king, a smaller ending, five moves each again.
    Play p(BoardWith({{46, HumanKing}, {17, HumanMan}, {1, ComputerKing}}), HumanSide);
    Tours t;
    for (int half = 1; half <= 5; ++half) ASSERT_EQ(t.Next(p), DrawReason::None);
    ASSERT_EQ(p.board[12], ComputerKing);
    EXPECT_EQ(p.Move(12, 21, {17}), DrawReason::None);
    EXPECT_EQ(p.state.endingMoves, 0);
    for (int half = 1; half <= FiveMoveLimit; ++half) {
        const DrawReason r = p.toMove == HumanSide         ? t.Next(p)
                             : p.board[21] == ComputerKing ? p.Move(21, 16)
                                                           : p.Move(16, 21);
        EXPECT_EQ(r, half == FiveMoveLimit ? DrawReason::FiveMoveEnding : DrawReason::None)
            << "half-move " << half;
    }
}

TEST(DrawEndings, AMansMoveInsideTheEndingCountsOn) {
    // A king and two men against a king: a man's move, a crowning (two kings
    // and a man: the same ending) do not start the sixteen moves again; they
    // do start the king moves again.
    Play p(BoardWith({{46, HumanKing}, {13, HumanMan}, {14, HumanMan}, {40, ComputerKing}}),
           HumanSide);
    EXPECT_EQ(p.Move(13, 9), DrawReason::None);
    EXPECT_EQ(p.Move(40, 34), DrawReason::None);
    EXPECT_EQ(p.Move(9, 3), DrawReason::None);
    EXPECT_EQ(p.board[3], HumanKing);
    EXPECT_EQ(p.state.endingMoves, 3);
    EXPECT_EQ(p.state.kingMoves, 0);
    Tours t;
    t.computer = 5;  // the lone king on 34 of its tour
    for (int half = 4; half <= SixteenMoveLimit; ++half) {
        const DrawReason r = t.Next(p);
        EXPECT_EQ(r, half == SixteenMoveLimit ? DrawReason::SixteenMoveEnding : DrawReason::None)
            << "half-move " << half;
    }
}

// ---------------------------------------------------------------------------
// The two ways of recording a half-move agree, and the default state.

TEST(DrawRecording, FlagsReadFromTheBoardsMatchTheCallersFlags) {
    struct Case {
        const char* name;
        Board before, after;
        std::uint8_t side;
        bool capture, manMoved;
    };
    const Board kings = BoardWith({{46, HumanKing}, {1, ComputerKing}, {31, HumanMan}});
    const Case cases[] = {
        {"king move", kings, BoardWith({{41, HumanKing}, {1, ComputerKing}, {31, HumanMan}}),
         HumanSide, false, false},
        {"man move", kings, BoardWith({{46, HumanKing}, {1, ComputerKing}, {27, HumanMan}}),
         HumanSide, false, true},
        {"king takes", kings, BoardWith({{46, HumanKing}, {36, ComputerKing}}), ComputerSide, true,
         false},
        {"crowning", BoardWith({{46, HumanKing}, {1, ComputerKing}, {7, HumanMan}}),
         BoardWith({{46, HumanKing}, {1, ComputerKing}, {2, HumanKing}}), HumanSide, false, true},
        {"man takes",
         BoardWith({{46, HumanKing}, {1, ComputerKing}, {37, ComputerMan}, {41, HumanMan}}),
         BoardWith({{46, HumanKing}, {1, ComputerKing}, {32, HumanMan}}), HumanSide, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawState fromFlags = StartingDrawState(c.before, c.side);
        DrawState fromBoards = fromFlags;
        fromFlags.kingMoves = fromBoards.kingMoves = 7;  // to see a reset
        RecordHalfMove(fromFlags, c.after, c.side, c.capture, c.manMoved);
        RecordHalfMove(fromBoards, c.before, c.after, c.side);
        EXPECT_EQ(fromBoards, fromFlags);
        EXPECT_EQ(fromFlags.kingMoves, c.capture || c.manMoved ? 0 : 8);
    }
}

TEST(DrawRecording, ADefaultStateStartsCountingAtItsFirstHalfMove) {
    // A game loaded without counts: nothing is known of the positions before.
    DrawState s;
    EXPECT_EQ(Drawn(s), DrawReason::None);
    // Two kings against one, the person's king from 46 to 41, the lone king
    // from 1 to 7.
    const Board a = BoardWith({{41, HumanKing}, {31, HumanKing}, {1, ComputerKing}});
    const Board b = BoardWith({{41, HumanKing}, {31, HumanKing}, {7, ComputerKing}});
    RecordHalfMove(s, a, HumanSide, false, false);
    EXPECT_EQ(s.seenCount, 1);
    EXPECT_EQ(s.kingMoves, 1);
    EXPECT_EQ(s.endingMoves, 0);  // the ending starts here, not before
    RecordHalfMove(s, b, ComputerSide, false, false);
    EXPECT_EQ(s.seenCount, 2);
    EXPECT_EQ(s.endingMoves, 1);
    EXPECT_EQ(Drawn(s), DrawReason::None);
}

// ---------------------------------------------------------------------------
// Text form.

namespace {

// States met in play: none yet, the start, mid-count, the list full, an ending.
std::vector<DrawState> SampleStates() {
    std::vector<DrawState> out;
    out.push_back(DrawState{});
    Play p(TouringBoard(), ComputerSide);
    out.push_back(p.state);
    Tours t;
    for (int half = 1; half <= 37; ++half) t.Next(p);
    out.push_back(p.state);
    for (int half = 38; half <= KingMovesLimit; ++half) t.Next(p);
    out.push_back(p.state);
    Play e(BoardWith({{46, HumanKing}, {26, HumanKing}, {31, HumanMan}, {1, ComputerKing}}),
           HumanSide);
    Tours te;
    for (int half = 1; half <= 9; ++half) te.Next(e);
    e.Move(31, 27);
    out.push_back(e.state);
    return out;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

TEST(DrawText, RoundTrip) {
    for (const DrawState& s : SampleStates()) {
        const std::string text = DrawStateText(s);
        SCOPED_TRACE(text.substr(0, text.find('\n', 2)));
        for (const std::string& form : {text, WithCrLf(text), text.substr(0, text.size() - 1)}) {
            DrawState read;
            read.kingMoves = 99;
            ASSERT_TRUE(DrawStateFromText(form, read));
            EXPECT_EQ(read, s);
            EXPECT_EQ(Drawn(read), Drawn(s));
        }
    }
}

TEST(DrawText, TheLayout) {
    const Board start =
        BoardWith({{46, HumanKing}, {1, ComputerKing}, {31, HumanMan}, {16, ComputerMan}});
    Play p(start, HumanSide);
    p.Move(46, 41);
    const std::string b1(start.Text()), b2(p.board.Text());
    EXPECT_EQ(DrawStateText(p.state), "=\n1 0 2\n" + b1 + " 0\n" + b2 + " 1\n");
    EXPECT_EQ(DrawStateText(DrawState{}), "=\n0 0 0\n");
}

TEST(DrawText, RefusesWhatRecordingCannotLeave) {
    // Men on both sides: no ending.
    const Board kings =
        BoardWith({{46, HumanKing}, {1, ComputerKing}, {31, HumanMan}, {16, ComputerMan}});
    const Board moved =
        BoardWith({{41, HumanKing}, {1, ComputerKing}, {31, HumanMan}, {16, ComputerMan}});
    const Board fewer = BoardWith({{41, HumanKing}, {1, ComputerKing}, {16, ComputerMan}});
    const std::string k(kings.Text()), m(moved.Text()), f(fewer.Text());
    const std::string good = "=\n1 0 2\n" + k + " 0\n" + m + " 1\n";
    DrawState probe;
    ASSERT_TRUE(DrawStateFromText(good, probe));

    struct Case {
        const char* why;
        std::string text;
    };
    std::string badPiece = good;
    badPiece[7 + 10] = '5';
    const Case cases[] = {
        {"empty", ""},
        {"no marker", "1 0 2\n" + k + " 0\n" + m + " 1\n"},
        {"another marker", "*\n1 0 2\n" + k + " 0\n" + m + " 1\n"},
        {"marker only", "=\n"},
        {"two counters", "=\n1 2\n" + k + " 0\n" + m + " 1\n"},
        {"four counters", "=\n1 0 2 0\n" + k + " 0\n" + m + " 1\n"},
        {"two blanks", "=\n1  0 2\n" + k + " 0\n" + m + " 1\n"},
        {"leading zero", "=\n01 0 2\n" + k + " 0\n" + m + " 1\n"},
        {"sign", "=\n+1 0 2\n" + k + " 0\n" + m + " 1\n"},
        {"above a byte", "=\n256 0 2\n" + k + " 0\n" + m + " 1\n"},
        {"trailing blank", "=\n1 0 2 \n" + k + " 0\n" + m + " 1\n"},
        {"a board missing", "=\n1 0 2\n" + k + " 0\n"},
        {"a board too many", good + m + " 1\n"},
        {"an empty line after", good + "\n"},
        {"a piece code", badPiece},
        {"no guard", "=\n1 0 2\n" + k.substr(0, 50) + "0 0\n" + m + " 1\n"},
        {"side 2", "=\n1 0 2\n" + k + " 2\n" + m + " 1\n"},
        {"no blank before the side", "=\n1 0 2\n" + k + "0\n" + m + " 1\n"},
        {"a tab", "=\n1\t0 2\n" + k + " 0\n" + m + " 1\n"},
        {"a lone CR", "=\r1 0 2\n" + k + " 0\n" + m + " 1\n"},
        {"a CR ending the text", good.substr(0, good.size() - 1) + "\r"},
        {"more positions than king moves allow", "=\n0 0 2\n" + k + " 0\n" + m + " 1\n"},
        {"past the capacity", "=\n255 0 52\n" +
                                  [&] {
                                      std::string s;
                                      for (int i = 0; i < 52; ++i) s += k + " 0\n";
                                      return s;
                                  }()},
        {"material changed inside the list", "=\n1 0 2\n" + k + " 0\n" + f + " 1\n"},
        {"an ending count without an ending", "=\n1 3 2\n" + k + " 0\n" + m + " 1\n"},
        {"counts with no position", "=\n4 0 0\n"},
    };
    for (const Case& c : cases) {
        DrawState s = StartingDrawState(kings, HumanSide);
        const DrawState kept = s;
        EXPECT_FALSE(DrawStateFromText(c.text, s)) << c.why;
        EXPECT_EQ(s, kept) << c.why;
    }
}

TEST(DrawText, WhatIsAcceptedIsWrittenBackTheSame) {
    // Every one-character change of the sample texts: a text read is one the
    // writer would have written, byte for byte; nothing looser gets through.
    int accepted = 0, refused = 0;
    for (const DrawState& s : SampleStates()) {
        const std::string text = DrawStateText(s);
        for (std::size_t i = 0; i < text.size(); ++i) {
            for (char c : std::string_view("01247 =\nx")) {
                if (text[i] == c) continue;
                std::string changed = text;
                changed[i] = c;
                DrawState read;
                if (!DrawStateFromText(changed, read)) {
                    ++refused;
                    continue;
                }
                ++accepted;
                std::string expected = changed;
                if (expected.back() != '\n') expected += '\n';
                EXPECT_EQ(DrawStateText(read), expected) << "at " << i << ": " << c;
            }
        }
    }
    // Both happen: some changes leave a valid state (another square for a
    // king, another count), most do not.
    EXPECT_GT(accepted, 0);
    EXPECT_GT(refused, 0);
}
