// The Hub protocol: its lines, positions, moves and level lines read and
// written; a session driven line by line in the process and through the
// program on a pipe; the answer to `stop`, `ping` and `ponder-hit` while it
// searches; and the level setting's move against `orvande think`.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bench_positions.h"
#include "game/hub.h"
#include "game/hub_protocol.h"
#include "rules/board.h"
#include "rules/position.h"
#include "savedgames/notation.h"

namespace {

using game::HubLimits;
using Clock = std::chrono::steady_clock;

// The first letter is the side to move and the fifty after it are the squares 1 to 50 in order, so
// the index of a letter is its square: here Black's men stand on 1 to 20 and White's on 31 to 50.
const std::string Opening = "Wbbbbbbbbbbbbbbbbbbbbeeeeeeeeeewwwwwwwwwwwwwwwwwwww";
// White's king on 4 takes three of Black's men landing on 29 by two routes
// round different men: 18, 32, 33 or 18, 33, 37.
const std::string TwoRoutes = "WbeeWeeeeeeeeeeeebbeeeeeeeeeeeeebbeeebeeeeeeeeeeeee";

// A text that does not parse fails the test but does not stop it: the caller goes on with a
// default position, so a bad constant shows as this failure and perhaps more after it.
rules::Position PositionOf(std::string_view text) {
    const auto p = game::ParseHubPosition(text, nullptr);
    EXPECT_TRUE(p) << text;
    return p.value_or(rules::Position{});
}

// Moves are compared whole, with ==, and not by SameMove as in the text tests below.
bool IsLegal(const rules::Position& position, const rules::Move& move) {
    const auto legal = rules::LegalMoves(position);
    return std::find(legal.begin(), legal.end(), move) != legal.end();
}

// The suite's boards, Black to move, and the same boards with White to
// move where White has a move.
std::vector<rules::Position> SuitePositions() {
    std::vector<rules::Position> out;
    for (const engine::BenchPosition& b : engine::BenchSuite) {
        rules::Board board;
        if (std::string_view(b.board) == "start") rules::SetOpeningPosition(board);
        else EXPECT_TRUE(rules::BoardFromText(b.board, board));
        // Black's entry goes in without a check for a move, White's only after one. The list is
        // therefore not strictly in pairs, and an index into it, such as the 2, 3 and 4 used
        // below, depends on the suite's order and on which boards give White a move.
        out.push_back({board, rules::Side::Black});
        if (!rules::LegalMoves({board, rules::Side::White}).empty())
            out.push_back({board, rules::Side::White});
    }
    return out;
}

TEST(HubLine, ReadsCommandsArgumentsQuotesAndFlags) {
    std::string why;
    // The line mixes what a reader must tolerate: blanks in front, runs of blanks between
    // arguments, and one carriage return at the end, as a line ended by CR LF leaves.
    const auto line = game::ParseHubLine(
        "  pos pos=Wbe moves=\"32-28 19-23\" infinite   empty=\"\" x=\"a=b\"\r", &why);
    ASSERT_TRUE(line) << why;
    EXPECT_EQ(line->command, "pos");
    EXPECT_EQ(line->args.size(), 5u);
    EXPECT_EQ(line->Value("pos"), "Wbe");
    EXPECT_EQ(line->Value("moves"), "32-28 19-23");
    EXPECT_TRUE(line->Has("infinite"));
    // A flag and an argument written as empty="" both give an empty value, so the value alone does
    // not tell them apart; Has is what tells a flag given from one left out.
    EXPECT_EQ(line->Value("infinite"), "");
    EXPECT_EQ(line->Value("empty"), "");
    EXPECT_EQ(line->Value("x"), "a=b");
    EXPECT_FALSE(line->Has("missing"));

    // A name may be quoted as a value may, and then holds blanks too.
    const auto quotedName = game::ParseHubLine("c \"a b\"=\"c d\"", &why);
    ASSERT_TRUE(quotedName) << why;
    EXPECT_EQ(quotedName->Value("a b"), "c d");

    // A blank line is a line with an empty command and not an error, which is how the session can
    // pass over it without an answer.
    const auto blank = game::ParseHubLine(" \t", &why);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->command, "");

    struct Bad {
        std::string text;
        const char* why;
    };
    using namespace std::string_literals;
    // The s suffix keeps the zero byte inside the second text, where a plain literal would end at
    // it. Only a carriage return at the very end is dropped: the third text has one there as well,
    // and is refused for the one in its middle.
    for (const Bad& bad : {Bad{"pos moves=\"32-28", "unclosed quote"},
                           Bad{"e\0x"s, "a control character in the line"},
                           Bad{"go\rthink\r", "a control character in the line"},
                           Bad{"ping\x01", "a control character in the line"},
                           Bad{"pos moves=a\"b\"", "quote inside a word"},
                           Bad{"pos moves=\"a\"b", "text after a quote"},
                           Bad{"set-param =x", "an argument without a name"},
                           Bad{"set-param name=a=b", "'=' in a value needs quotes"},
                           Bad{"=x", "a line begins with a command"}}) {
        // The reason is emptied first, so that one left by the case before cannot pass for this
        // one's.
        why.clear();
        EXPECT_FALSE(game::ParseHubLine(bad.text, &why)) << bad.text;
        EXPECT_EQ(why, bad.why) << bad.text;
    }
}

