// The games file at the end of each game: only ever a regular file of the
// folder, appended to under a lock, left exactly as it was by an append that
// fails, and set aside as parties-N.pdn before it grows past what F7 reads,
// whatever the moment a kill stops that.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/texts.h"
#include "game/saved_games.h"
#include "savedgames/notation.h"
#include "savedgames/pdn_files.h"
#include "savedgames/savedgames.h"
#include "tests/file_size_limit.h"
#include "tests/human_support.h"

namespace {

using namespace savedgames;
namespace fs = std::filesystem;
namespace headless = platform::headless;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Whether the file holds exactly `content`; a failure tells the sizes, not
// the megabyte.
testing::AssertionResult Holds(const fs::path& p, const std::string& content) {
    const std::string held = ReadBytes(p);
    if (held == content) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << p << " holds " << held.size() << " bytes (" << held.substr(0, 60) << "...), not the "
           << content.size() << " expected (" << content.substr(0, 60) << "...)";
}

void Write(const std::string& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
}

std::vector<PdnGame> ReadGames(const std::string& text) {
    std::vector<PdnGame> games;
    std::string error;
    EXPECT_TRUE(ReadPdn(text, games, &error)) << error;
    return games;
}

class GamesFile : public humantest::HumanTest {
  protected:
    void SetUp() override {
        HumanTest::SetUp();
        char name[] = "/tmp/orvande-games-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        old = fs::current_path();
        fs::current_path(dir);
        rules::SetOpeningPosition(match.Board);
        match.History = savedgames::GameHistory{};
        match.BeginHistory(rules::ComputerSide);
    }
    void TearDown() override {
        SetFileStepHook(nullptr);
        fs::current_path(old);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        HumanTest::TearDown();
    }
    std::string Game() { return WritePdnGame(game::CurrentPdnGame(*session, "*")); }
    // The names in the folder, sorted.
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(".")) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir, old;
};

const std::string Games = std::string(GamesFileName);

