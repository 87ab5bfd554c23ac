// FEN and PDN: reading, writing, and moves checked against the rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/board.h"
#include "rules/moves.h"
#include "savedgames/notation.h"
#include "tests/published_games.h"

using namespace savedgames;

namespace {

// A board text from the squares of each piece code (the rest empty).
std::string BoardText(std::initializer_list<std::pair<std::vector<int>, char>> pieces) {
    std::string text(50, '0');
    for (const auto& [squares, code] : pieces)
        for (int s : squares) text[s - 1] = code;
    return text + "7";
}

rules::Board BoardOf(const std::string& text) {
    rules::Board b;
    EXPECT_TRUE(rules::BoardFromText(text, b)) << text;
    return b;
}

const std::string Opening =
    std::string(20, '2') + std::string(10, '0') + std::string(20, '1') + "7";

// ---------------------------------------------------------------------------
// FEN

struct FenCase {
    const char* fen;
    bool computerIsWhite;
    std::string board;
    bool whiteToMove;
};

TEST(Fen, ReadsTheFormsInUseIntoTheBoardTheyDescribe) {
    const std::vector<FenCase> cases = {
        {"W:W31-50:B1-20", false, Opening, true},
        {"w:w31-50:b1-20.", false, Opening, true},
        {"  B : W 31 - 50 : B 1-20 ", false, Opening, false},
        {"\"W:W31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50:B1-20\"", false, Opening,
         true},
        {"B:W31,32,K10:B1,2", false, BoardText({{{31, 32}, '1'}, {{10}, '3'}, {{1, 2}, '2'}}),
         false},
        {"W:WK10,31,32:BK45,1,2.", false,
         BoardText({{{31, 32}, '1'}, {{10}, '3'}, {{1, 2}, '2'}, {{45}, '4'}}), true},
        {"W:wk1-3:B", false, BoardText({{{1, 2, 3}, '3'}}), true},
        {"W:W:B", false, BoardText({}), true},
        {"W:W31-50:B1-20:H0:F1", false, Opening, true},
        // The computer plays White: its pieces are White's, the board turned.
        {"W:W50,K46:B1", true, BoardText({{{1}, '2'}, {{5}, '4'}, {{50}, '1'}}), true},
        {"W:W31-50:B1-20", true, Opening, true},
    };
    for (const FenCase& c : cases) {
        FenPosition p;
        std::string error;
        ASSERT_TRUE(ReadFen(c.fen, p, &error)) << c.fen << ": " << error;
        EXPECT_EQ(BoardFromFen(p, c.computerIsWhite).Text(), c.board) << c.fen;
        EXPECT_EQ(p.whiteToMove, c.whiteToMove) << c.fen;
        // Back from the board, and through the strict form, nothing changes.
        const std::uint8_t side = SideToMove(p, c.computerIsWhite);
        EXPECT_EQ(FenFromBoard(BoardFromFen(p, c.computerIsWhite), c.computerIsWhite, side), p)
            << c.fen;
        FenPosition again;
        ASSERT_TRUE(ReadFen(WriteFen(p), again)) << WriteFen(p);
        EXPECT_EQ(again, p) << c.fen;
    }
}

TEST(Fen, SideToMoveFollowsWhoIsWhite) {
    FenPosition p;
    ASSERT_TRUE(ReadFen("B:W31:B20", p));
    EXPECT_EQ(SideToMove(p, false), rules::ComputerSide);  // Black is the computer
    EXPECT_EQ(SideToMove(p, true), rules::HumanSide);
    EXPECT_FALSE(FenFromBoard(BoardFromFen(p, true), true, rules::HumanSide).whiteToMove);
    EXPECT_TRUE(FenFromBoard(BoardFromFen(p, true), true, rules::ComputerSide).whiteToMove);
}

TEST(Fen, RefusesEachFaultWithAReasonAndChangesNothing) {
    const std::vector<const char*> bad = {
        "",                 // nothing
        "  .",              // a dot alone
        "X:W31:B1",         // side neither W nor B
        "W",                // no lists
        "W W31:B1",         // no colon after the side
        "W:W51:B1",         // past 50
        "W:W0:B1",          // before 1
        "W:W3a:B1",         // not a number
        "W:W31-28:B1",      // a range backwards
        "W:W31-:B1",        // a range without its end
        "W:W31,31:B1",      // a square twice
        "W:W31:B31",        // one square for both colours
        "W:W31-35:B1:W40",  // a colour twice
        "W:W31",            // Black's list missing
        "W:W31,,32:B1",     // an empty item
        "W:Z1:B2",          // an unknown colour
        "W:W31:B1:",        // an empty part at the end
        "W:WKK31:B1",       // two K
        "W:W 3 1:B1",       // a blank inside a number
        "W:W31,32,:B1",     // a comma with nothing after it
    };
    for (const char* fen : bad) {
        FenPosition p = OpeningFen();
        p.squares[25] = FenPiece::BlackKing;  // a mark that must survive
        const FenPosition before = p;
        std::string error;
        EXPECT_FALSE(ReadFen(fen, p, &error)) << "\"" << fen << "\"";
        EXPECT_FALSE(error.empty()) << fen;
        EXPECT_EQ(p, before) << fen;
    }
}

// Positions that no game can reach: a man where it would have been crowned,
// more pieces of a side than it starts with. The FEN reads; a game from it
// is refused with the reason.
TEST(Fen, PositionsThatCannotOccurAreRefusedAsAGamesStart) {
    struct Case {
        const char* fen;
        const char* why;  // empty: the position can occur
    };
    const std::vector<Case> cases = {
        {"W:W31-50:B1-20", ""},
        {"W:WK3,K5,46-49:BK50,1,2", ""},  // kings anywhere, men on their first row
        {"B:W3:B20", "a white man on 3"},
        {"W:W31:B1,48", "a black man on 48"},
        {"W:W26-46:B1", "21 white pieces"},
        {"W:W50:B1-20,K25", "21 black pieces"},
        {"W:WK1-21:B30", "21 white pieces"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        FenPosition p;
        ASSERT_TRUE(ReadFen(c.fen, p));
        std::string error;
        EXPECT_EQ(PositionCanOccur(p, &error), *c.why == 0);
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        PdnGame game;
        game.tags = {{"FEN", c.fen}};
        FenPosition start;
        EXPECT_EQ(GameStart(game, start, &error), *c.why == 0);
        if (*c.why) {
            EXPECT_NE(error.find(c.why), std::string::npos) << error;
        }
    }
}

TEST(Fen, WritesTheStrictForm) {
    EXPECT_EQ(WriteFen(OpeningFen()),
              "W:W31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50"
              ":B1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20");
    FenPosition p;
    ASSERT_TRUE(ReadFen("b:w32,k10,31:bK2-1.", p) == false);  // 2-1 is backwards
    ASSERT_TRUE(ReadFen("b:w32,k10,31:bK2,1.", p));
    EXPECT_EQ(WriteFen(p), "B:WK10,31,32:B1,K2");
    EXPECT_EQ(WriteFen(FenPosition{}), "W:W:B");
}

// ---------------------------------------------------------------------------
// PDN reading

std::vector<PdnGame> Read(const std::string& text) {
    std::vector<PdnGame> games;
    std::string error;
    EXPECT_TRUE(ReadPdn(text, games, &error)) << error << "\n" << text;
    return games;
}

std::vector<std::string> Texts(const PdnGame& game) {
    std::vector<std::string> out;
    for (const PdnMove& m : game.moves) out.push_back(PdnMoveText(m));
    return out;
}

TEST(PdnRead, SkipsCommentsVariationsAndAnnotationsAndKeepsTagsInOrder) {
    const std::string text =
        "% a line comment of the file\r\n"
        "[Event \"Le \\\"grand\\\" tournoi \\\\ 2003\"]\r\n"
        "[White \"Jansen, G.\"]\n"
        "[Black \"Valneris, G.\"]\n"
        "[Result \"2-0\"]\n"
        "\n"
        "1. 32-28! {un commentaire (avec une parenthèse) ]} 19-23?! $4\n"
        "2. 28x19 (2. 33-29 (2. 37-32 23x32 ; la ligne cache ce )\n"
        "  ) ) 14x23 ; 2... 13x24 n'est pas joué\n"
        "3. 33-29 3... 23x34 4. 40x29 26x37x48 5. 43x21 2-0\n";
    const auto games = Read(text);
    ASSERT_EQ(games.size(), 1u);
    const PdnGame& g = games[0];
    ASSERT_EQ(g.tags.size(), 4u);
    EXPECT_EQ(g.tags[0].name, "Event");
    EXPECT_EQ(g.tags[0].value, "Le \"grand\" tournoi \\ 2003");
    EXPECT_EQ(g.tags[1].value, "Jansen, G.");
    EXPECT_EQ(g.tags[3].name, "Result");
    EXPECT_EQ(g.result, "2-0");
    EXPECT_EQ(Texts(g), (std::vector<std::string>{"32-28", "19-23", "28x19", "14x23", "33-29",
                                                  "23x34", "40x29", "26x37x48", "43x21"}));
    EXPECT_TRUE(g.moves[7].capture);
    EXPECT_EQ(g.moves[7].squares, (std::vector<int>{26, 37, 48}));
    EXPECT_FALSE(g.moves[0].capture);
}

// Every kind of line end ends a ';' comment, starts a line for a '%' escape
// and counts in the line of a refusal: LF, CR LF, and CR alone (older Mac
// editors).
TEST(PdnRead, ACarriageReturnAloneEndsALine) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end == "\r" ? "CR" : end == "\n" ? "LF" : "CR LF");
        auto lines = [&](std::initializer_list<const char*> list) {
            std::string text;
            for (const char* line : list) text += std::string(line) + end;
            return text;
        };
        const auto games = Read(lines({"[Event \"a\"]", "% an escape line", "1. 32-28 ; a comment",
                                       "17-22 2. 28x17 ; another", "11x22 *"}));
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(Texts(games[0]), (std::vector<std::string>{"32-28", "17-22", "28x17", "11x22"}));
        EXPECT_EQ(games[0].result, "*");

