// orvande review: the engine's verdict on each half-move of a PDN game, the
// game written back with them, and the command line around it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "game/commands_engine.h"
#include "game/commands_review.h"
#include "game/review.h"
#include "savedgames/notation.h"
#include "savedgames/pdn_files.h"
#include "tests/orvande_command.h"
#include "tests/published_games.h"

namespace {

// Black's second move leaves 22 and 23 in a line that White's man on 29
// takes both of at once: two men lost for nothing.
const char* const Blunder =
    "[Event \"Piege\"]\n[Result \"*\"]\n\n"
    "1. 33-29 19-23 2. 31-26 18-22 3. 29x27 *\n";

std::vector<savedgames::PdnGame> Read(const std::string& text) {
    std::vector<savedgames::PdnGame> games;
    std::string why;
    EXPECT_TRUE(savedgames::ReadPdn(text, games, &why)) << why;
    return games;
}

savedgames::CheckedGame Checked(const savedgames::PdnGame& game) {
    savedgames::CheckedGame checked;
    std::string why;
    EXPECT_TRUE(savedgames::CheckPdnGame(game, checked, &why)) << why;
    return checked;
}

// The move strengths written, by side: [White, Black][?, ??]. A move
// number says whose move follows ("12." White's, "12..." Black's); the
// moves alternate from there.
struct Marks {
    int counts[2][2] = {};
};
Marks MarksIn(const std::string& pdn) {
    Marks marks;
    const std::string moves =
        std::regex_replace(pdn.substr(pdn.find("\r\n\r\n")), std::regex(R"(\{[^}]*\})"), " ");
    std::istringstream words(moves);
    std::string word;
    bool white = true;
    while (words >> word) {
        if (word.back() == '.') {
            white = !word.ends_with("...");
            continue;
        }
        if (word == "*" || word == "2-0" || word == "0-2" || word == "1-1" || word == "0-1" ||
            word == "1-0")
            continue;  // the result
        const std::size_t strength = word.find('?');
        if (strength != std::string::npos)
            ++marks.counts[white ? 0 : 1][word.size() - strength - 1];
        white = !white;
    }
    return marks;
}

TEST(ReviewCommand, TheBlunderIsMarkedAtEveryLevelAndNothingElse) {
    const savedgames::PdnGame game = Read(Blunder).front();
    const game::GameReview review(Checked(game).history);
    engine::Engine engine;
    game::PrepareThinkScreen(engine, engine::Pace::Period);
    for (int level : {0, 2, 5}) {
        std::vector<int> told;
        const auto verdicts = game::JudgeMoves(engine, review, level, [&](int k, int n) {
            EXPECT_EQ(n, 5);
            told.push_back(k);
        });
        EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 4, 5})) << level;
        ASSERT_EQ(verdicts.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(verdicts[static_cast<std::size_t>(i)].strength, i == 3 ? "??" : "")
                << level << " " << i;
        // Two men down, as Black sees it, where 14-19 kept the balance.
        EXPECT_LE(verdicts[3].played, verdicts[3].best - game::BlunderLoss) << level;
        // The capture that cashes it is White's best: scored as the best.
        EXPECT_EQ(verdicts[4].played, verdicts[4].best);
        EXPECT_TRUE(verdicts[4].bestMove.SameMove(review.MoveOf(4)));

        const savedgames::PdnNotes notes = game::VerdictNotes(review, verdicts);
        EXPECT_EQ(notes.closing, "White 0 ?, 0 ??; Black 0 ?, 1 ??");
        const std::string text = savedgames::WritePdnGame(game, notes);
        EXPECT_NE(text.find("18-22?? { -2.0; best "), std::string::npos) << text;
        // Read back: the same moves, to the same position.
        const auto back = Read(text);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].moves, game.moves);
        EXPECT_EQ(Checked(back[0]).board, Checked(game).board);
    }
}

// The engine's own choice is never marked, however the search of the
// position after it scores: a deeper look may see the same move otherwise.
TEST(ReviewCommand, TheEnginesOwnChoiceScoresAsTheBest) {
    engine::Engine engine;
    game::PrepareThinkScreen(engine, engine::Pace::Period);
    for (const char* text : {JansenValneris, BaljakinBoomstra}) {
        const game::GameReview review(Checked(Read(text).front()).history);
        const auto verdicts = game::JudgeMoves(engine, review, 2);
        int chosen = 0;
        for (int i = 0; i < review.HalfMoves(); ++i) {
            const game::MoveVerdict& v = verdicts[static_cast<std::size_t>(i)];
            if (!v.bestMove.SameMove(review.MoveOf(i))) continue;
            ++chosen;
            EXPECT_EQ(v.played, v.best) << review.NumberedMoveText(i);
            EXPECT_EQ(v.strength, "") << review.NumberedMoveText(i);
        }
        EXPECT_GT(chosen, review.HalfMoves() / 4);
    }
}

