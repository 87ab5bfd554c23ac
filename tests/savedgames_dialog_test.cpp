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

#include "display/display.h"
#include "display/layout.h"
#include "game/dialogs.h"
#include "game/panels.h"
#include "game/saved_games.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "savedgames/pdn_files.h"
#include "tests/headless_screen.h"
#include "tests/savedgames_snapshot.h"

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

// The screen striped in every colour, a game in a recognisable state, and a
// folder of its own to play in.
class Dialogs : public HeadlessScreenTest {
  protected:
    void SetUp() override {
        HeadlessScreenTest::SetUp();
        // Something to restore: stripes of every colour over the screen.
        for (int y = 0; y <= display::Layout.ScreenMaxY; ++y)
            for (int x = 0; x <= display::Layout.ScreenMaxX; ++x)
                platform::PutPixel(x, y, (x / 7 + y / 5) % 16);
        platform::SetFillPattern(display::SolidPattern, 0);
        platform::ClearTextLog();
        SetDistinctiveGame(*session);
        session->KeyCode = keys::F7;  // the callers come from a function key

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
        HeadlessScreenTest::TearDown();
    }

    static std::vector<std::uint8_t> Pixels() { return platform::Screen().pixels; }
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
    fs::path dir, old;
};

}  // namespace

TEST_F(Dialogs, SaveWritesTheGameAndPutsTheScreenBack) {
    const auto before = Pixels();
    const GameSnapshot state = GameSnapshot::Take(*session);
    TypeName("Partie1");
    game::SaveGame(*session);
    EXPECT_EQ(TextsAt(4 * W, 5 * H + 2), std::vector<std::string>{" Nom du fichier ?"});
    // As typed, the game in the standard notation beside it.
    EXPECT_EQ(AllFiles(), (std::vector<std::string>{"play/Partie1.orv", "play/Partie1.pdn"}));
    EXPECT_EQ(ReadBytes("Partie1.orv"), SavedGameText(*session));
    EXPECT_EQ(ReadBytes("Partie1.pdn"), WritePdnGame(game::CurrentPdnGame(*session, "*")));
    EXPECT_EQ(Pixels(), before);  // the echo was inside the box too
    EXPECT_EQ(platform::GetColor(), 15);
    EXPECT_EQ(GameSnapshot::Take(*session), state);
}

TEST_F(Dialogs, SaveKeepsEightCharactersAndAnEmptyNameSavesNothing) {
    TypeName("abcdefghi");
    game::SaveGame(*session);
    const std::vector<std::string> saved{"play/abcdefgh.orv", "play/abcdefgh.pdn"};
    EXPECT_EQ(AllFiles(), saved);

    const auto before = Pixels();
    TypeName("");
    game::SaveGame(*session);
    EXPECT_EQ(AllFiles(), saved);
    EXPECT_EQ(Pixels(), before);
}

TEST_F(Dialogs, NamesThatAreNotPlainAreRefusedAndNothingIsWritten) {
    for (const char* name : {"../x", "a/b", "a b", "/tmp/x", "..", "x.y", "é", "a*"}) {
        SCOPED_TRACE(name);
        platform::ClearTextLog();
        const auto before = Pixels();
        const GameSnapshot state = GameSnapshot::Take(*session);
        TypeName(name);
        headless::PushKey(' ');  // dismisses the message
        game::SaveGame(*session);
        EXPECT_TRUE(Shown(display::Say(display::TextId::NameRules)));
        EXPECT_TRUE(AllFiles().empty());
        EXPECT_EQ(Pixels(), before);
        EXPECT_EQ(GameSnapshot::Take(*session), state);
    }
}