TEST(HubLine, QuotesTheValuesThatNeedIt) {
    EXPECT_EQ(game::HubValue("32-28"), "32-28");
    EXPECT_EQ(game::HubValue(""), "\"\"");
    EXPECT_EQ(game::HubValue("32-28 19-23"), "\"32-28 19-23\"");
    EXPECT_EQ(game::HubValue("a=b"), "\"a=b\"");
    // A double quote inside a value is written as a single one, since a quote in the middle of
    // quoted text would end it. Such a value does not read back as it was, so it is not among the
    // values of the loop below.
    EXPECT_EQ(game::HubValue("say \"x\""), "\"say 'x'\"");
    // What is written reads back.
    for (const std::string value : {"", "a b", "a=b", "plain", "x\ty"}) {
        // The tab in the last value must survive the journey: it is the one control character here
        // that a line may hold, and only inside quotes does it not split the argument.
        const auto line = game::ParseHubLine("c v=" + game::HubValue(value), nullptr);
        ASSERT_TRUE(line) << value;
        EXPECT_EQ(line->Value("v"), value);
    }
}

TEST(HubPosition, MapsSquaresToTheBoardAndBack) {
    const rules::Position opening = PositionOf(Opening);
    EXPECT_EQ(opening, rules::OpeningPosition());
    for (const rules::Position& p : SuitePositions())
        EXPECT_EQ(PositionOf(game::HubPositionText(p)), p);
    // After the side to move and 49 empty squares the W is character 50, so it stands on square
    // 50. A capital is a king, and White's pieces are the board's Human ones.
    const rules::Position kings = PositionOf("B" + std::string(49, 'e') + "W");
    EXPECT_EQ(kings.sideToMove, rules::Side::Black);
    EXPECT_EQ(kings.board[50], rules::HumanKing);

    struct Bad {
        std::string text;
        const char* why;
    };
    // The first text is one letter short, 1 + 49 = 50, and the second one too long. In the last
    // the z follows the side to move and nine empty squares, so it is character 10 and is reported
    // as square 10.
    for (const Bad& bad : {Bad{"W" + std::string(49, 'e'), "a position has 51 characters, not 50"},
                           Bad{Opening + "e", "a position has 51 characters, not 52"},
                           Bad{"X" + Opening.substr(1), "the side to move is W or B"},
                           Bad{"W" + std::string(9, 'e') + "z" + std::string(40, 'e'),
                               "square 10 is none of e w b W B"}}) {
        std::string why;
        EXPECT_FALSE(game::ParseHubPosition(bad.text, &why)) << bad.text;
        EXPECT_EQ(why, bad.why);
    }
}

TEST(HubMove, EveryLegalMoveReadsBackFromItsText) {
    int captures = 0;
    for (const rules::Position& p : SuitePositions()) {
        for (const rules::Move& m : rules::LegalMoves(p)) {
            const std::string text = game::HubMoveText(m);
            std::string why;
            const auto read = game::ParseHubMove(text, p, &why);
            ASSERT_TRUE(read) << text << ": " << why;
            // The text gives the start, the landing square and the men taken but not the squares
            // passed between, so what is read back is compared by SameMove and not by ==.
            EXPECT_TRUE(read->SameMove(m)) << text;
            if (m.IsCapture()) {
                ++captures;
                // One x stands between start and landing, and one more before each man taken:
                // 28x19x23 takes one man and has two. TakenSquares is a set of bits, so its bit
                // count is the number of men.
                EXPECT_EQ(std::count(text.begin(), text.end(), 'x'),
                          1 + std::popcount(m.TakenSquares()))
                    << text;
            }
        }
    }
    // Without a capture in the suite the check above would never run and the test would pass
    // having shown nothing.
    EXPECT_GT(captures, 0);
}