        std::vector<PdnGame> refused;
        std::string error;
        EXPECT_FALSE(
            ReadPdn(lines({"1. 32-28 ; a comment", "[Event \"x", "\"]"}), refused, &error));
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error;
        EXPECT_FALSE(ReadPdn(lines({"1. 32-28", "", "{ not closed", "19-23"}), refused, &error));
        EXPECT_EQ(error, "line 3: a comment not closed");
    }
}

TEST(PdnRead, ReadsSeveralGamesResultsAndBlackFirst) {
    const std::string text =
        "[Event \"a\"]\n1. 32-28 19-23 1-1\n\n"
        "[Event \"b\"]\n[FEN \"B:W31-50:B1-20\"]\n1. ... 19-23 2. 32-28 0-2\n"
        "[Event \"c\"]\n12... 20-25 13. 33-29 *\n"
        "[Event \"d\"]\n1. 32-28 1/2-1/2\n"
        "[Event \"e\"]\n1-0\n"
        "[Event \"f\"]\n[FEN \"W:W28:B19\"]\n"  // a position with no move and no result
        "[Event \"g\"]\n1. 32-28 18-23 2. 33-29\n"
        "[Event \"h\"]\n[FEN \"B:W31-50:B1-20\"]\n1. 19-23 2. 32-28 *";  // "1." for Black
    const auto games = Read(text);
    ASSERT_EQ(games.size(), 8u);
    EXPECT_EQ(games[0].result, "1-1");
    EXPECT_EQ(games[1].result, "0-2");
    EXPECT_EQ(Texts(games[1]), (std::vector<std::string>{"19-23", "32-28"}));
    EXPECT_EQ(games[2].firstMoveNumber, 12);
    EXPECT_EQ(Texts(games[2]), (std::vector<std::string>{"20-25", "33-29"}));
    EXPECT_EQ(games[2].result, "*");
    EXPECT_EQ(games[3].result, "1/2-1/2");
    EXPECT_TRUE(games[4].moves.empty());
    EXPECT_EQ(games[4].result, "1-0");
    EXPECT_TRUE(games[5].moves.empty());
    EXPECT_EQ(*games[5].Tag("FEN"), "W:W28:B19");
    EXPECT_EQ(games[6].result, "");
    EXPECT_EQ(games[6].moves.size(), 3u);
    EXPECT_EQ(Texts(games[7]), (std::vector<std::string>{"19-23", "32-28"}));
}