// F8 over a name already saved, as NAME.orv or as NAME.pdn alone, asks
// first: O or Enter writes both files again, N, Esc or a tap leaves them.
// A new name asks nothing.
TEST_F(Dialogs, SavingOverAGameAsksFirst) {
    const std::string question = game::ReplacePrompt("jeu");
    EXPECT_EQ(question, " Remplacer jeu ? (O/N)");
    TypeName("jeu");
    game::SaveGame(*session);
    EXPECT_FALSE(Shown(question));
    const std::string saved = SavedGameText(*session);
    EXPECT_EQ(AllFiles(), (std::vector<std::string>{"play/jeu.orv", "play/jeu.pdn"}));
    for (const char* kept : {"jeu.orv", "jeu.pdn"}) {
        SCOPED_TRACE(kept);
        fs::remove("jeu.orv");
        fs::remove("jeu.pdn");
        Write(kept, "ancien");
        const auto before = Pixels();
        for (const std::uint8_t no : {std::uint8_t{'N'}, std::uint8_t{'n'}, keys::Escape}) {
            platform::ClearTextLog();
            TypeName("jeu");
            headless::PushKey(no);
            game::SaveGame(*session);
            EXPECT_TRUE(Shown(question));
            EXPECT_EQ(Pixels(), before);
            EXPECT_EQ(AllFiles(), (std::vector<std::string>{std::string("play/") + kept}));
        }
        TypeName("jeu");
        headless::PushClick(5 * W, 5 * H);
        game::SaveGame(*session);
        EXPECT_EQ(AllFiles(), (std::vector<std::string>{std::string("play/") + kept}));
        for (const std::uint8_t yes : {std::uint8_t{'O'}, std::uint8_t{'o'}, keys::Enter}) {
            Write(kept, "ancien");
            TypeName("jeu");
            headless::PushKey(yes);
            game::SaveGame(*session);
            EXPECT_EQ(ReadBytes("jeu.orv"), saved);
            EXPECT_EQ(AllFiles(), (std::vector<std::string>{"play/jeu.orv", "play/jeu.pdn"}));
            EXPECT_EQ(Pixels(), before);
        }
    }
}

// In English the question is answered by Y, in Dutch by J: the letter of
// the language's yes, which the question names; another letter is no.
TEST_F(Dialogs, TheReplaceQuestionTakesTheLanguagesYes) {
    struct Case {
        display::Language language;
        const char* question;
        std::uint8_t yes;
        std::vector<std::uint8_t> no;
    };
    const Case cases[] = {
        {display::Language::English, " Replace jeu? (Y/N)", 'y', {'O', 'J', 'N'}},
        {display::Language::Dutch, " jeu vervangen? (J/N)", 'J', {'O', 'Y', 'n'}},
    };
    for (const Case& c : cases) {
        const display::LanguageScope scope(c.language);
        SCOPED_TRACE(c.question);
        EXPECT_EQ(game::ReplacePrompt("jeu"), c.question);
        Write("jeu.orv", "ancien");
        for (const std::uint8_t no : c.no) {
            platform::ClearTextLog();
            TypeName("jeu");
            headless::PushKey(no);
            game::SaveGame(*session);
            EXPECT_TRUE(Shown(c.question));
            EXPECT_EQ(ReadBytes("jeu.orv"), "ancien") << no;
        }
        TypeName("jeu");
        headless::PushKey(c.yes);
        game::SaveGame(*session);
        EXPECT_EQ(ReadBytes("jeu.orv"), SavedGameText(*session));
        fs::remove("jeu.orv");
        fs::remove("jeu.pdn");
    }
}

// The files of a save are the same in every language: only the screens'
// texts change.
TEST_F(Dialogs, TheSavedFilesDoNotChangeWithTheLanguage) {
    TypeName("fr");
    game::SaveGame(*session);
    for (const auto language : {display::Language::English, display::Language::Dutch}) {
        const display::LanguageScope scope(language);
        const std::string name(display::LanguageName(language));
        TypeName(name);
        game::SaveGame(*session);
        EXPECT_EQ(ReadBytes(name + ".orv"), ReadBytes("fr.orv")) << name;
        EXPECT_EQ(ReadBytes(name + ".pdn"), ReadBytes("fr.pdn")) << name;
    }
    EXPECT_FALSE(ReadBytes("fr.pdn").empty());
}