TEST(HubMove, TakesCapturedSquaresInAnyOrderAndRefusesWhatFitsNoneOrTwo) {
    const rules::Position p = PositionOf(TwoRoutes);
    std::string why;
    const auto a = game::ParseHubMove("4x29x18x32x33", p, &why);
    const auto b = game::ParseHubMove("4x29x33x18x32", p, &why);
    const auto c = game::ParseHubMove("4x29x37x33x18", p, &why);
    ASSERT_TRUE(a && b && c) << why;
    // The first two texts name the men 18, 32 and 33 in different orders and must give equal
    // moves; the third takes 37 in place of 32 and is another move with the same start and
    // landing.
    EXPECT_EQ(*a, *b);
    EXPECT_FALSE(a->SameMove(*c));
    // Writing puts the men taken in rising order whatever the order read, so 4x29x37x33x18 comes
    // back as 4x29x18x33x37.
    EXPECT_EQ(game::HubMoveText(*a), "4x29x18x32x33");
    EXPECT_EQ(game::HubMoveText(*c), "4x29x18x33x37");

    // The short form where one capture fits it.
    const rules::Position opening = rules::OpeningPosition();
    // A move is read against the position it is played from, so each step needs the one before.
    // After 32-28 19-23 White's man on 28 faces a man on 23 with 19 just left empty behind it.
    const rules::Position afterTwo = rules::Play(
        rules::Play(opening, *game::ParseHubMove("32-28", opening, nullptr)),
        *game::ParseHubMove("19-23",
                            rules::Play(opening, *game::ParseHubMove("32-28", opening, nullptr)),
                            nullptr));
    // 28x19 names no man taken; only one capture goes from 28 to 19, so it is accepted, and its
    // full text adds the 23.
    const auto shortCapture = game::ParseHubMove("28x19", afterTwo, &why);
    ASSERT_TRUE(shortCapture) << why;
    EXPECT_EQ(game::HubMoveText(*shortCapture), "28x19x23");

    struct Bad {
        std::string text;
        const rules::Position* position;
        std::string why;
    };
    // Three kinds of refusal are kept apart. A text that is no move, or names a square off the
    // board such as 51, is malformed; a well-formed one that fits no legal move is illegal, as
    // 4x29x18x32 is for leaving out the third man; one that fits two captures is ambiguous. A man
    // named twice has its own message.
    for (const Bad& bad : {
             Bad{"4x29", &p, "ambiguous move '4x29': give the squares taken"},
             Bad{"4x29x18x32", &p, "illegal move '4x29x18x32'"},
             Bad{"4x29x18x18x32", &p, "a square taken twice in '4x29x18x18x32'"},
             Bad{"32-26", &opening, "illegal move '32-26'"},
             Bad{"28x19", &opening, "illegal move '28x19'"},
             Bad{"32-28-23", &opening, "malformed move '32-28-23'"},
             Bad{"32-", &opening, "malformed move '32-'"},
             Bad{"51-46", &opening, "malformed move '51-46'"},
             Bad{"a-b", &opening, "malformed move 'a-b'"},
             Bad{"", &opening, "malformed move ''"},
         }) {
        why.clear();
        EXPECT_FALSE(game::ParseHubMove(bad.text, *bad.position, &why)) << bad.text;
        EXPECT_EQ(why, bad.why);
    }
}

// Reads one level line through both parsers, and gives default limits when either fails, after
// marking the test failed. It is meant for lines that must be accepted; the refused ones below
// call the parsers themselves.
HubLimits Level(const std::string& text) {
    const auto line = game::ParseHubLine(text, nullptr);
    EXPECT_TRUE(line) << text;
    std::string why;
    const auto limits = game::ParseHubLevel(*line, &why);
    EXPECT_TRUE(limits) << text << ": " << why;
    return limits.value_or(HubLimits{});
}

TEST(HubLevel, ReadsEachFormAndRefusesNegativeOrNonNumericValues) {
    EXPECT_EQ(Level("level depth=4").kind, HubLimits::Kind::Depth);
    EXPECT_EQ(Level("level depth=4").depth, 4);
    EXPECT_EQ(Level("level move-time=1.5").kind, HubLimits::Kind::MoveTime);
    EXPECT_DOUBLE_EQ(Level("level move-time=1.5").moveTime, 1.5);
    const HubLimits x = Level("level moves=9 time=291.587 inc=.5");
    EXPECT_EQ(x.kind, HubLimits::Kind::TimeControl);
    EXPECT_EQ(x.moves, 9);
    EXPECT_DOUBLE_EQ(x.time, 291.587);
    EXPECT_DOUBLE_EQ(x.increment, 0.5);
    // Zero moves stands for no count given: the time is then for the rest of the game.
    EXPECT_EQ(Level("level time=60").moves, 0);
    EXPECT_EQ(Level("level infinite").kind, HubLimits::Kind::Infinite);
    // A node count alone does not choose a kind of its own: the level setting still rules the
    // search, with the nodes carried beside it.
    EXPECT_EQ(Level("level nodes=1000").kind, HubLimits::Kind::Setting);
    EXPECT_EQ(Level("level").kind, HubLimits::Kind::Setting);

    // The last two are refused although their numbers are good: moves and inc only qualify a time,
    // and neither line gives one. Numbers are plain decimals, so an exponent as in 1e3 is refused,
    // and a count of moves must be whole.
    for (const std::string bad :
         {"level depth=-1", "level depth=x", "level depth=", "level move-time=-0.5",
          "level move-time=1e3", "level time=1.2.3", "level moves=3.5 time=10",
          "level time=10 inc=-1", "level nodes=-5", "level moves=10", "level inc=2"}) {
        // Each of these is a sound line with a command and arguments, so the refusal must come
        // from the reading of the level and not of the line.
        const auto line = game::ParseHubLine(bad, nullptr);
        ASSERT_TRUE(line) << bad;
        std::string why;
        EXPECT_FALSE(game::ParseHubLevel(*line, &why)) << bad;
        EXPECT_FALSE(why.empty()) << bad;
    }
}