TEST(PdnRead, RefusesEachFaultWithTheLineAndAReason) {
    struct Bad {
        std::string text;
        const char* why;  // a word of the reason
    };
    const std::vector<Bad> cases = {
        {"1. 32-28 (19-23 (18-23) 2-0", "variation"},
        {"1. 32-28 19-23) 2-0", "parenthesis"},
        {"1. 32-28 {19-23 2-0", "comment"},
        {"[Event]\n1. 32-28 *", "without a value"},
        {"[Event \"x\"\n1. 32-28 *", "bracket"},
        {"[Event \"x]\n1. 32-28 *", "not closed"},
        {"[Event \"x\"]]\n*", "bracket"},
        {"1. 32-28 19-23 2-0 2. 33-29", "after the result"},
        {"1. 32-28 2-0 0-2", "after the result"},
        {"1. 32-28 19-23 3. 33-29 *", "out of order"},
        {"1. 32-28 1... 19-23 1. 33-29 *", "out of order"},
        {"1. 32-28 2... 19-23 *", "out of order"},
        {"1. 32-28 19-23 2... 33-29 *", "out of order"},
        {"1. 32-51 *", "1 to 50"},
        {"1. 32-28-23 *", "badly written"},
        {"1. 32-28x23 *", "badly written"},
        {"1. 1-01 *", "badly written"},  // would write back as the result 1-1
        {"1. 32 *", "incomplete"},
        {"1. 32-28 \xff *", "UTF-8"},
        {"1. 32-28 \x01 *", "control"},
        {"1. 32-28 #", "unexpected"},
        {"", "no game"},
        {"{ rien }", "no game"},
        {"1. /FEN \"W:W1:B2\"/ *", "FEN"},
    };
    for (const Bad& c : cases) {
        std::vector<PdnGame> games(1);
        games[0].result = "mark";
        std::string error;
        EXPECT_FALSE(ReadPdn(c.text, games, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << " -> " << error;
        EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(games[0].result, "mark");
    }
    std::string error;
    std::vector<PdnGame> games;
    EXPECT_FALSE(ReadPdn("{\n\n}\n1. 32-28 (\n19-23", games, &error));
    EXPECT_NE(error.find("line 5"), std::string::npos) << error;
}

TEST(PdnRead, CapsTheSizeAndTheNumberOfGames) {
    std::vector<PdnGame> games;
    std::string error;
    std::string big = "1. 32-28 *\n";
    big += "{" + std::string(MaxPdnSize, 'a') + "}";
    EXPECT_FALSE(ReadPdn(big, games, &error));
    EXPECT_NE(error.find("longer than"), std::string::npos) << error;

    std::string many;
    for (int i = 0; i < MaxPdnGames; ++i) many += "[Event \"p\"]\n1. 32-28 *\n";
    ASSERT_TRUE(ReadPdn(many, games, &error)) << error;
    EXPECT_EQ(games.size(), static_cast<std::size_t>(MaxPdnGames));
    many += "[Event \"p\"]\n1. 32-28 *\n";
    EXPECT_FALSE(ReadPdn(many, games, &error));
    EXPECT_NE(error.find("more than 2000 games"), std::string::npos) << error;
}

// ---------------------------------------------------------------------------
// Moves against the rules

using Listed = std::vector<rules::Move>;

Listed Legal(const std::string& board, std::uint8_t side) {
    return LegalMoves(BoardOf(board), side);
}

std::vector<std::string> AllTexts(const Listed& l, SquareMapping mapping = {}) {
    std::vector<std::string> out;
    for (const auto& m : l) out.push_back(MoveText(m, l, mapping));
    return out;
}

int Match(const Listed& l, const std::string& text, SquareMapping mapping = {},
          std::string* error = nullptr) {
    std::vector<PdnGame> games;
    EXPECT_TRUE(ReadPdn(text, games)) << text;
    if (games.empty() || games[0].moves.empty()) return -2;
    return MatchMove(games[0].moves[0], l, mapping, error);
}

// A person's king on 46 and computer men on 29, 33, 34, 38, 41: the king takes
// three by 32-43 (41, 38, 34) or by 28-39 (41, 33, 34), ending on 30 or 25.
const std::string TwoRoutes = BoardText({{{46}, '3'}, {{29, 33, 34, 38, 41}, '2'}});

TEST(PdnMoves, CapturesSharingOriginAndFinalAreWrittenWithTheirPath) {
    const Listed l = Legal(TwoRoutes, rules::HumanSide);
    EXPECT_EQ(AllTexts(l), (std::vector<std::string>{"46x32x43x30", "46x32x43x25", "46x28x39x30",
                                                     "46x28x39x25"}));
    std::string error;
    EXPECT_EQ(Match(l, "46x30", {}, &error), -1);
    EXPECT_NE(error.find("ambiguous"), std::string::npos) << error;
    EXPECT_EQ(Match(l, "46x32x43x30"), 0);
    EXPECT_EQ(Match(l, "46x28x39x25"), 3);
    // Some landing squares are enough when they tell the routes apart.
    EXPECT_EQ(Match(l, "46x43x30"), 0);
    EXPECT_EQ(Match(l, "46x28x25"), 3);
    EXPECT_EQ(Match(l, "46x39x32x30", {}, &error), -1);  // out of order
    EXPECT_EQ(Match(l, "46x37x30", {}, &error), -1);     // not a landing square here
    EXPECT_EQ(Match(l, "41x30", {}, &error), -1);

    // The same position seen with the computer as White: the same PDN text.
    std::string turned(50, '0');
    for (int k = 1; k <= 50; ++k) {
        const char c = TwoRoutes[k - 1];
        turned[51 - k - 1] = c == '3' ? '4' : c == '2' ? '1' : '0';
    }
    const Listed t = Legal(turned + "7", rules::ComputerSide);
    const SquareMapping computerWhite{true};
    auto seen = AllTexts(t, computerWhite), expected = AllTexts(l);
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(t[static_cast<std::size_t>(Match(t, "46x28x39x25", computerWhite))].Origin(), 5);
}

TEST(PdnMoves, AFullPathNamesTheSquareJustBehindAPieceTakenOnTheWay) {
    // The king on 26 takes 17, then 18 or 9, then 28 and 41 on one line,
    // stopping on 32 or 37 between them: four records, two moves to 46.
    const Listed l = Legal(BoardText({{{26}, '3'}, {{9, 17, 18, 28, 41}, '2'}}), rules::HumanSide);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(AllTexts(l), (std::vector<std::string>{"26x12x23x32x46", "26x12x23x32x46",
                                                     "26x3x14x32x46", "26x3x14x32x46"}));
    std::string error;
    EXPECT_EQ(Match(l, "26x46", {}, &error), -1);
    EXPECT_NE(error.find("ambiguous"), std::string::npos) << error;
    // Any route of the same move is that move.
    const int viaOther = Match(l, "26x12x23x37x46");
    ASSERT_GE(viaOther, 0);
    EXPECT_TRUE(l[static_cast<std::size_t>(viaOther)].SameMove(l[0]));
    EXPECT_EQ(Match(l, "26x12x46"), 0);
    EXPECT_EQ(Match(l, "26x3x46"), 2);
}

TEST(PdnMoves, OtherMovesAreWrittenShort) {
    // Men on 32 and 45 against 27 and 17: one capture, written short.
    const Listed one = Legal(BoardText({{{32, 45}, '1'}, {{27, 17}, '2'}}), rules::HumanSide);
    EXPECT_EQ(AllTexts(one), (std::vector<std::string>{"32x12"}));
    EXPECT_EQ(Match(one, "32x12"), 0);
    EXPECT_EQ(Match(one, "32x21x12"), 0);
    EXPECT_EQ(Match(one, "32-12"), 0);   // the separator does not decide
    EXPECT_EQ(Match(one, "45-40"), -1);  // the capture is compulsory

    // Round a square of four men: two routes take the same pieces, one move.
    const Listed circle =
        Legal(BoardText({{{32}, '1'}, {{27, 17, 18, 28}, '2'}}), rules::HumanSide);
    ASSERT_EQ(circle.size(), 2u);
    EXPECT_EQ(AllTexts(circle), (std::vector<std::string>{"32x32", "32x32"}));
    EXPECT_EQ(Match(circle, "32x32"), 0);

    // Quiet moves of the opening, the computer's seen as Black.
    const Listed opening = Legal(Opening, rules::ComputerSide);
    const auto texts = AllTexts(opening);
    EXPECT_EQ(texts.size(), 9u);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "19-23"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "16-21"), texts.end());
    EXPECT_EQ(Match(opening, "19-25"), -1);
}

