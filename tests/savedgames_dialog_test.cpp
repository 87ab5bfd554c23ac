// The dialogs on the headless screen: the name box of F8, the "Choisissez"
// list, loading through it, and the exercise statement.
#include <sys/resource.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/layout.h"
#include "game/main_loop.h"
#include "display/display.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "rules/stack.h"
#include "savedgames/pdn_files.h"
#include "savedgames_snapshot.h"

using namespace savedgames;
namespace fs = std::filesystem;
namespace keys = platform::keys;
namespace headless = platform::headless;

namespace {

const std::string Opening =
    std::string(20, '2') + std::string(10, '0') + std::string(20, '1') + "7";

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string GameText(const std::string& board, const std::string& marker = "*",
                     const std::vector<std::string>& tail = {}) {
    std::string out =
        board + "\r\n3\r\n18\r\n12\r\n3\r\n0\r\n6\r\n0\r\n00011110101\r\n" + marker + "\r\n";
    for (const auto& l : tail) out += l + "\r\n";
    return out;
}

std::string BoardWith(int square, char piece) {
    std::string b = Opening;
    b[square - 1] = piece;
    return b;
}

class Dialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseBackend(platform::Backend::Headless);
        headless::Reset();
        headless::SetClock(12, 0, 0);
        headless::FreezeClock(true);
        ASSERT_TRUE(platform::SelectAdapter("vga"));
        ASSERT_TRUE(game::StartGraphics());
        W = display::Layout.CellWidth;
        H = display::Layout.CellHeight;
        // Something to restore: stripes of every colour over the screen.
        for (int y = 0; y <= display::Layout.ScreenMaxY; ++y)
            for (int x = 0; x <= display::Layout.ScreenMaxX; ++x)
                platform::PutPixel(x, y, (x / 7 + y / 5) % 16);
        platform::SetFillPattern(display::SolidPattern, 0);
        platform::ClearTextLog();
        SetDistinctiveGame();
        game::Game.KeyCode = keys::F7;  // the callers come from a function key

        char name[] = "/tmp/orvande-dialogs-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        dir = name;
        old = fs::current_path();
        fs::create_directory(dir / "play");
        fs::current_path(dir / "play");
    }
    void TearDown() override {
        fs::current_path(old);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        headless::FreezeClock(false);
        headless::Reset();
    }

    static std::vector<std::uint8_t> Pixels() { return platform::Screen().pixels; }
    static std::vector<std::string> TextsAt(int x, int y) {
        std::vector<std::string> found;
        for (const auto& e : platform::TextLog())
            if (e.x == x && e.y == y) found.push_back(e.text);
        return found;
    }
    static bool Shown(std::string_view text) {
        return std::any_of(platform::TextLog().begin(), platform::TextLog().end(),
                           [&](const auto& e) { return e.text == text; });
    }
    // Every file below the test's folder, the playing folder's parent included.
    std::vector<std::string> AllFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (!e.is_directory()) names.push_back(fs::relative(e.path(), dir).string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void TypeName(std::string_view name) {
        headless::PushText(name);
        headless::PushKey(keys::Enter);
    }
    void Write(const std::string& name, const std::string& content) {
        std::ofstream(name, std::ios::binary) << content;
    }
    // The five lines of the list box, in the order drawn last.
    std::vector<std::string> Page() const {
        std::vector<std::string> page;
        for (int line = 1; line <= ListLines; ++line) {
            const auto texts = TextsAt(12 * W, (3 * H) / 2 + line * 10);
            std::string text = texts.empty() ? "?" : texts.back();
            // Enter writes the selection again, followed by blanks.
            while (text.ends_with(' ')) text.pop_back();
            page.push_back(text);
        }
        return page;
    }

    int W = 0, H = 0;
    fs::path dir, old;
};

}  // namespace

