// The screens a user sees, compared pixel for pixel with the committed
// images in tests/golden. A difference writes NAME.actual.png and
// NAME.diff.png (differing pixels red over a faded copy) into the working
// directory. ORVANDE_UPDATE_GOLDEN=1 rewrites the committed images instead.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display_support.h"
#include "game/dialogs.h"
#include "game/main_loop.h"
#include "game/panels.h"
#include "game/session.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "rules/board.h"
#include "tests/published_games.h"

using namespace display_test;

namespace {

const std::string GoldenDir = std::string(ORVANDE_SOURCE_DIR) + "/tests/golden/";

bool UpdatingGolden() {
    const char* value = std::getenv("ORVANDE_UPDATE_GOLDEN");
    return value != nullptr && std::strcmp(value, "1") == 0;
}

struct RgbImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

RgbImage ScreenAsRgb() {
    const platform::Framebuffer& f = platform::Screen();
    RgbImage image{f.width, f.height, std::vector<std::uint8_t>(f.pixels.size() * 3)};
    std::uint8_t* out = image.rgb.data();
    for (std::uint8_t index : f.pixels) {
        const platform::Rgb c = f.palette[index & 15];
        *out++ = c.r;
        *out++ = c.g;
        *out++ = c.b;
    }
    return image;
}

bool ReadPng(const std::string& path, RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    const bool ok = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

bool WriteRgbPng(const std::string& path, const RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

// Differing pixels in red over a faded grey copy of the actual screen.
RgbImage DiffImage(const RgbImage& actual, const RgbImage& expected) {
    RgbImage diff{actual.width, actual.height, std::vector<std::uint8_t>(actual.rgb.size())};
    const bool sameSize = actual.width == expected.width && actual.height == expected.height;
    for (std::size_t i = 0; i + 2 < actual.rgb.size(); i += 3) {
        const bool same = sameSize && std::memcmp(&actual.rgb[i], &expected.rgb[i], 3) == 0;
        if (same) {
            const auto grey = static_cast<std::uint8_t>(
                64 + (actual.rgb[i] + actual.rgb[i + 1] + actual.rgb[i + 2]) / 12);
            diff.rgb[i] = diff.rgb[i + 1] = diff.rgb[i + 2] = grey;
        } else {
            diff.rgb[i] = 255;
            diff.rgb[i + 1] = diff.rgb[i + 2] = 0;
        }
    }
    return diff;
}

::testing::AssertionResult MatchesGolden(const std::string& name, const RgbImage& actual) {
    const std::string goldenPath = GoldenDir + name + ".png";
    if (UpdatingGolden()) {
        if (!WriteRgbPng(goldenPath, actual))
            return ::testing::AssertionFailure() << "cannot write " << goldenPath;
        return ::testing::AssertionSuccess();
    }
    RgbImage expected;
    if (!ReadPng(goldenPath, expected))
        return ::testing::AssertionFailure()
               << "cannot read " << goldenPath << " (ORVANDE_UPDATE_GOLDEN=1 writes it)";
    long differing = 0;
    if (actual.width == expected.width && actual.height == expected.height) {
        if (actual.rgb == expected.rgb) return ::testing::AssertionSuccess();
        for (std::size_t i = 0; i + 2 < actual.rgb.size(); i += 3)
            if (std::memcmp(&actual.rgb[i], &expected.rgb[i], 3) != 0) ++differing;
    }
    WriteRgbPng(name + ".actual.png", actual);
    WriteRgbPng(name + ".diff.png", DiffImage(actual, expected));
    auto failure = ::testing::AssertionFailure();
    if (actual.width != expected.width || actual.height != expected.height)
        failure << name << ": screen " << actual.width << " x " << actual.height << ", golden "
                << expected.width << " x " << expected.height;
    else failure << name << ": " << differing << " pixels differ";
    return failure << "; see " << name << ".actual.png and " << name << ".diff.png";
}

::testing::AssertionResult MatchesGolden(const std::string& name) {
    return MatchesGolden(name, ScreenAsRgb());
}

constexpr std::uint32_t TitleSeed = 20240;

// The title screen as start-up shows it, its animation ended by a key after
// about a second and a half.
void ShowTitle() {
    platform::Randomize(TitleSeed);
    platform::headless::PushWait(1500);
    platform::headless::PushKey(platform::keys::Enter);
    RunTitleScreen();
}

class Golden : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        OpenScreen(GetParam(), *session);
        ShowTitle();
    }
    std::string Name(const std::string& what) const { return what + "-" + GetParam(); }

    // Plays the script on a cleared screen until it runs out; false with why
    // when it does not load.
    bool PlayScript(const std::string& script, std::string* error);
    ::testing::AssertionResult GameScreenMatches(const std::string& name, std::string script);
    std::set<std::string> TextsPastTheEdge(const std::string& script);

    std::unique_ptr<game::Session> session = std::make_unique<game::Session>();
    game::Match& match = session->match;
};

TEST_P(Golden, TitleScreen) { EXPECT_TRUE(MatchesGolden(Name("title"))); }

TEST_P(Golden, FirstBoardOfANewGame) {
    ClearScreen();
    BeginDefaultGame(*session);
    EXPECT_TRUE(MatchesGolden(Name("first-board")));
}

// The opening redrawn in each orientation and numbering, as F2 to F5 and a
// loaded game redraw it.
TEST_P(Golden, RedrawBoardInEveryOrientationAndNumbering) {
    ClearScreen();
    BeginDefaultGame(*session);
    struct Case {
        std::uint8_t atBottom, inverted;
        const char* name;
    };
    for (Case c : {Case{0, 1, "redraw-top-inverted"}, Case{0, 0, "redraw-top-plain"},
                   Case{1, 0, "redraw-bottom-plain"}, Case{1, 1, "redraw-bottom-inverted"}}) {
        match.Settings.ComputerAtBottom = c.atBottom;
        match.Settings.NumbersInverted = c.inverted;
        platform::SetColor(display::Drawing.FrameColour);
        platform::SetFillPattern(display::SolidPattern, 0);
        display::RedrawBoard(session->View());
        EXPECT_TRUE(MatchesGolden(Name(c.name)));
    }
}

// The position editor as problem mode opens it ("P" then Enter on the setup
// screen): the empty board turned with the computer's side at the bottom,
// the help panel, the cursor on square 1. The screen is taken when the
// editor first waits for input.
TEST_P(Golden, EditorPanel) {
    const std::string shot = Name("editor") + ".screen.png";
    std::remove(shot.c_str());
    ClearScreen();
    platform::headless::PushKey('P');
    platform::headless::PushKey(platform::keys::Enter);
    platform::headless::PushScreenshot(shot);
    EXPECT_THROW(game::BeginGame(*session), platform::ScriptEnded);
    RgbImage screen;
    ASSERT_TRUE(ReadPng(shot, screen)) << "the editor never waited for input";
    std::remove(shot.c_str());
    EXPECT_TRUE(MatchesGolden(Name("editor"), screen));
}

bool Golden::PlayScript(const std::string& script, std::string* error) {
    ClearScreen();
    // Each script from the seed's choices, whatever the one before came to.
    session->Choices = {};
    if (!platform::headless::LoadScript(script, error)) return false;
    platform::Randomize(TitleSeed);
    try {
        for (;;) {
            game::BeginGame(*session);
            while (!match.GameOver) game::PlayCycle(*session);
        }
    } catch (const platform::ScriptEnded&) {
    }
    return true;
}

// The screen when a script played from the setup screen on has run out: the
// loop of games from a fixed seed, the shot taken where the game next waits
// for input.
::testing::AssertionResult Golden::GameScreenMatches(const std::string& name, std::string script) {
    const std::string shot = name + ".screen.png";
    std::remove(shot.c_str());
    script += "\nshot " + shot + "\n";
    std::string error;
    if (!PlayScript(script, &error)) return ::testing::AssertionFailure() << name << ": " << error;
    RgbImage screen;
    if (!ReadPng(shot, screen))
        return ::testing::AssertionFailure() << name << ": the script's shot was never taken";
    std::remove(shot.c_str());
    return MatchesGolden(name, screen);
}

// The screens of the mends, each on the adapters where the fault showed.
class Mended : public Golden {};

// F4 in the person's turn: the person's clock at the top has the editor
// panel's first line to itself (no "N" of "NIVEAU" beside it), and the
// cursor keeps its mark on the turned board.
TEST_P(Mended, F4InThePersonsTurn) {
    EXPECT_TRUE(GameScreenMatches(Name("mend-f4-clock-and-cursor"),
                                  "text 2\nkey Enter\nwait 3000\nkey F4\nwait 3000"));
}

// F10's prompt alone on its line: the person's clock gives way to it.
TEST_P(Mended, QuitPromptBesideThePersonsClock) {
    EXPECT_TRUE(
        GameScreenMatches(Name("mend-quit-prompt"), "key Enter\nwait 5000\nkey F10\nwait 500"));
}

// A game with the thinking display: the player labels stand in the panel's
// frame from the first move on, though no move list is drawn.
TEST_P(Mended, ThinkingDisplayWithTheLabels) {
    EXPECT_TRUE(GameScreenMatches(Name("mend-thinking-labels"),
                                  "key F9\nkey Enter\nwait 2000\ntext 19\nkey Enter\n"
                                  "wait 200\ntext 23\nkey Enter\nwait 20000"));
}

// F2 in the person's turn shows the editor panel; its level line leaves the
// top of the panel, where the clocks write, so that no letter of it stays
// over the move list drawn again (F9 twice).
TEST_P(Mended, MoveListAfterF2InThePersonsTurn) {
    EXPECT_TRUE(
        GameScreenMatches(Name("mend-f2-list"),
                          "text 5\nkey Enter\nwait 3000\nkey F2\nwait 300\nkey F9\nwait 300\n"
                          "key F9\nwait 500"));
}

// F2 in the person's turn: the turn's own panel drawn again (the list, the
// help lines, the clocks, the level), and the message line says who starts.
TEST_P(Mended, F2InThePersonsTurnKeepsTheTurnsPanel) {
    EXPECT_TRUE(
        GameScreenMatches(Name("mend-f2-panel"), "text 5\nkey Enter\nwait 3000\nkey F2\nwait 300"));
}

// F9 twice: the move list back whole, with the help lines, the clocks and
// the positions count.
TEST_P(Mended, F9TwiceGivesTheWholePanelBack) {
    EXPECT_TRUE(GameScreenMatches(Name("mend-f9-back"),
                                  "key Enter\nwait 3000\nkey F9\nwait 300\nkey F9\nwait 500"));
}

// The quit prompt answered by a key that goes on: the clocks, the labels
// and the count it cleared come back.
TEST_P(Mended, QuitPromptDismissedGivesItsLineBack) {
    EXPECT_TRUE(GameScreenMatches(Name("mend-quit-dismissed"),
                                  "key Enter\nwait 5000\nkey F10\nwait 500\ntext x\nwait 500"));
}

// F5 in the person's turn: the help lines of the restarted turn each on a
// line cleared of the editor panel's.
TEST_P(Mended, HelpLinesOverTheEditorPanelAfterF5) {
    EXPECT_TRUE(
        GameScreenMatches(Name("mend-f5-help-lines"), "key Enter\nwait 3000\nkey F5\nwait 500"));
}

// A folder of its own for the files a script saves and loads, entered for
// the test's lifetime, with the exercises when asked for.
class ScratchFolder {
  public:
    explicit ScratchFolder(bool withExercises) : old(std::filesystem::current_path()) {
        char name[] = "/tmp/orvande-golden-XXXXXX";
        if (::mkdtemp(name) == nullptr) return;
        dir = name;
        if (withExercises)
            for (const char* f : {"exerc1.dat", "exerc2.dat", "exerc3.dat"})
                std::filesystem::copy_file(std::string(ORVANDE_SOURCE_DIR) + "/exercises/" + f,
                                           dir / f);
        std::filesystem::current_path(dir);
    }
    ~ScratchFolder() {
        std::filesystem::current_path(old);
        std::error_code ignored;
        if (!dir.empty()) std::filesystem::remove_all(dir, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

  private:
    std::filesystem::path old, dir;
};

std::string CapturePosition();

// F7 left with Esc: the screen as it was, the help lines, the cursor, the
// frame of the computer's move and the computer's clock whole.
TEST_P(Mended, F7CancelledGivesTheScreenBack) {
    const ScratchFolder folder(false);
    std::ofstream("essai.orv", std::ios::binary) << CapturePosition();
    EXPECT_TRUE(GameScreenMatches(Name("mend-f7-cancelled"),
                                  "key Enter\nwait 3000\nkey F7\nwait 300\nkey Esc\nwait 500"));
}

// F7's list with names of every kind: a box widened for the longest, a name
// still longer shown by its end and whole on the message line; and with no
// file, the box says so.
TEST_P(Mended, TheChooserListsEveryName) {
    const ScratchFolder folder(false);
    EXPECT_TRUE(
        GameScreenMatches(Name("mend-chooser-empty"), "key Enter\nwait 3000\nkey F7\nwait 300"));
    for (const char* name :
         {"ab cd.pdn", "abcdefghi.orv", "été.pdn",
          "lidraughts_2021.03.04_alice_vs_bob_the_final_of_the_club_championship_after_extra_time"
          ".pdn"})
        std::ofstream(name, std::ios::binary) << "1. 32-28 *\n";
    EXPECT_TRUE(GameScreenMatches(Name("mend-chooser-names"),
                                  "key Enter\nwait 3000\nkey F7\nwait 300\nkey Down\nkey Down\n"
                                  "wait 300"));
}

// A PDN game loaded with F7: its last moves in the list under the file's
// numbers, its last move framed; one that had ended shows its result.
TEST_P(Mended, ALoadedGameShowsItsMovesOrItsResult) {
    const ScratchFolder folder(false);
    std::ofstream("partie.pdn", std::ios::binary)
        << "[White \"alice\"]\n[Black \"bob\"]\n"
           "1. 32-28 19-23 2. 28x19 14x23 3. 37-32 10-14 4. 41-37 5-10 5. 46-41 *\n";
    // Its review opens first; Esc gives the game as it was loaded.
    EXPECT_TRUE(GameScreenMatches(Name("mend-loaded-moves"),
                                  "key Enter\nwait 3000\nkey F7\nwait 300\nkey Enter\nwait 300\n"
                                  "key Esc\nwait 300"));
    std::filesystem::remove("partie.pdn");
    std::ofstream("finie.pdn", std::ios::binary) << "[Result \"0-2\"]\n1. 32-28 19-23 0-2\n";
    EXPECT_TRUE(GameScreenMatches(Name("mend-loaded-ended"),
                                  "key Enter\nwait 3000\nkey F7\nwait 300\nkey Enter\nwait 300"));
}

// Colours: after F7 in the person's turn the help lines are written in the
// pen the turn had (white on EGA, not the frame pen's cyan; not black on
// black on the two- and four-colour screens).
TEST_P(Mended, HelpLinesAfterLoadingAGame) {
    const ScratchFolder folder(false);
    EXPECT_TRUE(GameScreenMatches(Name("mend-help-after-load"),
                                  "key Enter\nwait 3000\nkey F8\nwait 200\ntext essai\nkey Enter\n"
                                  "wait 300\nkey F7\nwait 300\nkey Enter\nwait 2000"));
}

// The message of a refused name: a text that shows on its box, and a box as
// wide as its text (on CGA 15w/2 is too narrow).
TEST_P(Mended, RefusedNameMessage) {
    const ScratchFolder folder(false);
    EXPECT_TRUE(
        GameScreenMatches(Name("mend-refused-name"),
                          "key Enter\nwait 3000\nkey F8\nwait 200\ntext a/b\nkey Enter\nwait 300"));
}

// The exercise chooser over the setup screen: its title on a line of its
// own, its five lines inside its box, its frame showing on its fill, no
// holes of the setup texts in it, and the files by name.
TEST_P(Mended, ExerciseChooserOverTheSetupScreen) {
    const ScratchFolder folder(true);
    EXPECT_TRUE(
        GameScreenMatches(Name("mend-exercise-chooser"), "key F3\nwait 300\nkey Down\nwait 300"));
}

// The panel after an exercise was loaded from the chooser: no bar or strip
// of a name is left of it.
TEST_P(Mended, PanelAfterLoadingAnExercise) {
    const ScratchFolder folder(true);
    EXPECT_TRUE(GameScreenMatches(Name("mend-after-exercise"),
                                  "key F3\nwait 300\nkey Down\nkey Down\nkey Down\nwait 300\n"
                                  "key Enter\nwait 300\nkey Space\nwait 300"));
}

// An exercise's statement over the board: inside its box on every screen
// (on the 320-wide one its lines are broken between words).
TEST_P(Mended, ExerciseStatementInsideItsBox) {
    const ScratchFolder folder(true);
    EXPECT_TRUE(GameScreenMatches(Name("mend-exercise-statement"),
                                  "key F3\nwait 300\nkey Enter\nwait 300"));
}

// The move list with both half-moves of a line: inside the panel's frame
// (on the 320-wide screen its columns close up).
TEST_P(Mended, MoveListWithBothHalfMoves) {
    EXPECT_TRUE(GameScreenMatches(
        Name("mend-move-list-columns"),
        "text T\nkey Enter\nwait 300\ntext 32\nkey Enter\ntext 28\nkey Enter\nwait 5000"));
}

// A loaded game with the thinking display and the computer to move: the
// whole display shows (clock, root moves, count, "JE JOUE :", frame) on the
// two- and four-colour screens too.
TEST_P(Mended, ThinkingDisplayOfALoadedGame) {
    const ScratchFolder folder(false);
    {
        // The opening; flags: thinking shown, game mode, the computer starts,
        // the person passes (the computer is to move), the position prepared.
        std::ofstream out("calcul.orv", std::ios::binary);
        out << std::string(20, '2') + std::string(10, '0') + std::string(20, '1') + "7"
            << "\r\n3\r\n18\r\n12\r\n3\r\n0\r\n6\r\n0\r\n10011100011\r\n*\r\n";
    }
    EXPECT_TRUE(GameScreenMatches(Name("mend-thinking-loaded"),
                                  "key Enter\nwait 3000\nkey F7\nwait 300\nkey Enter\nwait 20000"));
}

// An empty board validated in the editor: no game begins, and the editor
// says why.
TEST_P(Mended, EmptyBoardFromTheEditor) {
    EXPECT_TRUE(GameScreenMatches(Name("mend-empty-board"),
                                  "text P\nkey Enter\nwait 300\nkey Enter\nwait 300"));
}

// A position where a capture of two pieces must be played (the man on 32
// takes 27 and 17) and the king on 46 takes one: the person to move, the
// numbers from the person's side (46 is shown as 5).
std::string CapturePosition() {
    std::string board(50, '0');
    for (auto [square, piece] :
         {std::pair{32, '1'}, {45, '1'}, {46, '3'}, {27, '2'}, {17, '2'}, {41, '2'}, {5, '2'}})
        board[static_cast<std::size_t>(square - 1)] = piece;
    return board + "7\r\n3\r\n18\r\n12\r\n3\r\n0\r\n9\r\n0\r\n00011100100\r\n*\r\n";
}

// "X Y", the middle of internal square s on the editor's board, which is
// turned (the computer's side at the bottom).
std::string ClickOn(int s) {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const int row = 9 - rules::RowOfSquare[s], column = 9 - rules::ColumnOfSquare[s];
    return std::to_string(column * W + W / 2) + " " + std::to_string(row * H + H / 2);
}

// Two kings each, 49 half-moves of kings alone counted: the person's king
// move from 28 (shown as 23) to 23 draws by the 25 moves of kings.
std::string KingsDrawnAtTheNextMove() {
    std::string board(50, '0');
    for (auto [square, piece] : {std::pair{28, '3'}, {30, '3'}, {3, '4'}, {5, '4'}})
        board[static_cast<std::size_t>(square - 1)] = piece;
    board += '7';
    return board + "\r\n3\r\n18\r\n12\r\n3\r\n0\r\n30\r\n1\r\n00010100100\r\n*\r\n" + board +
           "\r\n\r\n=\r\n49 0 1\r\n" + board + " 0\r\n";
}

// The end of a game: the result, the entry's lines gone, and the way on;
// a game drawn by the 25 moves of kings names its rule.
TEST_P(Mended, TheEndOfAGameSaysHowToGoOn) {
    const ScratchFolder folder(false);
    EXPECT_TRUE(GameScreenMatches(
        Name("mend-game-won"),
        "text P\nkey Enter\nwait 300\nclick " + ClickOn(32) +
            "\nkey Space\nkey Space\nkey Space\n"
            "click " +
            ClickOn(27) +
            "\nkey Space\nkey F2\nkey Enter\nwait 300\ntext 19\nkey Enter\nwait 500"));
    std::ofstream("dames.orv", std::ios::binary) << KingsDrawnAtTheNextMove();
    EXPECT_TRUE(GameScreenMatches(Name("mend-game-drawn"),
                                  "key Enter\nwait 3000\nkey F7\nwait 300\nkey Enter\nwait 300\n"
                                  "text 23\nkey Enter\ntext 28\nkey Enter\nwait 300"));
}

// A refused capture says which one must be played (on the 320-wide screen
// in a shorter form).
TEST_P(Mended, RefusedCaptureSaysWhy) {
    const ScratchFolder folder(false);
    std::ofstream("prise.orv", std::ios::binary) << CapturePosition();
    EXPECT_TRUE(GameScreenMatches(Name("mend-capture-refused"),
                                  "key Enter\nwait 3000\nkey F7\nwait 300\nkey Enter\nwait 300\n"
                                  "text 5\nkey Enter\nwait 300"));
}

// A save says so on the message line; F8 under the name of a saved game
// asks first.
TEST_P(Mended, ASaveSaysSo) {
    const ScratchFolder folder(false);
    EXPECT_TRUE(GameScreenMatches(Name("mend-saved-notice"),
                                  "key Enter\nwait 3000\nkey F8\nwait 200\ntext essai\n"
                                  "key Enter\nwait 300"));
}

TEST_P(Mended, SavingOverAGameAsksFirst) {
    const ScratchFolder folder(false);
    std::ofstream("essai.orv", std::ios::binary) << "ancienne partie";
    EXPECT_TRUE(GameScreenMatches(Name("mend-replace-question"),
                                  "key Enter\nwait 3000\nkey F8\nwait 200\ntext essai\n"
                                  "key Enter\nwait 300"));
}

// Every text a script's screens wrote that runs past the screen's right
// edge, past the side panel's frame for a text inside the panel, or past
// the board's edge for a text over the board (an exercise's statement; a
// message box grows to hold its text, and the chooser's list to hold its
// names, and must only stay on the screen), or
// past the board's edge on the message line, where the labels and the
// person's clock stand (but for the quit prompt, before which they give
// way), as "text" at (x, y), each once. Trailing blanks draw nothing and are not
// measured.
std::set<std::string> Golden::TextsPastTheEdge(const std::string& script) {
    platform::ClearTextLog();
    std::string error;
    if (!PlayScript(script, &error)) return {"script: " + error};
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    const int screenRight = std::min<int>(display::Layout.ScreenMaxX, platform::Screen().width - 1);
    const display::TextForms quitPrompt = display::Forms(display::TextId::QuitPrompt);
    std::set<std::string> past;
    for (const auto& e : platform::TextLog()) {
        std::string_view text = e.text;
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        const bool inPanel = e.x > 10 * W && e.y <= 10 * H + 1;
        const int listLine = (e.y - (3 * H) / 2) / 10;
        const bool inList =
            ((e.y - (3 * H) / 2) % 10 == 0 && listLine >= 1 && listLine <= game::ListLines) ||
            (e.y == H + 5 && e.text == display::Say(display::TextId::ChooserTitle));
        const bool inBox = (e.x == 4 * W && e.y == 5 * H + 2) || inList;
        const bool overBoard = e.x < 10 * W && e.y < 10 * H && !inBox;
        const bool onMessageLine = e.x == 0 && e.y == game::MessageLine() &&
                                   text != quitPrompt.text && text != quitPrompt.shorter;
        const int right = inPanel ? std::min(display::Layout.ScreenMaxX - 2, screenRight)
                          : overBoard || onMessageLine ? 10 * W
                                                       : screenRight;
        if (!text.empty() && e.x + platform::TextWidth(text) - 1 > right)
            past.insert("\"" + e.text + "\" at (" + std::to_string(e.x) + ", " +
                        std::to_string(e.y) + ")");
    }
    return past;
}

// The texts of the setup screen, the editor, the person's turn and its
// commands, the thinking display and a game's end stay inside the screen and
// the side panel on every adapter and in every language (on the 320-pixel
// screen the panel holds 17 characters: the longer texts have a shorter form
// there).
class TextsFit : public Golden {
  protected:
    void ExpectTextsInside();
};

TEST_P(TextsFit, EveryScreenKeepsItsTextsInside) {
    for (const auto language :
         {display::Language::French, display::Language::English, display::Language::Dutch}) {
        SCOPED_TRACE(display::LanguageName(language));
        const display::LanguageScope scope(language);
        ExpectTextsInside();
    }
}

void TextsFit::ExpectTextsInside() {
    const ScratchFolder folder(true);
    std::ofstream("partie.pdn", std::ios::binary) << BaljakinBoomstra;
    struct Case {
        const char* what;
        const char* script;
    };
    const Case cases[] = {
        {"the setup screen", "wait 100\nkey F1\nkey F2\nkey F1\nkey F2\nwait 100"},
        {"the editor",
         "text P\nkey Enter\nwait 100\nkey F2\nkey F4\nkey F9\nkey F9\n"
         "key F10\ntext x\nwait 100"},
        {"the person's turn and its commands",
         "key Enter\nwait 3000\nkey F2\nwait 100\nkey F4\nwait 100\nkey F5\nwait 100\n"
         "key F9\nwait 100\nkey F9\nwait 100\nkey F1\nwait 100\nkey F10\ntext x\nwait 100\n"
         "key F7\nwait 100\nkey Esc\nwait 100"},
        {"a move list of long numbers",
         "text T\nkey Enter\nwait 300\ntext 32\nkey Enter\ntext 28\nkey Enter\nwait 5000"},
        {"the thinking display", "key F9\nkey Enter\nwait 20000"},
        {"the thinking display of level 6",
         "text 6\nkey F9\nkey Enter\nwait 2000\ntext 19\nkey Enter\nwait 200\ntext 23\n"
         "key Enter\nwait 20000"},
        {"an exercise", "key F3\nwait 100\nkey Enter\nwait 100\nkey Enter\nwait 3000"},
        {"an empty board's refusal", "text P\nkey Enter\nwait 100\nkey Enter\nwait 300"},
        {"a refusal of the person's side",
         "text P\nkey Enter\nwait 100\nkey F2\nkey Enter\n"
         "wait 300"},
        {"a save over a saved game, the notices of F8, F6 and F12",
         "key Enter\nwait 3000\nkey F8\ntext essai\nkey Enter\nwait 100\nkey F8\ntext essai\n"
         "key Enter\nwait 100\nkey Enter\nwait 100\nkey F6\nwait 100\nkey F12\nwait 100"},
        {"F8's refused names",
         "key Enter\nwait 3000\nkey F8\ntext a.b\nkey Enter\nkey Esc\n"
         "key F8\ntext parties\nkey Enter\nkey Esc\nwait 100"},
        {"the review of a loaded game and of the game taken up from it",
         "key Enter\nwait 3000\nkey F7\nwait 100\nkey Enter\nwait 300\nkey Enter\nwait 300\n"
         "key Home\nkey Right\nkey Right\nwait 100\nkey F6\nwait 300\nkey F11\nwait 100\n"
         "key Enter\nwait 100\nkey Home\nkey Esc\nwait 100"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextsPastTheEdge(c.script), std::set<std::string>{}) << c.what;

    // A file loaded by F7 in the person's turn, the only one it lists.
    struct FileCase {
        const char* what;
        const char* file;
        std::string content;
        const char* script;  // after the load
    };
    const FileCase fileCases[] = {
        {"an invalid file's line", "ligne.orv", "\r\n", "key Esc\nwait 100"},
        {"an invalid file's move", "coup.pdn", "1. 32-28 19-23 2. 33-29 *\n", "key Esc\nwait 100"},
        {"an invalid file's start", "depart.pdn", "[FEN \"W:W1:B2\"]\n*\n", "key Esc\nwait 100"},
        {"the refusals of a capture", "prise.orv", CapturePosition(),
         "text 5\nkey Enter\ntext 6\nkey Enter\nwait 100"},
        {"a game drawn by its kings' moves", "dames.orv", KingsDrawnAtTheNextMove(),
         "text 23\nkey Enter\ntext 28\nkey Enter\nwait 100"},
        {"a game that had ended", "finie.pdn", "[Result \"2-0\"]\n1. 32-28 19-23 2-0\n",
         "wait 100"},
        {"the review at a game's end", "revue.pdn", "[Result \"2-0\"]\n1. 32-28 19-23 2-0\n",
         "key F11\nwait 100\nkey Enter\nwait 100\nkey Esc\nwait 100"},
        {"a name longer than the widest box",
         "lidraughts_2021.03.04_alice_vs_bob_the_final_of_the_club_championship.pdn",
         "1. 32-28 *\n", "wait 100"},
    };
    for (const FileCase& c : fileCases) {
        std::ofstream(c.file, std::ios::binary) << c.content;
        EXPECT_EQ(TextsPastTheEdge("key Enter\nwait 3000\nkey F7\nwait 100\nkey Enter\nwait 100\n" +
                                   std::string(c.script)),
                  std::set<std::string>{})
            << c.what;
        std::filesystem::remove(c.file);
    }
}

// The game in English and in Dutch: the setup screen, the editor, the
// person's first turn, the chooser of F3 and the end of a game won, each
// with its texts in the language and in the short forms of the narrow screen.
class Translated : public Golden {};

TEST_P(Translated, TheScreensInEnglishAndDutch) {
    struct Case {
        const char* what;
        bool exercises;
        std::string script;
    };
    const Case cases[] = {
        {"setup", false, "wait 100"},
        {"editor", false, "text P\nkey Enter\nwait 300"},
        {"turn", false, "key Enter\nwait 3000"},
        {"chooser", true, "key F3\nwait 300"},
        {"game-won", false,
         "text P\nkey Enter\nwait 300\nclick " + ClickOn(32) +
             "\nkey Space\nkey Space\nkey Space\nclick " + ClickOn(27) +
             "\nkey Space\nkey F2\nkey Enter\nwait 300\ntext 19\nkey Enter\nwait 500"},
    };
    for (const auto language : {display::Language::English, display::Language::Dutch}) {
        const display::LanguageScope scope(language);
        for (const Case& c : cases) {
            const ScratchFolder folder(c.exercises);
            EXPECT_TRUE(GameScreenMatches(
                Name(std::string(c.what) + "-" + std::string(display::LanguageName(language))),
                c.script));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, Translated, ::testing::Values("vga", "cga"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Adapters, TextsFit, ::testing::Values("vga", "ega", "herc", "cga", "mcga"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Adapters, Mended, ::testing::Values("vga", "ega", "herc", "cga", "mcga"),
                         [](const auto& info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(Adapters, Golden, ::testing::Values("vga", "ega", "herc", "cga", "mcga"),
                         [](const auto& info) { return std::string(info.param); });

// The review of a PDN game loaded with F7, three half-moves back from its
// end: the position's board with the move that led there framed, the list
// around it with that move marked, the help lines, the position named under
// the board and the engine's best move on the message line.
using Review = Golden;

TEST_P(Review, ThreeHalfMovesBackWithTheEnginesView) {
    const ScratchFolder folder(false);
    std::ofstream("partie.pdn", std::ios::binary) << BaljakinBoomstra;
    EXPECT_TRUE(GameScreenMatches(Name("review"),
                                  "key Enter\nwait 3000\nkey F7\nwait 300\nkey Enter\nwait 500\n"
                                  "key Left\nkey Left\nkey Left\nwait 300\nkey Enter\nwait 1000"));
}

INSTANTIATE_TEST_SUITE_P(Adapters, Review, ::testing::Values("vga", "cga"),
                         [](const auto& info) { return std::string(info.param); });

// The computer's move keeps its origin and final squares framed while the
// person's turn waits (the cursor on 33, its own mark); the person's first
// square, the man on 32, takes the frame away.
using LastMove = Golden;

TEST_P(LastMove, FramedFromTheComputersMoveToThePersonsFirstSquare) {
    const std::string framed = Name("last-move") + ".screen.png";
    const std::string entered = Name("last-move-entered") + ".screen.png";
    std::remove(framed.c_str());
    std::remove(entered.c_str());
    ClearScreen();
    BeginDefaultGame(*session);
    // The opening move is drawn at random: the same one every time.
    platform::Randomize(TitleSeed);
    platform::headless::PushScreenshot(framed);
    platform::headless::PushText(std::to_string(match.ShownNumber(32)));
    platform::headless::PushKey(platform::keys::Enter);
    platform::headless::PushScreenshot(entered);
    EXPECT_THROW(game::PlayCycle(*session), platform::ScriptEnded);
    RgbImage first, second;
    ASSERT_TRUE(ReadPng(framed, first)) << "the person's turn never waited for input";
    ASSERT_TRUE(ReadPng(entered, second)) << "the second square was never asked for";
    std::remove(framed.c_str());
    std::remove(entered.c_str());
    EXPECT_TRUE(MatchesGolden(Name("last-move"), first));
    EXPECT_TRUE(MatchesGolden(Name("last-move-entered"), second));
}

// A colour screen and a two-colour one, where only the frame's thickness
// tells it from the cursor's.
INSTANTIATE_TEST_SUITE_P(Adapters, LastMove, ::testing::Values("vga", "herc"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