// ---------------------------------------------------------------------------
// Playing a game through, and writing it

TEST(PdnGame, APublishedGameIsPlayedThroughToItsFinalPosition) {
    const auto games = Read(JansenValneris);
    ASSERT_EQ(games.size(), 1u);
    ASSERT_EQ(games[0].moves.size(), 101u);
    for (const bool computerIsWhite : {false, true}) {
        rules::Board board;
        std::uint8_t side = 9;
        std::string error;
        ASSERT_TRUE(ReplayGame(games[0], computerIsWhite, board, side, &error)) << error;
        const FenPosition final = FenFromBoard(board, computerIsWhite, side);
        EXPECT_FALSE(final.whiteToMove);
        EXPECT_EQ(side, computerIsWhite ? rules::HumanSide : rules::ComputerSide);
        // The last moves: White's king from 4x36, Black's from 20x49 then
        // 49-44, White's man 25-20-14; the squares they left are empty.
        EXPECT_EQ(final.squares[36], FenPiece::WhiteKing);
        EXPECT_EQ(final.squares[44], FenPiece::BlackKing);
        EXPECT_EQ(final.squares[14], FenPiece::WhiteMan);
        for (int s : {4, 10, 15, 20, 25, 49}) EXPECT_EQ(final.squares[s], FenPiece::Empty) << s;
        // 20x49 took White's men on 24, 33 and 43.
        for (int s : {24, 33, 43}) EXPECT_EQ(final.squares[s], FenPiece::Empty) << s;
        EXPECT_EQ(WriteFen(final), "B:W14,K36,37,42:B16,26,K44");
    }
}