TEST_F(Dialogs, SaveWritesTheGameAndPutsTheScreenBack) {
    const auto before = Pixels();
    const GameSnapshot state = GameSnapshot::Take();
    TypeName("Partie1");
    SaveGame();
    EXPECT_EQ(TextsAt(4 * W, 5 * H + 2), std::vector<std::string>{" Nom du fichier ?"});
    // As typed, the game in the standard notation beside it.
    EXPECT_EQ(AllFiles(), (std::vector<std::string>{"play/Partie1.orv", "play/Partie1.pdn"}));
    EXPECT_EQ(ReadBytes("Partie1.orv"), GameFileText());
    EXPECT_EQ(ReadBytes("Partie1.pdn"), WritePdnGame(CurrentGame("*")));
    EXPECT_EQ(Pixels(), before);  // the echo was inside the box too
    EXPECT_EQ(platform::GetColor(), 15);
    EXPECT_EQ(GameSnapshot::Take(), state);
}

TEST_F(Dialogs, SaveKeepsEightCharactersAndAnEmptyNameSavesNothing) {
    TypeName("abcdefghi");
    SaveGame();
    const std::vector<std::string> saved{"play/abcdefgh.orv", "play/abcdefgh.pdn"};
    EXPECT_EQ(AllFiles(), saved);

    const auto before = Pixels();
    TypeName("");
    SaveGame();
    EXPECT_EQ(AllFiles(), saved);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(Dialogs, NamesThatAreNotPlainAreRefusedAndNothingIsWritten) {
    for (const char* name : {"../x", "a/b", "a b", "/tmp/x", "..", "x.y", "é", "a*"}) {
        SCOPED_TRACE(name);
        platform::ClearTextLog();
        const auto before = Pixels();
        const GameSnapshot state = GameSnapshot::Take();
        TypeName(name);
        headless::PushKey(' ');  // dismisses the message
        SaveGame();
        EXPECT_TRUE(Shown(NameRefusedMessage));
        EXPECT_TRUE(AllFiles().empty());
        EXPECT_EQ(Pixels(), before);
        EXPECT_EQ(GameSnapshot::Take(), state);
    }
}

TEST_F(Dialogs, AFailedSaveShowsAMessageAndTheGameGoesOn) {
    Write("jeu.orv", "ancienne partie");
    const GameSnapshot state = GameSnapshot::Take();
    const std::string text = GameFileText();
    const auto before = Pixels();

    // A full disk: the write fails part-way.
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    auto* handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    TypeName("jeu");
    headless::PushKey(' ');
    SaveGame();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, handler);
    EXPECT_TRUE(Shown(SaveFailedMessage));
    EXPECT_EQ(ReadBytes("jeu.orv"), "ancienne partie");
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"play/jeu.orv"});
    EXPECT_EQ(GameSnapshot::Take(), state);
    EXPECT_EQ(GameFileText(), text);
    EXPECT_EQ(Pixels(), before);

    // The folder is gone: nothing can be created.
    platform::ClearTextLog();
    fs::remove_all(dir / "play");
    TypeName("autre");
    headless::PushKey(' ');
    SaveGame();
    EXPECT_TRUE(Shown(SaveFailedMessage));
    EXPECT_TRUE(AllFiles().empty());
    EXPECT_EQ(GameSnapshot::Take(), state);
}