TEST_F(Dialogs, AFailedSaveShowsAMessageAndTheGameGoesOn) {
    Write("jeu.orv", "ancienne partie");
    const GameSnapshot state = GameSnapshot::Take(*session);
    const std::string text = SavedGameText(*session);
    const auto before = Pixels();

    // A full disk: the write fails part-way.
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    auto* handler = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = limit;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    TypeName("jeu");
    headless::PushKey(keys::Enter);  // "Remplacer jeu ?"
    headless::PushKey(' ');
    game::SaveGame(*session);
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::signal(SIGXFSZ, handler);
    EXPECT_TRUE(Shown(display::Say(display::TextId::WriteFailed)));
    EXPECT_EQ(ReadBytes("jeu.orv"), "ancienne partie");
    EXPECT_EQ(AllFiles(), std::vector<std::string>{"play/jeu.orv"});
    EXPECT_EQ(GameSnapshot::Take(*session), state);
    EXPECT_EQ(SavedGameText(*session), text);
    EXPECT_EQ(Pixels(), before);

    // The folder is gone: nothing can be created.
    platform::ClearTextLog();
    fs::remove_all(dir / "play");
    TypeName("autre");
    headless::PushKey(' ');
    game::SaveGame(*session);
    EXPECT_TRUE(Shown(display::Say(display::TextId::WriteFailed)));
    EXPECT_TRUE(AllFiles().empty());
    EXPECT_EQ(GameSnapshot::Take(*session), state);
}

// With no file to list the box says so, as wide as its words.
TEST_F(Dialogs, ChooserWithNoFileLoadsNothing) {
    Write("ignore.dat", GameText(Opening));
    const auto before = Pixels();
    headless::PushKey(keys::Enter);
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_TRUE(Shown("Choisissez"));
    const int left = ChooserLeft();
    EXPECT_LE(left + platform::TextWidth(display::Say(display::TextId::NoFile)), (27 * W) / 2);
    // Nothing is painted outside the title's strip and the box.
    const auto after = Pixels();
    const int width = platform::Screen().width;
    int outside = 0;
    for (int y = 0; y <= display::Layout.ScreenMaxY; ++y)
        for (int x = 0; x <= display::Layout.ScreenMaxX; ++x) {
            const bool title = x >= left - 5 && x <= game::ChooserRight() && y >= H && y <= H + 12;
            const bool box = x >= left - 5 && x <= (27 * W) / 2 && y >= (3 * H) / 2 && y <= 3 * H;
            if (!title && !box && after[y * width + x] != before[y * width + x]) ++outside;
        }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(platform::GetPixel(left + 2, (3 * H) / 2 + 2), 3);  // the box is filled
    EXPECT_EQ(platform::GetPixel(left, 3 * H), 1);                // and framed
    EXPECT_EQ(ChooserPage(), (std::vector<std::string>{" Aucun fichier", "", "", "", ""}));
    EXPECT_EQ(match.Settings.GameLoaded, 0);
}

TEST_F(Dialogs, ChooserWithFewFilesStopsOnTheLast) {
    for (const char* name : {"un", "deux", "trois"})
        Write(std::string(name) + ".orv", GameText(Opening));
    for (int i = 0; i < 5; ++i) headless::PushExtendedKey(keys::Down);
    headless::PushKey(keys::Escape);
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserCursor(), 3);
    EXPECT_EQ(match.Settings.GameLoaded, 0);
    // All three names on the page, then two empty lines.
    std::vector<std::string> page = ChooserPage();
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
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserPage(), (std::vector<std::string>{"a9", "b", "exerc1", "exerc10", "exerc2"}));
    // Down past the end shows the last page: the eight names in all.
    for (int i = 0; i < 9; ++i) headless::PushExtendedKey(keys::Down);
    headless::PushKey(keys::Escape);
    session->KeyCode = keys::F7;
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserPage(), (std::vector<std::string>{"exerc10", "exerc2", "exerc3", "m", "zed"}));
    EXPECT_EQ(ChooserCursor(), 5);
}