// A link, a named pipe, a folder: the games file is refused with a message
// and nothing is written through it; a pipe without a reader does not hold
// the game.
TEST_F(GamesFile, OnlyARegularFileOfTheFolderIsWritten) {
    Write("cible.pdn", "cible");
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    int reader = -1;
    const std::vector<Case> cases = {
        {"a link to a file", [] { fs::create_symlink("cible.pdn", Games); }},
        {"a link to nothing", [] { fs::create_symlink("absent.pdn", Games); }},
        {"a pipe with a reader",
         [&] {
             ASSERT_EQ(::mkfifo(Games.c_str(), 0600), 0);
             reader = ::open(Games.c_str(), O_RDONLY | O_NONBLOCK);
             ASSERT_GE(reader, 0);
         }},
        {"a folder", [] { fs::create_directory(Games); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(Games);
        c.make();
        platform::ClearTextLog();
        headless::Reset();
        headless::PushKey(' ');  // dismisses the message
        game::AppendGame(*session, "*");
        EXPECT_EQ(CountText(display::Say(display::TextId::NotRegularFile)), 1);
        EXPECT_EQ(ReadBytes("cible.pdn"), "cible");
        EXPECT_FALSE(fs::exists("absent.pdn"));
        if (reader >= 0) {
            char byte = 0;
            EXPECT_LT(::read(reader, &byte, 1), 1);  // nothing came through the pipe
            ::close(reader);
            reader = -1;
        }
    }

    // A pipe that nobody reads: refused at once. In a child, so that a
    // hang ends with the child and not with the tests.
    fs::remove(Games);
    ASSERT_EQ(::mkfifo(Games.c_str(), 0600), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(20);
        std::string error;
        const bool appended = AppendToGamesFile(Game(), &error);
        ::_exit(!appended && error.find("not a regular file") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// Another copy of the game appends while this one's append fails: the
// other's game stays, the file holds exactly what it held and the other's
// game. The other copy is played by the hook, at the moment this append has
// taken the file's size; it must find the file locked and wait.
TEST_F(GamesFile, AFailedAppendTakesAwayOnlyWhatItWrote) {
    const std::string first = Game();
    Write(Games, first);
    const std::string other = "[Event \"autre\"]\r\n*\r\n\r\n";
    bool lockedOut = false, hooked = false;
    SetFileStepHook([&](std::string_view step) {
        if (step != "append: size taken") return;
        hooked = true;
        const int fd = ::open(Games.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(fd, 0);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            ASSERT_EQ(::write(fd, other.data(), other.size()), static_cast<ssize_t>(other.size()));
        } else {
            lockedOut = errno == EWOULDBLOCK;
        }
        ::close(fd);
    });
    std::string error;
    {
        // Room for the other's short game, not for this one.
        const FileSizeLimit limit(first.size() + other.size() + 5);
        EXPECT_FALSE(AppendToGamesFile(Game(), &error));
    }
    SetFileStepHook(nullptr);
    EXPECT_TRUE(hooked);
    EXPECT_TRUE(lockedOut) << "the file was not locked";
    // The other copy's turn, once the lock is let go.
    if (lockedOut) std::ofstream(Games, std::ios::binary | std::ios::app) << other;
    EXPECT_TRUE(Holds(Games, first + other));
}

// A file size limit, as ulimit -f sets it: the program is not killed at the
// games file, at F8 nor at F12, and leaves neither half a game, nor a saved
// game in place of the older one, nor a cut PNG.
TEST_F(GamesFile, AFileSizeLimitFailsTheWriteAndNothingElse) {
    std::string before;
    while (before.size() < 4000) before += Game();
    // The title, the person starts, 32-28, then F12 or not, and F10 Enter.
    const std::string moves =
        "key Space\ntext t\nkey Enter\ntext 32\nkey Enter\ntext 28\nkey Enter\nwait 500\n";
    // In KiB: the games file is full before the game, a screenshot is
    // larger, a saved game needs more than nothing.
    struct Case {
        const char* what;
        std::string script, options;
        int limit;
    };
    for (const Case& c :
         {Case{"the games file", moves + "key F10\nkey Enter\n", "", 4},
          Case{"a screenshot", moves + "key F12\nwait 500\nkey F10\nkey Enter\n", " --no-history",
               4},
          Case{"a save",
               moves + "key F8\ntext jeu\nkey Enter\nwait 300\nkey Space\nkey F10\nkey Enter\n",
               " --no-history", 0}}) {
        SCOPED_TRACE(c.what);
        Write("jeu.script", c.script);
        Write(Games, before);
        Write("jeu.orv", before);
        const std::string command = "ulimit -f " + std::to_string(c.limit) + " && exec " +
                                    ORVANDE_BINARY + " --headless --script jeu.script" + c.options +
                                    " >out.txt 2>&1";
        const int status = std::system(("bash -c '" + command + "'").c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << status << ": " << ReadBytes("out.txt");
        EXPECT_TRUE(Holds(Games, before));
        EXPECT_TRUE(Holds("jeu.orv", before));
        EXPECT_FALSE(fs::exists("jeu.pdn"));
        EXPECT_FALSE(fs::exists("orvande-001.png"));
    }
}

// A game that has ended is in the games file with its result as soon as the
// result shows, whatever ends the program then: the key that goes on, or
// the window closed. In the editor the person's man on 32 and the
// computer's on 27, the person to start: 32x21 takes the computer's last
// piece.
TEST_F(GamesFile, AnEndedGameIsRecordedWithItsResultHoweverTheProgramEnds) {
    const std::string won =
        "key Space\ntext P\nkey Enter\nwait 300\nclick 286 143\nkey Space\nkey Space\n"
        "key Space\nclick 330 184\nkey Space\nkey F2\nkey Enter\nwait 300\ntext 19\n"
        "key Enter\nwait 500\n";
    for (const char* end : {"close\n", "key Space\nwait 300\nclose\n"}) {
        SCOPED_TRACE(end);
        fs::remove(Games);
        fs::remove("orvande.ini");  // each run from the seed's choices
        Write("fin.script", won + end);
        const std::string command =
            std::string(ORVANDE_BINARY) + " --headless --script fin.script >out.txt 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadBytes("out.txt");
        const std::vector<PdnGame> games = ReadGames(ReadBytes(Games));
        ASSERT_EQ(games.size(), 1u);
        EXPECT_EQ(games[0].result, "2-0");
        ASSERT_NE(games[0].Tag("Result"), nullptr);
        EXPECT_EQ(*games[0].Tag("Result"), "2-0");
        EXPECT_EQ(games[0].moves.size(), 1u);
    }
}

// Before an append would make the file one that F7 refuses (past 1 MiB, past
// 2000 games, or a file it already refuses), the file is kept whole under
// the next number and the game begins a new one.
TEST_F(GamesFile, AFullFileIsKeptUnderTheNextNumberAndANewOneBegun) {
    std::string full;
    for (int i = 0; i < MaxPdnGames; ++i) full += "[Event \"g\"]\r\n1. 32-28 *\r\n\r\n";
    const std::string large =
        "[Event \"long\"]\r\n1. 32-28 {" + std::string(MaxPdnSize - 100, 'a') + "} *\r\n";
    const std::string cut = "[Event \"coupée\"]\r\n1. 32-";
    const std::string small = "[Event \"g\"]\r\n1. 32-28 *\r\n\r\n";
    struct Case {
        const char* what;
        const std::string& content;
        bool setAside;
    };
    for (const Case& c : {Case{"2000 games", full, true}, Case{"near 1 MiB", large, true},
                          Case{"a cut game", cut, true}, Case{"room left", small, false}}) {
        SCOPED_TRACE(c.what);
        for (const std::string& name : Names()) fs::remove(name);
        Write("parties-2.pdn", "plus ancien");
        Write("parties-x.pdn", "pas un numéro");
        Write(Games, c.content);
        const std::string game = Game();
        std::string error;
        ASSERT_TRUE(AppendToGamesFile(game, &error)) << error;
        EXPECT_EQ(ReadBytes("parties-2.pdn"), "plus ancien");
        if (c.setAside) {
            EXPECT_TRUE(Holds("parties-3.pdn", c.content));
            EXPECT_TRUE(Holds(Games, game));
            EXPECT_EQ(Names(), (std::vector<std::string>{"parties-2.pdn", "parties-3.pdn",
                                                         "parties-x.pdn", Games}));
        } else {
            EXPECT_TRUE(Holds(Games, c.content + game));
            EXPECT_FALSE(fs::exists("parties-3.pdn"));
        }
        EXPECT_FALSE(ReadGames(ReadBytes(Games)).empty());
    }
    // Without a numbered file yet, the first is 1.
    for (const std::string& name : Names()) fs::remove(name);
    Write(Games, full);
    ASSERT_TRUE(AppendToGamesFile(Game()));
    EXPECT_TRUE(Holds("parties-1.pdn", full));
}

// A kill at any step of setting the file aside loses none of its games and
// doubles none: the next append finds them once, in a file of their own,
// and the games file readable.
TEST_F(GamesFile, AKillWhileTheFileIsSetAsideLosesNoGame) {
    std::string full;
    for (int i = 0; i < MaxPdnGames; ++i) full += "[Event \"g\"]\r\n1. 32-28 *\r\n\r\n";
    const std::string next = Game();
    bool finished = false;
    for (int stop = 1; !finished && stop < 50; ++stop) {
        SCOPED_TRACE("killed before step " + std::to_string(stop));
        for (const std::string& name : Names()) fs::remove(name);
        Write(Games, full);
        const pid_t child = ::fork();
        if (child == 0) {
            int steps = 0;
            SetFileStepHook([&](std::string_view) {
                if (++steps == stop) ::raise(SIGKILL);
            });
            AppendToGamesFile(next);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        finished = WIFEXITED(status);
        // The next game's end.
        std::string error;
        ASSERT_TRUE(AppendToGamesFile(next, &error)) << error;
        int copies = 0;
        for (const std::string& name : Names()) {
            EXPECT_EQ(name.rfind(".orvande-", 0), std::string::npos) << name << " left";
            if (ReadBytes(name) == full) ++copies;
        }
        EXPECT_EQ(copies, 1);
        EXPECT_TRUE(Holds(Games, next) || Holds(Games, next + next));
    }
    EXPECT_TRUE(finished);
}

}  // namespace