// A file size limit with the signal's default action: the save fails as any
// write does instead of ending the game. Run in a child, which the signal
// would kill.
TEST_F(Dialogs, AFileSizeLimitFailsTheSaveWithoutEndingTheGame) {
    Write("jeu.orv", "ancienne partie");
    const std::string text = GameFileText();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit small {};
        ::getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = 64;
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ::_exit(10);
        TypeName("jeu");
        headless::PushKey(' ');
        SaveGame();
        int faults = 0;
        if (!Shown(SaveFailedMessage)) faults |= 1;
        if (ReadBytes("jeu.orv") != "ancienne partie") faults |= 2;
        if (AllFiles() != std::vector<std::string>{"play/jeu.orv"}) faults |= 4;
        if (GameFileText() != text) faults |= 8;
        ::_exit(faults);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "killed by signal " << WTERMSIG(status);
    ASSERT_TRUE(WIFEXITED(status));
    // 1 no message, 2 the older file changed, 4 files left over, 8 the game changed.
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(Dialogs, ChooserWithNoFileLoadsNothing) {
    Write("ignore.dat", GameText(Opening));
    const auto before = Pixels();
    headless::PushKey(keys::Enter);
    savedgames::ChooseAndLoadFile();
    EXPECT_TRUE(Shown("Choisissez"));
    // Nothing is painted outside the title's strip and the box.
    const auto after = Pixels();
    const int width = platform::Screen().width;
    int outside = 0;
    for (int y = 0; y <= display::Layout.ScreenMaxY; ++y)
        for (int x = 0; x <= display::Layout.ScreenMaxX; ++x) {
            const bool title =
                x >= 12 * W - 5 && x <= savedgames::ChooserRight() && y >= H && y <= H + 12;
            const bool box = x >= 12 * W - 5 && x <= (27 * W) / 2 && y >= (3 * H) / 2 && y <= 3 * H;
            if (!title && !box && after[y * width + x] != before[y * width + x]) ++outside;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(platform::GetPixel(12 * W + 2, (3 * H) / 2 + 2), 3);  // the box is filled
    EXPECT_EQ(platform::GetPixel(12 * W, 3 * H), 1);                // and framed
    EXPECT_EQ(savedgames::Chooser.FileCount, 0);
    EXPECT_EQ(Page(), std::vector<std::string>(5, ""));
    EXPECT_FALSE(savedgames::Chooser.FileLoaded);
    EXPECT_EQ(game::Settings.GameLoaded, 0);
}

TEST_F(Dialogs, ChooserWithFewFilesStopsOnTheLast) {
    for (const char* name : {"un", "deux", "trois"})
        Write(std::string(name) + ".orv", GameText(Opening));
    for (int i = 0; i < 5; ++i) headless::PushExtendedKey(keys::Down);
    headless::PushKey(keys::Escape);
    savedgames::ChooseAndLoadFile();
    EXPECT_EQ(savedgames::Chooser.FileCount, 3);
    EXPECT_EQ(savedgames::Chooser.ListTop, 1);
    EXPECT_EQ(savedgames::Chooser.ListCursor, 3);
    EXPECT_TRUE(savedgames::Chooser.ChoiceCancelled);
    EXPECT_FALSE(savedgames::Chooser.FileLoaded);
    EXPECT_EQ(game::Settings.GameLoaded, 0);
    // All three names on the page, then two empty lines.
    std::vector<std::string> page = Page();
    EXPECT_EQ(page[3], "");
    EXPECT_EQ(page[4], "");
    std::vector<std::string> names(page.begin(), page.begin() + 3);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"deux", "trois", "un"}));
}

// Whatever order the directory gives, the list reads by name, so that
// exerc2 comes between exerc1 and exerc3.
TEST_F(Dialogs, ChooserListsTheFilesByName) {
    const std::vector<std::string> written{"exerc3", "zed", "exerc1",  "b",
                                           "exerc2", "a9",  "exerc10", "m"};
    for (const std::string& name : written) Write(name + ".orv", GameText(Opening));
    headless::PushKey(keys::Escape);
    savedgames::ChooseAndLoadFile();
    ASSERT_EQ(savedgames::Chooser.FileCount, 8);
    std::vector<std::string> listed;
    for (int i = 1; i <= 8; ++i) listed.push_back(savedgames::Chooser.FileList[i]);
    EXPECT_EQ(listed, (std::vector<std::string>{"a9", "b", "exerc1", "exerc10", "exerc2", "exerc3",
                                                "m", "zed"}));
    EXPECT_EQ(Page(), (std::vector<std::string>{"a9", "b", "exerc1", "exerc10", "exerc2"}));
}

