// The game's folder: which one a run takes, how an installed copy knows
// itself, and creating and entering the folder without leaving anything
// behind when that fails.
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "game/folder.h"
#include "tests/file_size_limit.h"

namespace fs = std::filesystem;

namespace {

class GameFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/orvande-folder-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        root = name;
        ASSERT_NE(getcwd(start, sizeof start), nullptr);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(start), 0);
        fs::remove_all(root);
    }

    static void Write(const fs::path& file, const std::string& text = "x") {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    // Every path under the scratch folder, relative to it.
    std::set<std::string> Tree() const {
        std::set<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(root))
            names.insert(fs::relative(e.path(), root).string());
        return names;
    }
    std::string Current() const {
        char here[PATH_MAX];
        return getcwd(here, sizeof here) ? here : "";
    }

    fs::path root;
    char start[PATH_MAX] = {};
};

// ------------------------------------------------------------ the choice

TEST(ChooseFolder, OptionThenVariableThenTheDataFolderOfAnInstalledCopy) {
    const std::string shipped = "/usr/share/orvande/exercises";
    struct Case {
        const char* what;
        game::FolderSources sources;
        std::string folder;
    } cases[] = {
        {"the option first", {"opt", "var", "/data", "/home/a", shipped, true}, "opt"},
        {"then the variable", {"", "var", "/data", "/home/a", shipped, true}, "var"},
        {"both count in a build tree too", {"", "var", "/data", "/home/a", "", false}, "var"},
        {"installed: the data folder",
         {"", "", "/data", "/home/a", shipped, true},
         "/data/orvande"},
        {"installed, no data folder: the home's",
         {"", "", "", "/home/a", shipped, true},
         "/home/a/.local/share/orvande"},
        {"a relative data folder is ignored",
         {"", "", "data", "/home/a", shipped, true},
         "/home/a/.local/share/orvande"},
        {"a build tree keeps to the current folder",
         {"", "", "/data", "/home/a", "/src/build/exercises", false},
         ""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(game::ChooseFolder(c.sources, &error), c.folder) << c.what;
        EXPECT_EQ(error, "") << c.what;
    }
}

TEST(ChooseFolder, AnInstalledCopyWithNoHomeSaysSo) {
    std::string error;
    EXPECT_EQ(game::ChooseFolder({"", "", "", "", "/usr/share/orvande/exercises", true}, &error),
              "");
    EXPECT_NE(error.find("ORVANDE_FOLDER"), std::string::npos) << error;
}

// Sets an environment variable for the life of the object.
class Setting {
  public:
    Setting(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~Setting() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(ReadFolderSources, TakesTheEnvironment) {
    const Setting folder("ORVANDE_FOLDER", "/somewhere"), data("XDG_DATA_HOME", "/data"),
        home("HOME", "/home/b");
    const game::FolderSources s = game::ReadFolderSources("given");
    EXPECT_EQ(s.option, "given");
    EXPECT_EQ(s.variable, "/somewhere");
    EXPECT_EQ(s.dataHome, "/data");
    EXPECT_EQ(s.home, "/home/b");
    // The test program stands in its build tree, not in an installed one,
    // beside the build's copy of the exercises.
    EXPECT_FALSE(s.installed);
    EXPECT_TRUE(fs::exists(fs::path(s.shippedExercises) / "exerc1.dat")) << s.shippedExercises;
}

TEST_F(GameFolder, AnInstalledTreeIsKnownWhereverItWasPut) {
    Write(root / "usr/bin/orvande");
    Write(root / "usr/share/orvande/exercises/exerc1.dat");
    EXPECT_EQ(game::InstalledExercisesOf((root / "usr/bin/orvande").string()),
              (root / "usr/share/orvande/exercises").string());
    EXPECT_EQ(game::BuildTreeExercisesOf((root / "usr/bin/orvande").string()), "");
    // A build folder has not that layout; the build's copy is beside the program.
    Write(root / "src/build/orvande");
    Write(root / "src/build/exercises/exerc1.dat");
    Write(root / "src/exercises/exerc1.dat");
    EXPECT_EQ(game::InstalledExercisesOf((root / "src/build/orvande").string()), "");
    EXPECT_EQ(game::BuildTreeExercisesOf((root / "src/build/orvande").string()),
              (root / "src/build/exercises").string());
    EXPECT_EQ(game::InstalledExercisesOf(""), "");
    EXPECT_EQ(game::BuildTreeExercisesOf(""), "");
}

// ------------------------------------------------------------ entering it

TEST_F(GameFolder, ANewFolderIsMadeWithTheExercisesAndEntered) {
    Write(root / "shipped/exerc1.dat", "one");
    Write(root / "shipped/exerc2.dat", "two");
    const fs::path folder = root / "data/deeper/orvande";
    std::string error;
    ASSERT_TRUE(game::EnterFolder(folder.string(), (root / "shipped").string(), &error)) << error;
    EXPECT_EQ(Current(), folder.string());
    std::ifstream copied("exerc2.dat");
    std::string text;
    copied >> text;
    EXPECT_EQ(text, "two");
    EXPECT_TRUE(fs::exists(folder / "exerc1.dat"));
}

TEST_F(GameFolder, AnExistingFolderIsEnteredAsItIs) {
    Write(root / "shipped/exerc1.dat");
    Write(root / "games/mine.orv");
    std::string error;
    // The exercises the person removed stay removed.
    ASSERT_TRUE(game::EnterFolder((root / "games").string(), (root / "shipped").string(), &error))
        << error;
    EXPECT_EQ(Current(), (root / "games").string());
    EXPECT_FALSE(fs::exists(root / "games/exerc1.dat"));
    EXPECT_TRUE(fs::exists(root / "games/mine.orv"));
}

TEST_F(GameFolder, NoFolderKeepsTheCurrentOne) {
    std::string error;
    EXPECT_TRUE(game::EnterFolder("", "/nowhere", &error));
    EXPECT_EQ(Current(), start);
}

TEST_F(GameFolder, AFolderThatCannotBeMadeLeavesNothingBehind) {
    Write(root / "shipped/exerc1.dat");
    Write(root / "blocker", "a file");
    const std::set<std::string> before = Tree();
    struct Case {
        const char* what;
        std::string folder;
        const char* says;
    } cases[] = {
        {"a file in its place", (root / "blocker").string(), "is not a folder"},
        {"a file on its path", (root / "blocker/games").string(), "cannot create the folder"},
        // The first part is made before the third fails: it goes again.
        {"a part made, then a failure", (root / "new/../blocker/games").string(),
         "cannot create the folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(game::EnterFolder(c.folder, (root / "shipped").string(), &error)) << c.what;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.folder), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line";
        EXPECT_EQ(Tree(), before) << c.what;
        EXPECT_EQ(Current(), start) << c.what;
    }
}

// A full disk part-way through the copy of the exercises (a file size limit
// fails the second exercise's write): one line, and nothing of the folder
// is left, not even the first exercise or half of the second.
TEST_F(GameFolder, AFullDiskWhileTheExercisesAreCopiedLeavesNothingBehind) {
    Write(root / "shipped/exerc1.dat", std::string(100, 'a'));
    Write(root / "shipped/exerc2.dat", std::string(5000, 'b'));
    const std::set<std::string> before = Tree();
    const fs::path folder = root / "data/orvande";
    std::string error;
    bool entered = true;
    {
        const FileSizeLimit limit(1000);
        entered = game::EnterFolder(folder.string(), (root / "shipped").string(), &error);
    }
    EXPECT_FALSE(entered);
    EXPECT_NE(error.find("cannot copy the exercises into " + folder.string()), std::string::npos)
        << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(Current(), start);
}

// The copy in its build tree, given a folder to make, copies the exercises
// into it as an installed copy does.
TEST_F(GameFolder, ABuildTreeCopyGivenAFolderGetsTheExercisesToo) {
    const fs::path folder = root / "games";
    // An empty script: the game starts and ends at once.
    Write(root / "empty.script", "");
    const std::string command = std::string(ORVANDE_BINARY) + " --folder " + folder.string() +
                                " --headless --script " + (root / "empty.script").string() +
                                " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const auto& e : fs::directory_iterator(fs::path(ORVANDE_SOURCE_DIR) / "exercises")) {
        SCOPED_TRACE(e.path().filename().string());
        ASSERT_TRUE(fs::exists(folder / e.path().filename()));
        EXPECT_EQ(fs::file_size(folder / e.path().filename()), fs::file_size(e.path()));
    }
}

TEST_F(GameFolder, EnterGameFolderKeepsAFileNamedFromTheStartFolder) {
    ASSERT_EQ(chdir(root.c_str()), 0);
    std::string screenshot = "shots/end.png";
    ASSERT_TRUE(game::EnterGameFolder((root / "games").string(), &screenshot));
    EXPECT_EQ(Current(), (root / "games").string());
    EXPECT_EQ(screenshot, (root / "shots/end.png").string());
}

}  // namespace