TEST_F(Dialogs, ChooserScrollsByOneAndShowsTheLastPage) {
    // File pk has a king of the person's on square 20 + k.
    for (int i = 1; i <= 8; ++i)
        Write(std::string("p").append(std::to_string(i)).append(".orv"),
              GameText(BoardWith(20 + i, '3')));
    for (int i = 0; i < 4; ++i) headless::PushExtendedKey(keys::Down);
    headless::PushExtendedKey(keys::Down);  // on the fifth line: scrolls
    for (int i = 0; i < 9; ++i) headless::PushExtendedKey(keys::Down);
    headless::PushKey(keys::Enter);
    ASSERT_TRUE(game::ChooseAndLoadFile(*session));
    // The top at entry 4 (count - 4), the highlight on the fifth line: p8.
    EXPECT_EQ(ChooserPage(), (std::vector<std::string>{"p4", "p5", "p6", "p7", "p8"}));
    EXPECT_EQ(ChooserCursor(), 5);
    EXPECT_EQ(match.Board[28], rules::HumanKing);

    // Up on the first line scrolls back, never before entry 1.
    platform::ClearTextLog();
    for (int i = 0; i < 4; ++i) headless::PushExtendedKey(keys::Down);
    headless::PushExtendedKey(keys::Down);
    headless::PushExtendedKey(keys::Down);  // top 3
    for (int i = 0; i < 4; ++i) headless::PushExtendedKey(keys::Up);
    headless::PushExtendedKey(keys::Up);  // top 2
    headless::PushKey(keys::Escape);
    session->KeyCode = keys::F7;
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserPage()[0], "p2");
    EXPECT_EQ(ChooserCursor(), 1);
    for (int i = 0; i < 7; ++i) headless::PushExtendedKey(keys::Up);
    headless::PushKey(keys::Escape);
    session->KeyCode = keys::F7;
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserPage()[0], "p1");
    EXPECT_EQ(ChooserCursor(), 1);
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
    EXPECT_TRUE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserCursor(), 2);
    EXPECT_EQ(match.Board[25], rules::HumanKing);

    SetDistinctiveGame(*session);
    headless::PushClick(x, lineY(5));
    headless::PushClick(x, lineY(0));  // the box's top, above the first line
    headless::PushKey(keys::Escape);
    session->KeyCode = keys::F7;
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserCursor(), 1);
    EXPECT_EQ(match.Settings.GameLoaded, 0);
}

// A message goes at a tap, as at a key, and the screen under it comes back.
TEST_F(Dialogs, ATapPutsAMessageAway) {
    const auto before = Pixels();
    headless::PushClick(5 * W, 5 * H);
    game::ShowMessage(display::Say(display::TextId::BadFile));
    EXPECT_TRUE(Shown(display::Say(display::TextId::BadFile)));
    EXPECT_EQ(Pixels(), before);
    EXPECT_THROW(platform::ReadKey(), platform::ScriptEnded);
}

TEST_F(Dialogs, ChooserActsOnTheKeyItWasEnteredWith) {
    Write("seul.orv", GameText(BoardWith(30, '4')));
    session->KeyCode = keys::Enter;  // no key pressed: the first entry is taken
    EXPECT_TRUE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(match.Board[30], rules::ComputerKing);

    SetDistinctiveGame(*session);
    session->KeyCode = keys::Escape;
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(match.Settings.GameLoaded, 0);
}

// Every file of the folder whose name can be shown is listed, by name,
// whatever name it was given (a download's, with blanks, accents, dots): not
// a folder, a hidden file, nor a name with a control character or bytes
// that are not UTF-8. NAME.pdn beside NAME.orv is one entry.
TEST_F(Dialogs, EveryFileWhoseNameCanBeShownIsListed) {
    for (const char* name : {"bon.orv", "beaucoup-trop.orv", "a.b.orv", "ab cd.pdn", "été.pdn",
                             ".orv", "bon.pdn", "tab\there.orv", "\xff\xfe.orv", "notes.txt"})
        Write(name, GameText(Opening));
    fs::create_directory("dossier.orv");
    headless::PushKey(keys::Escape);
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserPage(),
              (std::vector<std::string>{"a.b", "ab cd", "beaucoup-trop", "bon", "été"}));
}

// A name longer than the box widens it to the left; one longer still is
// shown by its end, and whole on the message line while it is highlighted.
TEST_F(Dialogs, ALongNameIsShownByItsEndAndWholeOnTheMessageLine) {
    const std::string longName =
        "lidraughts_2021.03.04_alice_vs_bob_the_final_of_the_club_championship_after_extra_time";
    Write(longName + ".pdn", "[Event \"x\"]\n1. 32-28 *\n");
    Write("abcdefghi.pdn", "[Event \"y\"]\n1. 31-26 *\n");
    platform::ClearTextLog();
    headless::PushExtendedKey(keys::Down);
    headless::PushExtendedKey(keys::Up);
    headless::PushKey(keys::Enter);
    EXPECT_TRUE(game::ChooseAndLoadFile(*session));
    const int left = ChooserLeft();
    EXPECT_LT(left, 12 * W) << "the box was not widened";
    const std::vector<std::string> page = ChooserPage();
    EXPECT_EQ(page[0], "abcdefghi");
    ASSERT_TRUE(page[1].starts_with(".."));
    EXPECT_TRUE(longName.ends_with(page[1].substr(2)));
    EXPECT_LE(left + platform::TextWidth(page[1]), (27 * W) / 2 - 10);
    // The long name's line was highlighted once, the message line saying it
    // whole (as far as the line goes); then cleared for the short one.
    const auto onMessageLine = TextsAt(0, game::MessageLine());
    ASSERT_EQ(onMessageLine.size(), 1u);
    EXPECT_TRUE(longName.starts_with(onMessageLine[0]));
    EXPECT_GE(onMessageLine[0].size(), 40u);
    EXPECT_EQ(match.Board[51 - 26], rules::ComputerMan) << "abcdefghi's game was loaded";
}