TEST_F(Dialogs, ChooserScrollsByOneAndShowsTheLastPage) {
    for (int i = 1; i <= 8; ++i)
        Write(std::string("p").append(std::to_string(i)).append(".orv"),
              GameText(BoardWith(25, '3')));
    for (int i = 0; i < 4; ++i) headless::PushExtendedKey(keys::Down);
    headless::PushExtendedKey(keys::Down);  // on the fifth line: scrolls
    for (int i = 0; i < 9; ++i) headless::PushExtendedKey(keys::Down);
    headless::PushKey(keys::Enter);
    savedgames::ChooseAndLoadFile();
    EXPECT_EQ(savedgames::Chooser.FileCount, 8);
    EXPECT_EQ(savedgames::Chooser.ListTop, 4);  // count - 4
    EXPECT_EQ(savedgames::Chooser.ListCursor, 5);
    EXPECT_EQ(Page(), (std::vector<std::string>{
                          savedgames::Chooser.FileList[4], savedgames::Chooser.FileList[5],
                          savedgames::Chooser.FileList[6], savedgames::Chooser.FileList[7],
                          savedgames::Chooser.FileList[8]}));
    EXPECT_TRUE(savedgames::Chooser.FileLoaded);
    EXPECT_EQ(rules::Stack.BoardStack[0][25], rules::HumanKing);

    // Up on the first line scrolls back, never before entry 1.
    platform::ClearTextLog();
    for (int i = 0; i < 4; ++i) headless::PushExtendedKey(keys::Down);
    headless::PushExtendedKey(keys::Down);
    headless::PushExtendedKey(keys::Down);  // top 3
    for (int i = 0; i < 4; ++i) headless::PushExtendedKey(keys::Up);
    headless::PushExtendedKey(keys::Up);  // top 2
    headless::PushKey(keys::Escape);
    game::Game.KeyCode = keys::F7;
    savedgames::ChooseAndLoadFile();
    EXPECT_EQ(savedgames::Chooser.ListTop, 2);
    EXPECT_EQ(savedgames::Chooser.ListCursor, 1);
    EXPECT_EQ(Page()[0], savedgames::Chooser.FileList[2]);
    for (int i = 0; i < 7; ++i) headless::PushExtendedKey(keys::Up);
    headless::PushKey(keys::Escape);
    game::Game.KeyCode = keys::F7;
    savedgames::ChooseAndLoadFile();
    EXPECT_EQ(savedgames::Chooser.ListTop, 1);
    EXPECT_EQ(savedgames::Chooser.ListCursor, 1);
}

// A tap on a line of the page chooses its entry at once; taps outside the
// box, or on a line with no entry, choose nothing.
TEST_F(Dialogs, ATapOnALineChoosesItsEntry) {
    Write("deux.orv", GameText(BoardWith(30, '4')));
    Write("trois.orv", GameText(BoardWith(25, '3')));
    Write("un.orv", GameText(Opening));
    const int x = 12 * W + 10;
    const auto lineY = [this](int line) { return (3 * H) / 2 + line * 10 + 4; };
    headless::PushClick(5 * W, 5 * H);  // the board
    headless::PushClick(x, lineY(4));   // under the last entry
    headless::PushClick(x, lineY(2));
    savedgames::ChooseAndLoadFile();
    EXPECT_EQ(savedgames::Chooser.ListCursor, 2);
    EXPECT_TRUE(savedgames::Chooser.FileLoaded);
    EXPECT_EQ(rules::Stack.BoardStack[0][25], rules::HumanKing);

    SetDistinctiveGame();
    headless::PushClick(x, lineY(5));
    headless::PushClick(x, lineY(0));  // the box's top, above the first line
    headless::PushKey(keys::Escape);
    game::Game.KeyCode = keys::F7;
    savedgames::ChooseAndLoadFile();
    EXPECT_TRUE(savedgames::Chooser.ChoiceCancelled);
    EXPECT_EQ(savedgames::Chooser.ListCursor, 1);
    EXPECT_FALSE(savedgames::Chooser.FileLoaded);
}

