#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

#include "engine/bench_positions.h"
#include "engine/engine.h"
#include "engine/settings.h"
#include "game/commands_engine.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "rules/board.h"

namespace {

struct CommandRun {
    int status;
    std::string out;
};

CommandRun Orvande(const std::string& arguments) {
    const std::string command = std::string(ORVANDE_BINARY) + " " + arguments + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, ""};
    std::string out;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.append(buffer.data(), n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace

TEST(EngineCommands, EvalPrintsTheScoreAtPlyZero) {
    EXPECT_EQ(Orvande("eval start").out, "148\n");
    // Lone human man on 28.
    EXPECT_EQ(Orvande("eval 000000000000000000000000000100000000000000000000007").out, "165\n");
}

TEST(EngineCommands, ThinkPrintsIterationsRootsAndCandidates) {
    // Human man on 46, computer men on 36 and 37.
    const CommandRun run = Orvande(
        "think 000000000000000000000000000000000002200000000100007 --level 0 --fixed-clock");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "iteration 1 1 6\n"
              "root 36 41 150 0\n"
              "root 37 42 101 0\n"
              "root 37 41 50 0\n"
              "candidates 1\n"
              "move 36 0 41\n");
}

TEST(EngineCommands, ThinkWithoutASearch) {
    EXPECT_EQ(
        Orvande("think 000000000000000000000000000000000002000000000000007 --level 3 --fixed-clock")
            .out,
        "candidates 1\nmove 36 0 41\n");
    EXPECT_EQ(Orvande("think 000000000000000000000000000000000001000000000000007 --level 3").out,
              "candidates 0\n");
}

namespace {

// think's output for the board turned half round: every square s of the root
// and move lines is 51 - s (0, no square, stays).
std::string TurnedSquares(const std::string& out) {
    std::istringstream lines(out);
    std::string line, turned;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        turned += word;
        int squares = word == "root" ? 2 : word == "move" ? 99 : 0;
        for (int value = 0; words >> value; --squares) {
            turned += ' ';
            turned += std::to_string(squares > 0 && value != 0 ? 51 - value : value);
        }
        turned += "\n";
    }
    return turned;
}

}  // namespace

// White to move: the search is White's, on the position as given, and the
// output has its squares.
TEST(EngineCommands, ThinkSearchesForWhiteToMove) {
    // The position of the iterations' test above turned half round: White's
    // men on 14 and 15, Black's on 5.
    const CommandRun run = Orvande("think W:W14,15:B5 --level 0 --fixed-clock");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out,
              "iteration 1 1 6\n"
              "root 15 10 150 0\n"
              "root 14 9 101 0\n"
              "root 14 10 50 0\n"
              "candidates 1\n"
              "move 15 0 10\n");

    // The opening with White to move is the opening, Black to move, turned.
    const CommandRun white = Orvande("think W:W31-50:B1-20 --level 0");
    EXPECT_EQ(white.status, 0);
    EXPECT_NE(white.out.find("iteration"), std::string::npos);
    EXPECT_EQ(white.out, TurnedSquares(Orvande("think start --level 0").out));
}

// Levels 6 to 9 print a line per iteration, its depth, score, positions,
// seconds and expected line; a node budget gives the same again, and the
// moves of --history reach the search as the game before the position.
TEST(EngineCommands, ThinkAtTheLevelsOfTheWallClock) {
    auto untimed = [](const std::string& out) {
        std::istringstream in(out);
        std::string result, line;
        while (std::getline(in, line)) {
            if (const auto at = line.find(" seconds "); at != std::string::npos)
                line.erase(at, line.find(" pv") - at);
            result += line + "\n";
        }
        return result;
    };
    const CommandRun first = Orvande("think start --level 8 --nodes 20000");
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(first.out.starts_with("depth 1 score ")) << first.out;
    EXPECT_NE(first.out.find("\ncandidates 1\nmove "), std::string::npos) << first.out;
    EXPECT_EQ(untimed(Orvande("think start --level 8 --nodes 20000").out), untimed(first.out));

    // White's king far behind, after its king and Black's went round a
    // cycle twice: 50-45 repeats it a third time.
    const std::string cycle = "50-45 1-6 45-50 6-1";
    const CommandRun behind = Orvande(
        "think W:WK50:BK1,2,3,4 --level 7 --nodes 30000 --history \"" + cycle + " " + cycle + "\"");
    EXPECT_TRUE(behind.out.ends_with("move 50 0 45\n")) << behind.out;
    EXPECT_FALSE(
        Orvande("think W:WK50:BK1,2,3,4 --level 7 --nodes 30000").out.ends_with("move 50 0 45\n"));
}