TEST(HubLevel, TimeControlBudgetIsAShareAndKeepsAMargin) {
    struct Case {
        double time;
        int moves;
        double inc;
        std::int64_t budgetMs;
    };
    // The first gives 300 s / 30 = 10 s, the third 60 s / 30 + 2 s = 4 s. With one move to go nine
    // tenths of the time left is used, 4.5 s of 5 and 0.45 s of 0.5, and in the latter case the 3
    // s increment adds nothing. With no time at all the budget is still 5 ms and not zero.
    for (const Case& c : {Case{300, 0, 0, 10'000},   // sudden death: a thirtieth
                          Case{300, 10, 0, 30'000},  // 10 moves in 300 s
                          Case{60, 0, 2, 4'000},     // Fischer: a share and the increment
                          Case{5, 1, 0, 4'500},      // the last move: all but the margin
                          Case{0.5, 1, 3, 450},      // never past the time left
                          Case{0, 0, 0, 5}}) {       // nothing left: the first iteration
        EXPECT_EQ(game::HubMoveBudgetMs(c.time, c.moves, c.inc), c.budgetMs)
            << c.time << " " << c.moves << " " << c.inc;
    }
}

// A session in the process: its lines collected as they come, from either
// thread.
class HubSessionTest : public ::testing::Test {
  protected:
    // The session is given a function that holds this fixture's address and may call it from the
    // search's thread as well as from the test's.
    HubSessionTest() : session([this](const std::string& line) { Collect(line); }) {}

    void Collect(const std::string& line) {
        const std::lock_guard lock(mutex);
        lines.push_back(line);
        arrived.notify_all();
    }
    // The lines answered to `text`, once the session is idle again.
    std::vector<std::string> Send(const std::string& text) {
        const std::size_t before = Count();
        session.HandleLine(text);
        // The wait comes before the lock: the search delivers its lines through Collect, which
        // needs the same mutex, so waiting with it held would never end. A search that gives no
        // move until stop or ponder-hit must not be started through here either.
        session.WaitForSearch();
        const std::lock_guard lock(mutex);
        return {lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end()};
    }
    std::size_t Count() {
        const std::lock_guard lock(mutex);
        return lines.size();
    }
    // The first line from index `from` on that begins with `prefix`, waiting
    // at most `timeout`.
    std::optional<std::string> WaitFor(std::string_view prefix, std::size_t from,
                                       std::chrono::milliseconds timeout) {
        // The lines already there are looked at before any waiting, so one that came before the
        // call counts. The line is copied while the lock is held, as a later push_back may move
        // the strings. Nothing is returned when the time runs out.
        std::unique_lock lock(mutex);
        std::optional<std::string> found;
        arrived.wait_for(lock, timeout, [&] {
            for (std::size_t k = from; k < lines.size(); ++k)
                if (lines[k].starts_with(prefix)) {
                    found = lines[k];
                    return true;
                }
            return false;
        });
        return found;
    }
    // The move of the `done` line among `answer`, read in `position`.
    static rules::Move DoneMove(const std::vector<std::string>& answer,
                                const rules::Position& position) {
        EXPECT_FALSE(answer.empty());
        const auto line = game::ParseHubLine(answer.empty() ? "" : answer.back(), nullptr);
        EXPECT_TRUE(line && line->command == "done") << (answer.empty() ? "" : answer.back());
        const auto text = line ? line->Value("move") : std::nullopt;
        EXPECT_TRUE(text);
        std::string why;
        const auto move = game::ParseHubMove(text.value_or(""), position, &why);
        EXPECT_TRUE(move) << why;
        return move.value_or(rules::Move{});
    }

    // The order of these members matters: the session is declared last, so it is made after the
    // mutex, the condition and the lines that Collect uses, and destroyed before them.
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> lines;
    game::HubSession session;
};

TEST_F(HubSessionTest, InitialisesWithItsIdParametersAndReady) {
    const auto hello = Send("hub");
    // The five lines are the identity, the three parameters with their present values and bounds,
    // and wait, which ends the list.
    ASSERT_EQ(hello.size(), 5u);
    EXPECT_TRUE(hello[0].starts_with("id name=Orvande version=" ORVANDE_VERSION " author="));
    EXPECT_EQ(hello[1], "param name=level value=5 type=int min=0 max=9");
    EXPECT_EQ(hello[2], "param name=pace value=period type=enum values=\"period real fixed\"");
    EXPECT_EQ(hello[3], "param name=hash value=64 type=int min=1 max=1024");
    EXPECT_EQ(hello[4], "wait");
    EXPECT_TRUE(Send("set-param name=hash value=16").empty());
    // The parameter lines give the value in force and not the default, so a second hub is how the
    // tests see what a set-param did.
    EXPECT_EQ(Send("hub")[3], "param name=hash value=16 type=int min=1 max=1024");
    EXPECT_TRUE(Send("set-param name=level value=2").empty());
    EXPECT_TRUE(Send("set-param name=pace value=fixed").empty());
    // An unknown parameter is passed over in silence, as the unknown command below is. An error is
    // kept for what the session knows but cannot use.
    EXPECT_TRUE(Send("set-param name=unknown value=1").empty());
    EXPECT_EQ(Send("init"), std::vector<std::string>{"ready"});
    EXPECT_EQ(Send("hub")[1], "param name=level value=2 type=int min=0 max=9");
    EXPECT_EQ(Send("ping"), std::vector<std::string>{"pong"});
    EXPECT_TRUE(Send("new-game").empty());
    EXPECT_TRUE(Send("something-new arg=1").empty());
    EXPECT_TRUE(Send("").empty());
}

TEST_F(HubSessionTest, EveryMalformedLineIsAnsweredAndChangesNothing) {
    // A level other than the default of 5 is set first, so that the check at the end can tell a
    // setting kept from one put back.
    Send("set-param name=level value=0");
    EXPECT_EQ(Send("go think"), std::vector<std::string>{"error message=\"go before any pos\""});
    Send("pos pos=" + Opening);
    struct Bad {
        std::string line, error;
    };
    // A fault in a list of moves is reported with the number of moves played before it: in "32-28
    // 32-28" the first is good and the second is tried with Black to move, hence after 1 moves.
    // The position must still be the one from before the line, not the one reached by the good
    // moves.
    for (const Bad& bad : {
             Bad{"pos pos=Wbbb", "a position has 51 characters, not 4"},
             Bad{"pos pos=" + std::string(1, 'x') + Opening.substr(1),
                 "the side to move is W or B"},
             Bad{"pos pos=" + Opening.substr(0, 50) + "k", "square 50 is none of e w b W B"},
             Bad{"pos moves=32-28", "pos needs pos="},
             Bad{"pos pos=" + Opening + " moves=\"32-28 32-28\"",
                 "illegal move '32-28' after 1 moves of the list"},
             Bad{"pos pos=" + TwoRoutes + " moves=4x29",
                 "ambiguous move '4x29': give the squares "
                 "taken after 0 moves of the list"},
             Bad{"pos pos=" + Opening + " moves=\"32-28 1x\"",
                 "malformed move '1x' after 1 moves of the list"},
             Bad{"level depth=-2", "level depth must be a number of at least 0, not '-2'"},
             Bad{"level move-time=soon",
                 "level move-time must be a number of at least 0, not 'soon'"},
             Bad{"level time=60 moves=-3", "level moves must be a number of at least 0, not '-3'"},
             Bad{"set-param name=level value=10", "level must be 0 to 9, not '10'"},
             Bad{"set-param name=level value=-1", "level must be 0 to 9, not '-1'"},
             Bad{"set-param name=hash value=0", "hash must be 1 to 1024 megabytes, not '0'"},
             Bad{"set-param name=pace value=slow",
                 "pace must be period, real or fixed, not 'slow'"},
             Bad{"set-param name=level", "set-param needs name= and value="},
             Bad{"pos pos=\"" + Opening, "unclosed quote"},
         }) {
        EXPECT_EQ(Send(bad.line), std::vector<std::string>{"error message=\"" + bad.error + "\""})
            << bad.line;
    }
    // The opening, the level-0 setting and no level line are still in force.
    const auto answer = Send("go think");
    EXPECT_TRUE(IsLegal(rules::OpeningPosition(), DoneMove(answer, rules::OpeningPosition())));
    EXPECT_EQ(Send("hub")[1], "param name=level value=0 type=int min=0 max=9");

    // A position without a move cannot be searched.
    Send("pos pos=W" + std::string(49, 'e') + "b");
    // The board holds a single man of Black's and White is to move, so the position is read
    // without complaint and the error comes only when a search is asked for.
    EXPECT_EQ(Send("go think"),
              std::vector<std::string>{"error message=\"the side to move has no move\""});
}

TEST_F(HubSessionTest, SearchesEachKindOfLevelForEitherSideWithLegalMovesAndInfo) {
    Send("set-param name=level value=1");
    const std::vector<rules::Position> positions = SuitePositions();
    const std::vector<std::string> levels = {"level", "level depth=2", "level move-time=0.05",
                                             "level moves=20 time=2 inc=0.01", "level time=1"};
    int white = 0, black = 0;
    // Steps of 3 through five forms of level reach each of them: the remainders run 0, 3, 1, 4, 2.
    // A level line stays in force until the next, so each round sends its own.
    for (std::size_t k = 0; k < positions.size(); k += 3) {
        const rules::Position& p = positions[k];
        (p.sideToMove == rules::Side::White ? white : black)++;
        const std::string level = levels[k % levels.size()];
        Send(level);
        Send("pos pos=" + game::HubPositionText(p));
        const auto answer = Send("go think");
        const rules::Move move = DoneMove(answer, p);
        EXPECT_TRUE(IsLegal(p, move)) << level << " " << game::HubPositionText(p);
        for (const std::string& line : answer) {
            if (!line.starts_with("info")) continue;
            const auto info = game::ParseHubLine(line, nullptr);
            ASSERT_TRUE(info) << line;
            for (const char* field : {"depth", "score", "nodes", "time", "nps", "pv"})
                EXPECT_TRUE(info->Has(field)) << line << " lacks " << field;
            // At this level the pv is a single move and so reads as one. The levels from 6 up give
            // a whole line, which the next test plays as a list instead.
            EXPECT_TRUE(game::ParseHubMove(*info->Value("pv"), p, nullptr)) << line;
            if (level == "level depth=2") {
                // The depth given is a ceiling for each line of information, not only for the
                // last.
                EXPECT_LE(std::stoi(std::string(*info->Value("depth"))), 2) << line;
            }
        }
    }
    // Both sides must have been searched at least once, which the step through the list does not
    // ensure by itself.
    EXPECT_GT(white, 0);
    EXPECT_GT(black, 0);
}

// Levels 6 to 9 keep to a node budget: the same answer each time, its info
// lines giving the whole line expected; the moves of `pos` reach their
// search as the game's history. Here White's king and Black's have gone
// round a cycle twice: White, far behind, repeats it a third time.
TEST_F(HubSessionTest, TheLevelsOfTheWallClockKeepToNodesAndKnowTheMovesPlayed) {
    Send("set-param name=level value=9");
    Send("set-param name=hash value=4");
    // A limit in nodes and not in time is what makes the answer the same on a slow machine and a
    // fast one.
    Send("level nodes=30000");
    const std::string start = "W" + std::string("Bbbb") + std::string(45, 'e') + "W";
    const std::string cycle = "50-45 1-6 45-50 6-1";
    Send("pos pos=" + start + " moves=\"" + cycle + " " + cycle + "\"");
    const auto answer = Send("go think");
    // The eight moves played have brought the start back twice, so 50-45 begins the third round. A
    // lone king against a king and three men can hope for no more than the draw, hence the score
    // of 0.00 below.
    EXPECT_EQ(answer.back(), "done move=50-45");
    int infos = 0;
    for (const std::string& line : answer) {
        if (!line.starts_with("info")) continue;
        ++infos;
        const auto info = game::ParseHubLine(line, nullptr);
        ASSERT_TRUE(info) << line;
        EXPECT_EQ(info->Value("score"), "0.00") << line;
        // Every move of the line plays from the one before.
        rules::Position p = *game::ParseHubPosition(start, nullptr);
        std::string played = cycle + " " + cycle + " " + std::string(*info->Value("pv"));
        rules::DrawState draws;
        int n = 0;
        EXPECT_TRUE(game::PlayMoveList(played, p, draws, n, nullptr)) << line;
        // The count includes the eight moves of the history, so more than 8 means that the pv
        // added at least one legal move to them.
        EXPECT_GT(n, 8) << line;
    }
    EXPECT_GT(infos, 0);
    // The same again, but for the seconds.
    auto untimed = [](std::vector<std::string> lines) {
        // The cut runs from the time up to the pv, so whatever stands between them goes as well;
        // the depth, the score, the nodes and the moves remain to be compared.
        for (std::string& line : lines)
            if (const auto at = line.find(" time="); at != std::string::npos)
                line.erase(at, line.find(" pv=") - at);
        return lines;
    };
    // The second search runs in a session that has already made the first, so whatever that one
    // left behind must not change the answer either.
    EXPECT_EQ(untimed(Send("go think")), untimed(answer));
    // The same position without its history: no repetition to hope for.
    Send("pos pos=" + start);
    EXPECT_NE(Send("go think").back(), "done move=50-45");
}

TEST_F(HubSessionTest, MovesLeadingToACaptureAreFollowedByTheRules) {
    Send("level depth=1");
    Send("pos pos=" + Opening + " moves=\"32-28 19-23\"");
    const auto answer = Send("go think");
    // White must take back: 28x19 is the only move.
    const rules::Position opening = rules::OpeningPosition();
    rules::Position p = rules::Play(opening, *game::ParseHubMove("32-28", opening, nullptr));
    p = rules::Play(p, *game::ParseHubMove("19-23", p, nullptr));
    // The list ends with 19-23, which puts a man where White must take it. Captures are
    // obligatory, so even a search of depth 1 has a single answer, written in full with the man
    // taken.
    EXPECT_EQ(answer.back(), "done move=28x19x23");
    EXPECT_TRUE(IsLegal(p, DoneMove(answer, p)));
    // And Black's reply to it, two captures to choose from, either legal.
    Send("pos pos=" + Opening + " moves=\"32-28 19-23 28x19\"");
    // The line above gives White's capture in its short form, while here the move is the one read
    // from the done line; both must lead to the same position for the reply to be legal in it.
    const rules::Position q = rules::Play(p, DoneMove(answer, p));
    const rules::Move reply = DoneMove(Send("go think"), q);
    EXPECT_TRUE(reply.IsCapture());
    EXPECT_TRUE(IsLegal(q, reply));
}

// The search looks at the stop every few thousand of its steps: a tenth of a
// second in an optimised build; the sanitizers' build takes several times as
// long over the same steps.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto StopBound = std::chrono::milliseconds(1000);
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces its address sanitizer with a macro and Clang through __has_feature, which needs an
// #if of its own: a preprocessor without it could not read the call in a joint condition.
constexpr auto StopBound = std::chrono::milliseconds(1000);
#else
constexpr auto StopBound = std::chrono::milliseconds(100);
#endif
#else
constexpr auto StopBound = std::chrono::milliseconds(100);
#endif

TEST_F(HubSessionTest, StopEndsAnEndlessSearchWithinATenthOfASecondAndPingIsAnswered) {
    Send("pos pos=" + game::HubPositionText(SuitePositions()[2]));
    Send("level infinite");
    // The count is taken before the search starts, so that each wait below sees its lines and none
    // from earlier.
    const std::size_t begin = Count();
    session.HandleLine("go analyze");
    EXPECT_TRUE(session.Searching());
    // The search is under way (or has ended by itself and holds its move):
    // ping is answered at once, and no move comes before stop.
    session.HandleLine("ping");
    EXPECT_TRUE(WaitFor("pong", begin, std::chrono::milliseconds(100)));
    EXPECT_FALSE(WaitFor("done", begin, std::chrono::milliseconds(300)));
    // Searching stays true even for a search that has run out of things to do, as long as its move
    // is held back for the stop.
    EXPECT_TRUE(session.Searching());
    // The clock starts before the line is handed over, so the time spent inside HandleLine counts
    // too. The wait of two seconds is longer than the bound, so a slow stop is reported as slow
    // and not as a missing move.
    const auto sent = Clock::now();
    session.HandleLine("stop");
    const auto done = WaitFor("done", begin, std::chrono::milliseconds(2000));
    const auto took = Clock::now() - sent;
    ASSERT_TRUE(done);
    EXPECT_LT(took, StopBound);
    EXPECT_TRUE(IsLegal(SuitePositions()[2], DoneMove({*done}, SuitePositions()[2])));
    // No WaitForSearch comes before this: the session must count as idle by the time its done line
    // can be read, so that a program may send the next go on seeing it.
    EXPECT_FALSE(session.Searching());
}

TEST_F(HubSessionTest, PonderWaitsForPonderHitThenPlays) {
    const rules::Position p = SuitePositions()[4];
    Send("pos pos=" + game::HubPositionText(p));
    Send("level move-time=0.05");
    const std::size_t begin = Count();
    session.HandleLine("go ponder");
    // The wait of 300 ms is six times the move time of 50 ms, so a search that let its own clock
    // end the pondering would be caught here.
    EXPECT_FALSE(WaitFor("done", begin, std::chrono::milliseconds(300)));
    session.HandleLine("ponder-hit");
    const auto done = WaitFor("done", begin, std::chrono::milliseconds(2000));
    ASSERT_TRUE(done);
    EXPECT_TRUE(IsLegal(p, DoneMove({*done}, p)));
    session.WaitForSearch();
    // A new search, or quit, ends one under way: every search has its done.
    session.HandleLine("go ponder");
    session.HandleLine("go think");
    session.WaitForSearch();
    int dones = 0;
    for (std::size_t k = begin; k < Count(); ++k) dones += lines[k].starts_with("done");
    // The three are the search ended by ponder-hit, the second ponder cut short by go think, and
    // that last search itself.
    EXPECT_EQ(dones, 3);
    // HandleLine returns false to say that the session is over; this is how its caller knows to
    // stop reading.
    EXPECT_FALSE(session.HandleLine("quit"));
}

// ---------------------------------------------------------------------------
// The program on a pipe.

std::string Run(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr) << command;
    if (pipe == nullptr) return {};
    std::string out;
    char buffer[4096];
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    // The output has been read to its end before the pipe is closed, and pclose then gives the
    // program's exit status: anything but 0 fails the test even if the output looks right.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The session's script in a file, fed to `orvande hub` on its standard input.
std::vector<std::string> HubThroughPipe(const std::string& script) {
    // The process number in the name keeps test programs running at the same time from writing
    // over each other's script.
    const std::string path =
        testing::TempDir() + "hub_script_" + std::to_string(::getpid()) + ".txt";
    // The stream is a temporary, so it is closed, and the script written out, at the end of this
    // statement and before the shell opens the file.
    std::ofstream(path) << script;
    return Lines(Run(std::string(ORVANDE_BINARY) + " hub < " + path));
}

TEST(HubProgram, AnswersAScriptedSessionOnItsStandardInputAndEndsAtItsEnd) {
    const auto out = HubThroughPipe(
        "hub\nset-param name=level value=0\ninit\npos pos=" + Opening +
        " moves=\"31-27 19-23\"\nlevel depth=3\ngo think\nping\npos pos=B\ngo think\n"
        "new-game\n");
    // Ten is the least there can be: five lines for hub, then ready, done, pong, one error and a
    // second done. Lines of information come on top, so only the first six have a fixed place.
    ASSERT_GE(out.size(), 10u);
    EXPECT_TRUE(out[0].starts_with("id name=Orvande"));
    EXPECT_EQ(out[4], "wait");
    EXPECT_EQ(out[5], "ready");
    std::vector<std::string> done, errors;
    for (const std::string& line : out) {
        if (line.starts_with("done")) done.push_back(line);
        if (line.starts_with("error")) errors.push_back(line);
    }
    // This one stops the test, since both entries are indexed below.
    ASSERT_EQ(done.size(), 2u);
    rules::Position p = rules::OpeningPosition();
    p = rules::Play(p, *game::ParseHubMove("31-27", p, nullptr));
    p = rules::Play(p, *game::ParseHubMove("19-23", p, nullptr));
    const auto move =
        game::ParseHubMove(done[0].substr(std::string("done move=").size()), p, nullptr);
    ASSERT_TRUE(move) << done[0];
    EXPECT_TRUE(IsLegal(p, *move));
    // The second search is of the same position: the bad pos changed nothing;
    // each ran to its end, the lines after it waiting for it.
    EXPECT_EQ(done[0], done[1]);
    EXPECT_EQ(errors,
              std::vector<std::string>{"error message=\"a position has 51 characters, not 1\""});
    EXPECT_NE(std::find(out.begin(), out.end(), "pong"), out.end());
}

// The first move `orvande think` prints, as a record of squares.
std::vector<int> ThinkMove(const rules::Position& p, int level, int moveNumber) {
    // The position travels as a FEN, with the side to move turned into the one the notation's
    // writer takes. The single quotes around it in the command keep the shell from reading its
    // characters.
    const std::string fen = savedgames::WriteFen(
        savedgames::FenFromBoard(p.board, false, rules::GenerationSide(p.sideToMove)));
    const auto out = Lines(Run(std::string(ORVANDE_BINARY) + " think '" + fen + "' --level " +
                               std::to_string(level) + " --move-number " +
                               std::to_string(moveNumber) + " 2>/dev/null"));
    for (const std::string& line : out) {
        // Only the first such line is used, the one the session's answer is held against; the five
        // characters of its label are skipped and the rest read as numbers.
        if (!line.starts_with("move ")) continue;
        std::vector<int> squares;
        std::istringstream in(line.substr(5));
        for (int s; in >> s;) squares.push_back(s);
        return squares;
    }
    ADD_FAILURE() << "no move from think";
    return {};
}

TEST_F(HubSessionTest, TheLevelSettingPlaysTheMoveOrvandeThinkPrintsFirst) {
    const std::vector<rules::Position> positions = SuitePositions();
    // Steps of 2 with the level taken modulo 3 run through the levels 0, 2, 1, so all three are
    // compared, each on different positions. These levels give no time or node limit, as two
    // separate runs must agree.
    for (std::size_t k = 0; k < positions.size(); k += 2) {
        const rules::Position& p = positions[k];
        const int level = static_cast<int>(k % 3);
        Send("set-param name=level value=" + std::to_string(level));
        Send("pos pos=" + game::HubPositionText(p));
        const rules::Move move = DoneMove(Send("go think"), p);
        // Away from the opening the protocol's move number is think's own.
        const int moveNumber = p == rules::OpeningPosition() ? 1 : 10;
        std::vector<int> record;
        // The bound is inclusive and goes one past the length: a move of length 0 gives two
        // squares, its start and its landing, as think prints them.
        for (int x = 0; x <= move.length + 1; ++x) record.push_back(move.path[x]);
        EXPECT_EQ(record, ThinkMove(p, level, moveNumber)) << game::HubPositionText(p);
    }
    EXPECT_EQ(game::HubMoveNumber(rules::OpeningPosition(), 0), 1);
    // Nine half-moves from the opening are four full moves and a half, so the fifth is under way:
    // 1 + 9 / 2 = 5, rounded down. From another position the number is 10, here with four
    // half-moves played.
    EXPECT_EQ(game::HubMoveNumber(rules::OpeningPosition(), 9), 5);
    EXPECT_EQ(game::HubMoveNumber(positions[3], 4), 10);
}

}  // namespace