// A message goes at a tap, as at a key, and the screen under it comes back.
TEST_F(Dialogs, ATapPutsAMessageAway) {
    const auto before = Pixels();
    headless::PushClick(5 * W, 5 * H);
    savedgames::ShowFileMessage(BadFileMessage);
    EXPECT_TRUE(Shown(BadFileMessage));
    EXPECT_EQ(Pixels(), before);
    EXPECT_THROW(platform::ReadKey(), platform::ScriptEnded);
}

TEST_F(Dialogs, ChooserActsOnTheKeyItWasEnteredWith) {
    Write("seul.orv", GameText(BoardWith(30, '4')));
    game::Game.KeyCode = keys::Enter;  // no key pressed: the first entry is taken
    savedgames::ChooseAndLoadFile();
    EXPECT_TRUE(savedgames::Chooser.FileLoaded);
    EXPECT_EQ(rules::Stack.BoardStack[0][30], rules::ComputerKing);

    SetDistinctiveGame();
    game::Game.KeyCode = keys::Escape;
    savedgames::ChooseAndLoadFile();
    EXPECT_FALSE(savedgames::Chooser.FileLoaded);
    EXPECT_EQ(game::Settings.GameLoaded, 0);
}

TEST_F(Dialogs, OnlyNamesThatOpenWhatTheyShowAreListed) {
    for (const char* name : {"bon.orv", "beaucoup-trop.orv", "a.b.orv", "blanc x.orv", ".orv"})
        Write(name, GameText(Opening));
    fs::create_directory("dossier.orv");
    headless::PushKey(keys::Escape);
    savedgames::ChooseAndLoadFile();
    EXPECT_EQ(savedgames::Chooser.FileCount, 1);
    EXPECT_EQ(savedgames::Chooser.FileList[1], "bon");
}

TEST_F(Dialogs, ANameInCapitalsFromTheOldSystemOpens) {
    Write("VIEUX.ORV", GameText(BoardWith(27, '3')));
    headless::PushKey(keys::Enter);
    savedgames::ChooseAndLoadFile();
    EXPECT_EQ(savedgames::Chooser.FileCount, 1);
    EXPECT_EQ(savedgames::Chooser.FileList[1], "VIEUX");
    EXPECT_TRUE(savedgames::Chooser.FileLoaded);
    EXPECT_EQ(rules::Stack.BoardStack[0][27], rules::HumanKing);
}

TEST_F(Dialogs, ABadFileIsRefusedWithAMessageAndChangesNothing) {
    Write("casse.orv", GameText(Opening.substr(0, 40)));
    const GameSnapshot state = GameSnapshot::Take();
    const auto before = Pixels();
    headless::PushKey(keys::Enter);
    headless::PushKey(' ');  // dismisses the message
    savedgames::ChooseAndLoadFile();
    EXPECT_TRUE(Shown(BadFileMessage));
    EXPECT_FALSE(savedgames::Chooser.FileLoaded);
    EXPECT_EQ(GameSnapshot::Take(), state);
    // The message box is gone again; the list box stays for the caller.
    const auto after = Pixels();
    const int width = platform::Screen().width;
    for (int y = 5 * H; y <= 6 * H; ++y)
        for (int x = (7 * W) / 2; x <= (15 * W) / 2; ++x)
            ASSERT_EQ(after[y * width + x], before[y * width + x]) << x << "," << y;
}