TEST(EngineCommands, BadArgumentsExitWithTwo) {
    for (const char* arguments :
         {"eval", "eval nowhere", "eval 0000000000000000000000000000000000000000000000000008",
          "think start", "think start --level 10", "think start --level x", "think bad --level 1",
          "think start --level 5 --nodes 100", "think start --level 6 --nodes 0",
          "think start --level 6 --history 31-27", "think start --level 6 --history x",
          "think start --level 1 --move-number 300", "think start --level 1 --fast",
          "bench extra"}) {
        const CommandRun run = Orvande(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
    }
}

namespace {

// The computer's move in the position at a new game's settings of the level,
// as bench searches it.
long long PositionsMadeFor(engine::Engine& computer, const engine::BenchPosition& position,
                           int level) {
    rules::Board b;
    if (position.board == std::string("start")) rules::SetOpeningPosition(b);
    else if (!rules::BoardFromText(position.board, b)) return -1;
    engine::Limits limits;
    limits.level = level;
    limits.moveNumber = position.moveNumber;
    return computer.Think({b, rules::Side::Black}, limits).positions;
}

#if defined(__SANITIZE_ADDRESS__) || !defined(__OPTIMIZE__)
constexpr bool FastBuild = false;
#else
constexpr bool FastBuild = true;
#endif

}  // namespace

// The positions made by the fixed suite: any change in what the search
// visits changes them.
TEST(BenchSignature, SampleCases) {
    engine::Engine computer;
    game::PrepareThinkScreen(computer, engine::Pace::Fixed);
    struct Case {
        const char* name;
        int level;
        long long positions;
    };
    for (Case c :
         {Case{"long-king", 5, 45498}, Case{"middle-9", 3, 48596}, Case{"king-ahead", 5, 66260}}) {
        for (const engine::BenchPosition& p : engine::BenchSuite)
            if (p.name == std::string(c.name)) {
                EXPECT_EQ(PositionsMadeFor(computer, p, c.level), c.positions)
                    << c.name << " level " << c.level;
            }
    }
    platform::headless::FreezeClock(false);
}

TEST(BenchSignature, WholeSuite) {
    if (!FastBuild) GTEST_SKIP() << "the whole suite runs in the optimised build";
    engine::Engine computer;
    game::PrepareThinkScreen(computer, engine::Pace::Fixed);
    long long total = 0;
    for (const engine::BenchPosition& p : engine::BenchSuite)
        for (int level = 0; level <= 5; ++level) total += PositionsMadeFor(computer, p, level);
    EXPECT_EQ(total, 16400372);
    platform::headless::FreezeClock(false);
}

// The period pace reads the work done, not the machine: the same position,
// level and move number give the same output every time. (And the fixed pace
// is --fixed-clock under its new name, output for output, over the bench
// suite: the test after.)
TEST(EngineCommands, ThinkPacesAreRepeatable) {
    const std::string middle = "202202022220222200202000001000110011001101110011117";
    for (int level : {0, 3, 5}) {
        const std::string think =
            "think " + middle + " --level " + std::to_string(level) + " --move-number 17";
        const CommandRun first = Orvande(think + " --pace period");
        EXPECT_EQ(first.status, 0);
        EXPECT_NE(first.out.find("candidates"), std::string::npos);
        EXPECT_EQ(Orvande(think + " --pace period").out, first.out) << "level " << level;
        EXPECT_EQ(Orvande(think).out, first.out) << "period is the default";
    }
}

TEST(EngineCommands, ThinkFixedPaceIsTheFixedClock) {
    if (!FastBuild) GTEST_SKIP() << "the whole suite runs in the optimised build";
    for (const engine::BenchPosition& position : engine::BenchSuite) {
        for (int level = 0; level <= 5; ++level) {
            const std::string think = std::string("think ") + position.board + " --level " +
                                      std::to_string(level) + " --move-number " +
                                      std::to_string(position.moveNumber);
            EXPECT_EQ(Orvande(think + " --pace fixed").out, Orvande(think + " --fixed-clock").out)
                << position.name << " level " << level;
        }
    }
}