TEST_F(Dialogs, ANameInCapitalsFromTheOldSystemOpens) {
    Write("VIEUX.ORV", GameText(BoardWith(27, '3')));
    headless::PushKey(keys::Enter);
    EXPECT_TRUE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserPage(), (std::vector<std::string>{"VIEUX", "", "", "", ""}));
    EXPECT_EQ(match.Board[27], rules::HumanKing);
}

TEST_F(Dialogs, ABadFileIsRefusedWithAMessageAndChangesNothing) {
    Write("casse.orv", GameText(Opening.substr(0, 40)));
    const GameSnapshot state = GameSnapshot::Take(*session);
    const auto before = Pixels();
    headless::PushKey(keys::Enter);
    headless::PushKey(' ');  // dismisses the message
    EXPECT_FALSE(game::ChooseAndLoadFile(*session));
    EXPECT_TRUE(Shown(display::Say(display::TextId::BadFile)));
    EXPECT_EQ(GameSnapshot::Take(*session), state);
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
    } cases[] = {{true, display::Say(display::TextId::BadFile)},
                 {false, display::Say(display::TextId::CannotOpen)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.message));
        platform::ClearTextLog();
        headless::Reset();
        headless::PushKey(c.throughTheList ? keys::Enter : keys::Escape);
        // No key dismisses the message: the run stops while it is shown.
        bool stopped = false;
        try {
            game::ChooseAndLoadFile(*session);
            if (!c.throughTheList) game::ReadGameFile(*session, "absent.orv");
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
    match.Settings.ExerciseChosen = true;
    headless::PushKey(keys::Enter);
    headless::PushKey('x');  // read by the statement
    EXPECT_TRUE(game::ChooseAndLoadFile(*session));
    EXPECT_EQ(ChooserPage(), (std::vector<std::string>{"ex1", "", "", "", ""}));
    EXPECT_EQ(session->KeyCode, 'x');
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(TextsAt(W + 5, H * i + 5), std::vector<std::string>{text[i - 1]}) << i;
    EXPECT_FALSE(Shown(text[8]));
    EXPECT_EQ(match.ExerciseText[9], text[8]);
    // The box over the board is solid colour 2 around the text.
    EXPECT_EQ(platform::GetPixel(W + 1, H + 1), 2);
    EXPECT_EQ(platform::GetPixel(10 * W - 1, 10 * H - 1), 2);
}

TEST_F(Dialogs, SavedWithTheBoxLoadedWithTheChooser) {
    for (int i = 0; i < 4; ++i) rules::SetOpeningPosition(match.TakeBackBoards[i]);
    match.TakeBackBoards[3][28] = rules::HumanKing;
    match.TakeBackCount = 4;
    match.MoveNumber = 12;
    match.Settings.PositionPrepared = true;
    match.Board[33] = rules::ComputerKing;
    const GameSnapshot saved = GameSnapshot::Take(*session);
    TypeName("suite");
    game::SaveGame(*session);

    SetDistinctiveGame(*session);
    headless::PushKey(keys::Enter);
    ASSERT_TRUE(game::ChooseAndLoadFile(*session));
    const GameSnapshot loaded = GameSnapshot::Take(*session);
    EXPECT_EQ(loaded.board0, saved.board0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.takeBack[i], saved.takeBack[i]) << i;
    EXPECT_EQ(match.TakeBackCount, 4);
    EXPECT_EQ(match.MoveNumber, 12);
    EXPECT_EQ(match.Settings.ComputerStarts, saved.flags[4]);
}