CommandRun RunReview(const std::string& arguments) { return RunOrvande("review " + arguments); }

std::string Written(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// A short published game through the program: every half-move commented,
// the blunder that lost it marked, the marks counted at the end, the file's
// tags kept; the output reads back and plays to the game's last position.
TEST(ReviewCommand, APublishedGameComesBackAnnotated) {
    const std::string path = Written("review_published.pdn", BaljakinBoomstra);
    const CommandRun run = RunReview(path + " --level 2");
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");  // no progress line: stderr is not a terminal
    const auto original = Read(BaljakinBoomstra).front();
    const auto back = Read(run.out);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].moves, original.moves);
    EXPECT_EQ(back[0].result, "0-1");
    EXPECT_EQ(*back[0].Tag("White"), "Baljakin,A.");
    EXPECT_EQ(*back[0].Tag("Date"), "2009.04.08");
    EXPECT_EQ(Checked(back[0]).board, Checked(original).board);

    EXPECT_NE(run.out.find("22. 34-29?"), std::string::npos) << run.out;
    const std::ptrdiff_t comments = std::count(run.out.begin(), run.out.end(), '{');
    EXPECT_EQ(comments, 52 + 1);
    const Marks marks = MarksIn(run.out);
    const std::string closing = "{ White " + std::to_string(marks.counts[0][0]) + " ?, " +
                                std::to_string(marks.counts[0][1]) + " ??; Black " +
                                std::to_string(marks.counts[1][0]) + " ?, " +
                                std::to_string(marks.counts[1][1]) + " ?? } 0-1";
    EXPECT_NE(run.out.find(closing), std::string::npos) << closing << "\n" << run.out;
    EXPECT_GE(marks.counts[0][0] + marks.counts[0][1], 1);

    // --out writes the same text; --game chooses among the file's games.
    const std::string out = ::testing::TempDir() + "review_out.pdn";
    std::remove(out.c_str());
    const std::string two =
        Written("review_two.pdn", std::string(Blunder) + "\n" + BaljakinBoomstra);
    const CommandRun saved = RunReview(two + " --game 2 --level 2 --pace period --out " + out);
    EXPECT_EQ(saved.code, 0) << saved.err;
    EXPECT_EQ(saved.out, "");
    std::ifstream file(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(file), {}), run.out);
    EXPECT_EQ(RunReview(two + " --level 2").out.find("[Event \"Piege\"]"), 0u);
    std::remove(out.c_str());
}

TEST(ReviewCommand, RefusesWhatItCannotReviewInOneLine) {
    const std::string good = Written("review_good.pdn", Blunder);
    const std::string illegal = Written("review_illegal.pdn", "1. 32-29 *\n");
    const std::string notPdn = Written("review_text.pdn", "hello\n");
    struct Case {
        std::string arguments;
        const char* why;
    };
    const std::vector<Case> cases = {
        {"", "usage: orvande review FILE.pdn"},
        {good + " " + good, "usage: orvande review FILE.pdn"},
        {good + " --depth 3", "unknown option --depth"},
        {::testing::TempDir() + "review_missing.pdn", "cannot read"},
        {notPdn, "line 1"},
        {illegal, "game 1: move 1 (32-29)"},
        {good + " --game 0", "--game must be 1 to 1, not '0'"},
        {good + " --game 2", "--game must be 1 to 1, not '2'"},
        {good + " --level 6", "level must be 0 to 5, not '6'"},
        {good + " --pace slow", "pace must be period, real or fixed, not 'slow'"},
        {good + " --out ''", "--out needs a file name"},
        {good + " --level 1 --level 2", "--level given twice"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunReview(c.arguments);
        EXPECT_EQ(run.code, 2) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_TRUE(run.err.starts_with("orvande: review: ")) << run.err;
        EXPECT_NE(run.err.find(c.why), std::string::npos) << c.arguments << " -> " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
    // A file that cannot be written is a failure, not a refusal.
    const CommandRun unwritten = RunReview(good + " --out /nonexistent-folder/x.pdn");
    EXPECT_EQ(unwritten.code, 1);
    EXPECT_TRUE(unwritten.err.starts_with("orvande: review: cannot write ")) << unwritten.err;
}

// On a terminal, the half-move being judged, written over itself, and the
// line cleared at the end.
TEST(ReviewCommand, ATerminalSeesTheProgress) {
    const std::string good = Written("review_progress.pdn", Blunder);
    int master = -1, slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(slave, STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::close(master);
        ::execl(ORVANDE_BINARY, ORVANDE_BINARY, "review", good.c_str(), nullptr);
        ::_exit(127);
    }
    ::close(slave);
    std::string seen;
    char buffer[256];
    for (;;) {
        const ssize_t n = ::read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(master);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(seen, "\rmove 1 of 5\rmove 2 of 5\rmove 3 of 5\rmove 4 of 5\rmove 5 of 5\r\033[K");
}

}  // namespace