TEST(PdnGame, AnIllegalMoveIsRefusedWithItsNumber) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"1. 32-28 17-22 2. 33-29 *", "move 2. 33-29"},  // the capture 28x17 is compulsory
        {"1. 32-28 17-22 2. 28x17 11x22 3. 37-33 *", "move 3. 37-33"},
        {"[FEN \"B:W31-50:B1-20\"]\n1. ... 19-25 *", "move 1... 19-25"},
        {"[FEN \"W:W31-50:B1-20:\"]\n1. 32-28 *", "FEN"},
    };
    for (const auto& [text, why] : cases) {
        const auto games = Read(text);
        ASSERT_EQ(games.size(), 1u);
        rules::Board board = BoardOf(Opening);
        std::uint8_t side = rules::HumanSide;
        std::string error;
        EXPECT_FALSE(ReplayGame(games[0], false, board, side, &error)) << text;
        EXPECT_NE(error.find(why), std::string::npos) << text << " -> " << error;
        EXPECT_EQ(board.Text(), Opening);
    }
}

TEST(PdnGame, WrittenGamesReadBackTheSame) {
    const auto games = Read(JansenValneris);
    ASSERT_EQ(games.size(), 1u);
    const std::string text = WritePdnGame(games[0]);
    EXPECT_EQ(text.rfind("[Event \"WK 2003\"]\r\n[Date \"2003.05.23\"]\r\n[White \"Jansen,G.\"]\r\n"
                         "[Black \"Valneris,G.\"]\r\n[Result \"1-0\"]\r\n[GameType \"20\"]\r\n"
                         "[Site \"Zwartewaterland, Netherlands\"]\r\n[Round \"1\"]\r\n\r\n"
                         "1. 32-28 17-22 2. 28x17 11x22 ",
                         0),
              0u)
        << text;
    EXPECT_NE(text.find("51. 20-14"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 8), " 1-0\r\n\r\n");
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        EXPECT_LE(end - start, 80u) << text.substr(start, end - start);
        EXPECT_EQ(text.substr(start, end - start).find('\n'), std::string::npos);
        start = end + 2;
    }
    const auto again = Read(text);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0].moves, games[0].moves);
    EXPECT_EQ(again[0].result, "1-0");
    EXPECT_EQ(*again[0].Tag("Round"), "1");
}