// The messages after the chooser are drawn as the name prompt is: on the box
// cleared to black, framed and written in red, whatever fill the list left.
TEST_F(Dialogs, MessagesAfterTheChooserAreOnAClearedBox) {
    Write("casse.orv", GameText(Opening.substr(0, 40)));
    const struct {
        bool throughTheList;  // else the list is left with Esc and a missing file read
        std::string_view message;
    } cases[] = {{true, BadFileMessage}, {false, CannotOpenMessage}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message));
        platform::ClearTextLog();
        headless::Reset();
        headless::PushKey(c.throughTheList ? keys::Enter : keys::Escape);
        // No key dismisses the message: the run stops while it is shown.
        bool stopped = false;
        try {
            savedgames::ChooseAndLoadFile();
            if (!c.throughTheList) savedgames::ReadGameFile("absent.orv");
        } catch (const platform::ScriptEnded&) {
            stopped = true;
        }
        ASSERT_TRUE(stopped);
        ASSERT_TRUE(Shown(c.message));
        int red = 0, other = 0;
        for (int y = 5 * H; y <= 6 * H; ++y)
            for (int x = (7 * W) / 2; x <= (15 * W) / 2; ++x) {
                const int p = platform::GetPixel(x, y);
                red += p == 4;
                other += p != 0 && p != 4;
            }
        EXPECT_GT(red, 0);
        EXPECT_EQ(other, 0);
        platform::SetFillPattern(display::SolidPattern, 0);
    }
}

TEST_F(Dialogs, AnExerciseShowsEightLinesOfItsStatement) {
    std::vector<std::string> text = {
        "Exercice : à vous !", "", "Trois", "Quatre", "Cinq", "Six", "Sept", "Huit",
        "Neuf, jamais montrée"};
    Write("ex1.dat", GameText(BoardWith(22, '1'), "#", text));
    Write("partie.orv", GameText(Opening));
    game::Settings.ExerciseChosen = 1;
    headless::PushKey(keys::Enter);
    headless::PushKey('x');  // read by the statement
    savedgames::ChooseAndLoadFile();
    EXPECT_EQ(savedgames::Chooser.FileCount, 1);
    EXPECT_TRUE(savedgames::Chooser.FileLoaded);
    EXPECT_EQ(game::Game.KeyCode, 'x');
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(TextsAt(W + 5, H * i + 5), std::vector<std::string>{text[i - 1]}) << i;
    EXPECT_FALSE(Shown(text[8]));
    EXPECT_EQ(savedgames::Chooser.ExerciseText[9], text[8]);
    // The box over the board is solid colour 2 around the text.
    EXPECT_EQ(platform::GetPixel(W + 1, H + 1), 2);
    EXPECT_EQ(platform::GetPixel(10 * W - 1, 10 * H - 1), 2);
}

TEST_F(Dialogs, SavedWithTheBoxLoadedWithTheChooser) {
    for (int i = 0; i < 4; ++i) rules::SetOpeningPosition(game::Game.TakeBackBoards[i]);
    game::Game.TakeBackBoards[3][28] = rules::HumanKing;
    game::Game.TakeBackCount = 4;
    game::Game.MoveNumber = 12;
    game::Settings.PositionPrepared = 1;
    rules::Stack.BoardStack[0][33] = rules::ComputerKing;
    const GameSnapshot saved = GameSnapshot::Take();
    TypeName("suite");
    SaveGame();

    SetDistinctiveGame();
    headless::PushKey(keys::Enter);
    savedgames::ChooseAndLoadFile();
    ASSERT_TRUE(savedgames::Chooser.FileLoaded);
    const GameSnapshot loaded = GameSnapshot::Take();
    EXPECT_EQ(loaded.board0, saved.board0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.takeBack[i], saved.takeBack[i]) << i;
    EXPECT_EQ(game::Game.TakeBackCount, 4);
    EXPECT_EQ(game::Game.MoveNumber, 12);
    EXPECT_EQ(game::Settings.ComputerStarts, saved.flags[4]);
}
