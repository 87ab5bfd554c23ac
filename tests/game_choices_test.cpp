// The choices a new game's set-up starts from: those of the last game, in
// the run and across runs through orvande.ini, read leniently.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "game/choices.h"
#include "game/main_loop.h"
#include "platform/headless.h"
#include "savedgames/savedgames.h"
#include "tests/human_support.h"

namespace {

using game::SetupChoices;
namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

// What the file says is taken, key by key, whatever else it holds; what
// it does not say, or says in a way that means nothing, keeps its default.
TEST(Choices, TheFileIsReadLeniently) {
    const SetupChoices defaults;
    SetupChoices all;
    all.level = 4;
    all.computerStarts = false;
    all.gameMode = false;
    all.numbersInverted = false;
    all.computerAtBottom = true;
    EXPECT_EQ(game::ParseChoices(game::ChoicesText(all)), all);
    EXPECT_EQ(game::ParseChoices(game::ChoicesText(defaults)), defaults);
    SetupChoices level5;
    level5.level = 5;
    SetupChoices level8;
    level8.level = 8;
    SetupChoices personStarts;
    personStarts.computerStarts = false;
    const struct Case {
        const char* what;
        std::string text;
        SetupChoices expected;
    } cases[] = {
        {"empty", "", defaults},
        {"garbage", std::string("\x00\xff\x01 level 3 =\n=\n==5\n", 16), defaults},
        {"a section, comments, blanks, capitals, CR LF",
         "[orvande]\r\n# a comment\r\n; another\r\n  LEVEL =  5 \r\n", level5},
        {"a level out of range or not a digit", "level = 10\nlevel = -1\nlevel = deux\n", defaults},
        {"a level of the clock's search", "level = 8\n", level8},
        {"a value that means nothing", "starts = both\nmode = chess\nnumbers = 12\n", defaults},
        {"an unknown key, a line without =", "colour = red\nstarts person\nstarts=Person\n",
         personStarts},
        {"the last of two", "level = 1\nlevel = 5\n", level5},
    };
    for (const Case& c : cases) EXPECT_EQ(game::ParseChoices(c.text), c.expected) << c.what;
}

class ChoicesInPlay : public humantest::HumanTest {};

// In a run, the next game's setup screen starts from the level, the side to
// start and the mode the last game came to.
TEST_F(ChoicesInPlay, TheNextGameStartsFromTheLastOnesChoices) {
    namespace keys = humantest::keys;
    platform::headless::PushKey(' ');  // the title
    platform::headless::PushText("4t");
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey(keys::Escape);  // the next game
    platform::ClearTextLog();
    EXPECT_THROW(game::RunGame(*session), platform::ScriptEnded);
    const auto setup = LogFromLast("NIVEAU :");
    const auto shown = [&setup](std::string_view text) {
        return std::any_of(setup.begin(), setup.end(),
                           [text](const auto& e) { return e.text == text; });
    };
    EXPECT_TRUE(shown("4")) << "the level";
    EXPECT_TRUE(shown("VOUS (jaune) COMMENCEZ"));
    EXPECT_EQ(match.Settings.ComputerStarts, 0);
    EXPECT_EQ(match.Settings.NumbersInverted, 0);
    EXPECT_EQ(session->engine.Settings().SearchDepth, engine::LevelTable[4].startDepth);
    EXPECT_EQ(session->engine.Settings().LevelTimeBudget, engine::LevelTable[4].timeBudget);
}

// A level of the clock's search (6 to 9) is the one the game shows beside
// the players, the one kept for the next game, and one the file keeps.
TEST_F(ChoicesInPlay, ALevelOfTheClocksSearchIsShownAndKept) {
    namespace keys = humantest::keys;
    platform::headless::PushKey(' ');  // the title
    platform::headless::PushText("7t");
    platform::headless::PushKey(keys::Enter);
    platform::headless::PushExtendedKey(keys::F10);
    platform::headless::PushKey(keys::Escape);  // the next game
    platform::ClearTextLog();
    EXPECT_THROW(game::RunGame(*session), platform::ScriptEnded);
    const auto& log = platform::TextLog();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const auto& e) {
        return e.text == "NIVEAU 7";
    })) << "the level in play";
    const auto setup = LogFromLast("NIVEAU :");
    EXPECT_TRUE(std::any_of(setup.begin(), setup.end(), [](const auto& e) {
        return e.text == "7";
    })) << "the next game's level";
    EXPECT_EQ(engine::LevelOf(session->engine.Settings()), 7);
    EXPECT_EQ(game::ParseChoices(game::ChoicesText(game::ChoicesOf(*session))).level, 7);
}

// Across runs: the first run's choices are in orvande.ini, written whole
// beside the games; the second run starts from them. No file, the seed's.
TEST(ChoicesAcrossRuns, ASecondRunStartsFromTheFirstRunsChoices) {
    char name[] = "/tmp/orvande-choices-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    const fs::path folder = name, old = fs::current_path();
    fs::current_path(folder);
    const auto run = [](const std::string& script) {
        std::ofstream("run.script", std::ios::binary) << script;
        const std::string command = std::string(ORVANDE_BINARY) +
                                    " --headless --no-history --script run.script >out.txt 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadBytes("out.txt");
    };
    // The second run saves its game at once: the file says its level (the
    // first number, the level's depth) and who starts (the fifth flag).
    const std::string save =
        "key Space\nkey Enter\nwait 300\nkey F8\ntext jeu\nkey Enter\nwait 300\n"
        "key F10\nkey Enter\n";
    const auto savedLevelAndStarter = [] {
        std::istringstream lines(ReadBytes("jeu.orv"));
        std::string line, depth, flags;
        for (int i = 0; i < 9 && std::getline(lines, line); ++i) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (i == 1) depth = line;
            if (i == 8) flags = line;
        }
        return depth + " " + flags.substr(4, 1);
    };
    run(save);
    EXPECT_FALSE(fs::exists("orvande.ini")) << "the seed's choices wrote a file";
    EXPECT_EQ(savedLevelAndStarter(), "3 1");  // level 2, the computer to start

    fs::remove("jeu.orv");
    fs::remove("jeu.pdn");
    run("key Space\ntext 4t\nkey Enter\nwait 300\nkey F10\nkey Enter\n");
    const SetupChoices kept = game::ReadChoices("orvande.ini");
    EXPECT_EQ(kept.level, 4);
    EXPECT_FALSE(kept.computerStarts);
    run(save);
    EXPECT_EQ(savedLevelAndStarter(), "5 0");
    // Nothing of the atomic write is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(".")) ++entries;
    EXPECT_EQ(entries, 5);  // the script, its output, the choices and the saved game's two files
    fs::current_path(old);
    fs::remove_all(folder);
}