TEST(PdnGame, AGameFromAPositionCarriesItsFenAndNumbersBlacksFirstMove) {
    PdnGame game;
    game.tags = {{"Event", "Orvande, niveau 2"},
                 {"White", "VOUS"},
                 {"Black", "ORVAND"},
                 {"FEN", "b:w28,k45:b19,23"},
                 {"Date", "2026.12.23"}};
    game.result = "0-2";
    game.moves = {{{23, 32}, true}, {{45, 40}, false}, {{19, 24}, false}};
    const std::string text = WritePdnGame(game);
    EXPECT_EQ(text,
              "[Event \"Orvande, niveau 2\"]\r\n[Date \"2026.12.23\"]\r\n[White \"VOUS\"]\r\n"
              "[Black \"ORVAND\"]\r\n[Result \"0-2\"]\r\n[GameType \"20\"]\r\n"
              "[FEN \"B:W28,K45:B19,23\"]\r\n\r\n"
              "1... 23x32 2. 45-40 19-24 0-2\r\n\r\n");
    const auto back = Read(text);
    ASSERT_EQ(back.size(), 1u);
    // The older form, with White's move left out as "...", reads the same.
    std::string older = text;
    const std::size_t compact = older.find("1... ");
    ASSERT_NE(compact, std::string::npos);
    older.replace(compact, 5, "1. ... ");
    const auto olderBack = Read(older);
    ASSERT_EQ(olderBack.size(), 1u);
    EXPECT_EQ(olderBack[0].moves, back[0].moves);
    EXPECT_EQ(olderBack[0].firstMoveNumber, back[0].firstMoveNumber);
    rules::Board board;
    std::uint8_t side = 0;
    std::string error;
    ASSERT_TRUE(ReplayGame(back[0], false, board, side, &error)) << error;
    EXPECT_EQ(board.Text(), BoardText({{{40}, '3'}, {{32, 24}, '2'}}));
    EXPECT_EQ(side, rules::HumanSide);

    // From the opening no FEN is written, and lines are cut at 80.
    PdnGame plain;
    for (int i = 0; i < 40; ++i) plain.moves.push_back({{32, 28}, false});
    const std::string long_text = WritePdnGame(plain);
    EXPECT_EQ(long_text.find("FEN"), std::string::npos);
    EXPECT_NE(long_text.find("[Event \"?\"]\r\n"), std::string::npos);
    EXPECT_NE(long_text.find("[Result \"*\"]\r\n"), std::string::npos);
    // 74 characters on the first line; the next move number starts the second.
    EXPECT_NE(long_text.find("\r\n\r\n1. 32-28 32-28 2. "), std::string::npos) << long_text;
    EXPECT_NE(long_text.find(" 32-28\r\n6. 32-28 32-28 7. "), std::string::npos) << long_text;
}

// An annotated game: a move's strength stays on the move, its comment and
// the closing one follow in braces (a brace of their own text cannot end
// them early), and the reader takes the moves back as they were.
TEST(PdnGame, NotesFollowTheirMovesAndReadBackAsTheBareGame) {
    PdnGame game;
    game.tags = {{"FEN", "b:w28,k45:b19,23"}};
    game.result = "0-2";
    game.moves = {{{23, 32}, true}, {{45, 40}, false}, {{19, 24}, false}};
    PdnNotes notes;
    notes.moves = {{"?", "-1.0; best 23x32 0.0"}, {"", ""}, {"??", "a } brace"}};
    notes.closing = "White 0 ?, 0 ??; Black 1 ?, 1 ??";
    const std::string text = WritePdnGame(game, notes);
    EXPECT_NE(text.find("\r\n\r\n1... 23x32? { -1.0; best 23x32 0.0 } 2. 45-40 19-24?? "
                        "{ a   brace }\r\n{ White 0 ?, 0 ??; Black 1 ?, 1 ?? } 0-2\r\n\r\n"),
              std::string::npos)
        << text;
    const auto back = Read(text);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].moves, game.moves);
    EXPECT_EQ(back[0].result, "0-2");
    // Notes for fewer moves than the game has leave the rest bare.
    notes.moves.resize(1);
    notes.closing.clear();
    EXPECT_NE(
        WritePdnGame(game, notes).find("1... 23x32? { -1.0; best 23x32 0.0 } 2. 45-40 19-24 0-2"),
        std::string::npos);
}

}  // namespace
