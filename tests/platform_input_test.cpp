// Keys, the headless script, the console line, the pointer, the clock, the
// random generator, the directory search and the PNG files.
#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/keymap.h"
#include "platform/png.h"
#include "platform/pointer.h"
#include "platform/random.h"
#include "platform/window.h"

using namespace platform;

namespace {

std::vector<std::uint8_t> Codes(const MappedKey& k) {
    return {k.codes.begin(), k.codes.begin() + k.count};
}

TEST(PlatformKeys, KeyDownEventsGiveTheirDosCodes) {
    using V = std::vector<std::uint8_t>;
    struct Case {
        SDL_Keycode key;
        Uint16 mod;
        V codes;
    };
    const Case table[] = {
        {SDLK_RETURN, 0, {13}},
        {SDLK_KP_ENTER, KMOD_NUM, {13}},
        {SDLK_ESCAPE, 0, {27}},
        {SDLK_BACKSPACE, 0, {8}},
        {SDLK_TAB, 0, {9}},
        {SDLK_F1, 0, {0, 59}},
        {SDLK_F2, KMOD_SHIFT, {0, 60}},
        {SDLK_F5, 0, {0, 63}},
        {SDLK_F9, 0, {0, 67}},
        {SDLK_F10, 0, {0, 68}},
        {SDLK_UP, 0, {0, 72}},
        {SDLK_DOWN, 0, {0, 80}},
        {SDLK_LEFT, 0, {0, 75}},
        {SDLK_RIGHT, 0, {0, 77}},
        {SDLK_HOME, 0, {0, 71}},
        {SDLK_END, 0, {0, 79}},
        {SDLK_PAGEUP, 0, {0, 73}},
        {SDLK_PAGEDOWN, 0, {0, 81}},
        // The keypad without NumLock is the cursor block; with it, digits
        // arrive as text.
        {SDLK_KP_8, 0, {0, 72}},
        {SDLK_KP_2, 0, {0, 80}},
        {SDLK_KP_4, 0, {0, 75}},
        {SDLK_KP_6, 0, {0, 77}},
        {SDLK_KP_7, 0, {0, 71}},
        {SDLK_KP_9, 0, {0, 73}},
        {SDLK_KP_1, 0, {0, 79}},
        {SDLK_KP_3, 0, {0, 81}},
        {SDLK_KP_8, KMOD_NUM, {}},
        {SDLK_KP_5, 0, {}},
        // Printable keys come as text input, not here.
        {SDLK_a, 0, {}},
        {SDLK_a, KMOD_SHIFT, {}},
        {SDLK_SPACE, 0, {}},
        {SDLK_3, 0, {}},
        {SDLK_c, KMOD_LCTRL, {3}},
        {SDLK_LSHIFT, KMOD_SHIFT, {}},
    };
    for (const Case& c : table) {
        const MappedKey k = MapKeyDown(c.key, c.mod);
        EXPECT_EQ(Codes(k), c.codes) << SDL_GetKeyName(c.key) << " mod " << c.mod;
        EXPECT_FALSE(k.screenshot);
        EXPECT_FALSE(k.fullScreen);
    }
    const MappedKey f12 = MapKeyDown(SDLK_F12, 0);
    EXPECT_TRUE(f12.screenshot);
    EXPECT_EQ(f12.count, 0);
    // Alt+Enter is the window's: full screen or back, no key for the game.
    for (const std::int32_t enter : {SDLK_RETURN, SDLK_KP_ENTER})
        for (const std::uint16_t alt : {KMOD_LALT, KMOD_RALT}) {
            const MappedKey k = MapKeyDown(enter, alt);
            EXPECT_TRUE(k.fullScreen);
            EXPECT_EQ(k.count, 0);
        }
    EXPECT_FALSE(MapKeyDown(SDLK_RETURN, KMOD_CTRL).fullScreen);
}

TEST(PlatformKeys, TextInputGivesCharacterCodes) {
    using V = std::vector<std::uint8_t>;
    const std::pair<const char*, V> table[] = {
        {"a", {'a'}},  {"A", {'A'}},  {" ", {32}},        {"7", {'7'}},
        {"é", {0x82}}, {"è", {0x8A}}, {"à", {0x85}},      {"ç", {0x87}},
        {"É", {0x90}}, {"€", {'?'}},  {"ab", {'a', 'b'}}, {"\x01", {}},
    };
    for (auto& [text, codes] : table) EXPECT_EQ(MapTextInput(text), codes) << text;
}

class PlatformHeadless : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(headless::Start("vga"));
        char pattern[] = "/tmp/orvande-platform-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(getcwd(old_, sizeof old_));
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(old_), 0);
        std::filesystem::remove_all(dir_);
        headless::Reset();
    }
    std::string dir_;
    char old_[4096] = {};
};

TEST_F(PlatformHeadless, ScriptKeysArriveInOrderWithTheirCodes) {
    std::string error;
    ASSERT_TRUE(
        headless::LoadScript("# a comment\n"
                             "key Enter\n"
                             "\n"
                             "key f2\n"
                             "key 65\n"
                             "text aé b\n"
                             "key PgDn\r\n"
                             "key Esc",
                             &error))
        << error;
    const std::vector<std::uint8_t> expected{13, 0, 60, 65, 'a', 0x82, ' ', 'b', 0, 81, 27};
    std::vector<std::uint8_t> got;
    for (std::size_t i = 0; i < expected.size(); ++i) got.push_back(ReadKey());
    EXPECT_EQ(got, expected);
    EXPECT_THROW(ReadKey(), ScriptEnded);
}

TEST_F(PlatformHeadless, ScriptErrorsNameTheLine) {
    const std::pair<const char*, const char*> bad[] = {
        {"key Enter\nkey Hyper\n", "line 2: unknown key 'Hyper'"},
        {"# jump\r\njump 3\n", "line 2: unknown item 'jump'"},
        {"key\n", "line 1: key wants one name or code"},
        {"key 300\n", "line 1: key code out of 0..255"},
        {"click 10\n", "line 1: click wants X Y [BUTTONS]"},
        {"click 1 2 3 4\n", "line 1: click wants X Y [BUTTONS]"},
        {"wait -5\n", "line 1: wait wants milliseconds"},
        {"wait\n", "line 1: wait wants milliseconds"},
        {"\n\nshot\n", "line 3: shot wants a file name"},
    };
    for (auto [script, reason] : bad) {
        std::string error;
        EXPECT_FALSE(headless::LoadScript(script, &error)) << script;
        EXPECT_EQ(error, reason) << script;
    }
    // A line may be as long as a script needs, and no longer.
    const std::string longest = "text " + std::string(headless::MaxScriptLine - 5, 'a');
    std::string error;
    EXPECT_FALSE(headless::LoadScript("key Enter\n" + longest + "a\n", &error));
    EXPECT_EQ(error,
              "line 2: longer than " + std::to_string(headless::MaxScriptLine) + " characters");
    // A refused script queues nothing, not even its good lines.
    EXPECT_THROW(ReadKey(), ScriptEnded);
    EXPECT_TRUE(headless::LoadScript(longest + "\r\n", &error)) << error;
    headless::Reset();
}

TEST_F(PlatformHeadless, PushedInputIsTakenInOrder) {
    headless::PushKey('x');
    headless::PushExtendedKey(keys::F10);
    headless::PushText("42");
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'x');
    EXPECT_EQ(ReadKey(), 0);
    EXPECT_EQ(ReadKey(), keys::F10);
    EXPECT_EQ(ReadKey(), '4');
    // A flush empties the queue but keeps what the script has not reached.
    FlushKeys();
    EXPECT_EQ(ReadKey(), '2');
    headless::Reset();
    headless::PushKey('q');
    headless::Reset();
    EXPECT_THROW(ReadKey(), ScriptEnded);
}

TEST_F(PlatformHeadless, PollingAnExhaustedScriptEndsAfterAGrace) {
    headless::PushKey('k');
    // A drain of the queue does not end the run...
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(ReadKey(), 'k');
    EXPECT_FALSE(KeyPressed());
    // ...an endless polling loop does.
    int polls = 0;
    EXPECT_THROW(
        {
            while (!KeyPressed()) ++polls;
        },
        ScriptEnded);
    EXPECT_GT(polls, 10);
    EXPECT_LT(polls, 1000);
}

TEST_F(PlatformHeadless, WaitsLetTheClockRunAndHoldInputBack) {
    headless::SetClock(10, 0, 0);
    headless::PushWait(2000);
    headless::PushKey('z');
    int polls = 0;
    while (!KeyPressed()) ++polls;
    const ClockTime t = GetTime();
    EXPECT_EQ(t.hour, 10);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 2);
    EXPECT_GE(polls, 150);
    EXPECT_EQ(ReadKey(), 'z');
    // Delay advances the clock too, by exactly its time.
    Delay(1250);
    const ClockTime u = GetTime();
    EXPECT_EQ(u.second, 3);
    EXPECT_EQ(u.hundredths, t.hundredths + 25);
}

TEST_F(PlatformHeadless, ControlledClockFreezesAndWrapsAtMidnight) {
    headless::SetClock(23, 59, 59);
    headless::AdvanceClock(1500);
    ClockTime t = GetTime();
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 0);
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.hundredths, 50);
    headless::FreezeClock(true);
    Delay(5000);
    headless::PushWait(1000);
    headless::PushKey('w');
    EXPECT_EQ(ReadKey(), 'w');  // the wait ends although the clock stands
    t = GetTime();
    EXPECT_EQ(t.second, 0);
    EXPECT_EQ(t.hundredths, 50);
    headless::FreezeClock(false);
    Delay(500);
    EXPECT_EQ(GetTime().second, 1);
}

TEST_F(PlatformHeadless, ClickHoldsItsButtonsUntilReadThenReleases) {
    PointerSetRange(640, 480);
    std::string error;
    ASSERT_TRUE(headless::LoadScript("click 100 50\nclick 700 900 2\nkey Space\n", &error))
        << error;
    std::int16_t x = -1, y = -1, b = -1;
    EXPECT_FALSE(KeyPressed());
    PointerRead(x, y, b);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    EXPECT_EQ(b, 1);
    PointerRead(x, y, b);  // still down until the next poll
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(KeyPressed());  // releases, then the right button at the edge
    PointerRead(x, y, b);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 479);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(KeyPressed());
    PointerRead(x, y, b);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(ReadKey(), ' ');
    // The program moves the pointer; the range holds.
    PointerMoveTo(220, 205);
    PointerRead(x, y, b);
    EXPECT_EQ(x, 220);
    EXPECT_EQ(y, 205);
    PointerSetRange(200, 200);
    PointerRead(x, y, b);
    EXPECT_EQ(x, 199);
    EXPECT_EQ(y, 199);
    PointerMoveTo(-5, -5);
    PointerRead(x, y, b);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// The waits that a tap ends take keys and presses of the left button in
// their order; a button still held is no new tap, nor is another button.
TEST_F(PlatformHeadless, KeysAndTapsAreReadInTheirOrder) {
    PointerSetRange(640, 480);
    headless::PushKey('a');
    headless::PushClick(100, 50, 1, /*release=*/false);
    headless::PushExtendedKey(keys::F7);
    headless::PushClick(30, 40, 2);
    headless::PushClick(200, 60);
    headless::PushExtendedKey(keys::F3);
    headless::PushKey('b');
    KeyOrClick in = ReadKeyOrClick();
    EXPECT_FALSE(in.clicked);
    EXPECT_EQ(in.code, 'a');
    in = ReadKeyOrClick();
    ASSERT_TRUE(in.clicked);
    EXPECT_EQ(std::pair(in.x, in.y), std::pair(100, 50));
    in = ReadKeyOrClick();  // the button is still down
    EXPECT_FALSE(in.clicked);
    EXPECT_TRUE(in.extended);
    EXPECT_EQ(in.code, keys::F7);
    in = ReadKeyOrClick();
    ASSERT_TRUE(in.clicked) << "the right button's click was taken";
    EXPECT_EQ(std::pair(in.x, in.y), std::pair(200, 60));
    // One code at a time: the extended key's second code stays for ReadKey.
    in = ReadCodeOrClick();
    EXPECT_FALSE(in.clicked);
    EXPECT_FALSE(in.extended);
    EXPECT_EQ(in.code, keys::Extended);
    EXPECT_EQ(ReadKey(), keys::F3);
    EXPECT_EQ(ReadKeyOrClick().code, 'b');
    EXPECT_THROW(ReadKeyOrClick(), ScriptEnded);
}

TEST_F(PlatformHeadless, AClickTheProgramNeverReadsDoesNotBlockTheScript) {
    headless::PushClick(10, 10);
    headless::PushKey('n');
    EXPECT_EQ(ReadKey(), 'n');
}

// A flush lets go of a click already handed out, read or not, and keeps the
// script's next items.
TEST_F(PlatformHeadless, AFlushLetsGoOfAClickHandedOut) {
    PointerSetRange(640, 480);
    for (const bool read : {false, true}) {
        SCOPED_TRACE(read ? "read before the flush" : "not read");
        headless::PushClick(100, 50);
        headless::PushKey('n');
        std::int16_t x = -1, y = -1, b = -1;
        EXPECT_FALSE(KeyPressed());  // the click is handed out
        if (read) {
            PointerRead(x, y, b);
            ASSERT_EQ(b, 1);
        }
        FlushKeys();
        PointerRead(x, y, b);
        EXPECT_EQ(b, 0);
        EXPECT_TRUE(KeyPressed());
        EXPECT_EQ(ReadKey(), 'n');
    }
}

TEST_F(PlatformHeadless, ReadLineEchoesEditsAndEnds) {
    SetFillPattern({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 1);
    Bar(0, 0, 200, 40);
    headless::PushText("abc");
    headless::PushKey(keys::Backspace);
    headless::PushText("dé");
    headless::PushExtendedKey(keys::Left);  // ignored
    headless::PushKey(keys::Enter);
    TextColor(14);
    GotoXY(3, 2);
    EXPECT_EQ(ReadLine(), "abdé");
    // Echo in cells of 8 x 8 from column 3, row 2: (16, 8).
    auto cellHas = [](int cell, int colour) {
        for (int y = 8; y < 16; ++y)
            for (int x = 16 + 8 * cell; x < 24 + 8 * cell; ++x)
                if (GetPixel(x, y) == colour) return true;
        return false;
    };
    for (int cell = 0; cell < 4; ++cell) EXPECT_TRUE(cellHas(cell, 14)) << cell;
    EXPECT_FALSE(cellHas(4, 14));  // "c" was erased, nothing after "é"
    EXPECT_FALSE(cellHas(4, 0));   // nor was the cell after it touched
    EXPECT_EQ(GetPixel(15, 10), 1);
    // Esc clears the line; the length is limited.
    headless::PushText("xyz");
    headless::PushKey(keys::Escape);
    headless::PushText("0123456789");
    headless::PushKey(keys::Enter);
    GotoXY(1, 4);
    EXPECT_EQ(ReadLine(8), "01234567");
    headless::PushKey(keys::Enter);
    EXPECT_EQ(ReadLine(), "");
}

TEST_F(PlatformHeadless, ClrScrClearsTheGraphicsScreen) {
    SetFillPattern({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, 4);
    Bar(0, 0, 639, 479);
    ClrScr();
    EXPECT_EQ(std::count(Screen().pixels.begin(), Screen().pixels.end(), 0), 640 * 480);
}

// Reads a PNG back through libpng: width, height and RGB rows.
bool ReadPng(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return true;
}

TEST_F(PlatformHeadless, PngHoldsTheFramebufferThroughThePalette) {
    for (int c = 0; c < 16; ++c) PutPixel(c, 3, c);
    SetColor(12);
    OutTextXY(100, 100, "Fin");
    std::string error;
    ASSERT_TRUE(WritePng("screen.png", &error)) << error;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    ASSERT_TRUE(ReadPng("screen.png", w, h, rgb));
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 480);
    const Framebuffer& f = Screen();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = f.palette[f.pixels[y * w + x]];
            const std::uint8_t* p = &rgb[3 * (y * w + x)];
            ASSERT_EQ(p[0], c.r) << x << "," << y;
            ASSERT_EQ(p[1], c.g);
            ASSERT_EQ(p[2], c.b);
        }
    EXPECT_EQ(rgb[3 * (3 * w + 14)], 0xFF);  // yellow
    EXPECT_EQ(rgb[3 * (3 * w + 14) + 2], 0x55);
    EXPECT_FALSE(WritePng("no/such/dir/x.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(PlatformHeadless, ScreenshotsTakeNewNamesAndNeverOverwrite) {
    { std::ofstream("orvande-001.png") << "keep"; }
    EXPECT_EQ(SaveScreenshot(), "orvande-002.png");
    headless::PushKey(keys::Enter);
    std::string error;
    ASSERT_TRUE(headless::LoadScript("key F12\nshot named.png\ntext a\n", &error));
    EXPECT_EQ(ReadKey(), keys::Enter);
    EXPECT_EQ(ReadKey(), 'a');  // F12 queues no key
    std::ifstream kept("orvande-001.png");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "keep");
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb;
    EXPECT_TRUE(ReadPng("orvande-002.png", w, h, rgb));
    EXPECT_TRUE(ReadPng("orvande-003.png", w, h, rgb));
    EXPECT_TRUE(ReadPng("named.png", w, h, rgb));
    EXPECT_EQ(w, 640);
}

TEST_F(PlatformHeadless, FindFilesListsMatchingRegularFilesInDirectoryOrder) {
    for (const char* name : {"a.orv", "B.ORV", "c.dat", "d.orv.bak", ".hidden.orv", "e.orv"})
        std::ofstream(name) << "x";
    ASSERT_EQ(mkdir("dir.orv", 0755), 0);
    ASSERT_EQ(symlink("a.orv", "link.orv"), 0);
    ASSERT_EQ(symlink("nowhere", "dangling.orv"), 0);
    std::vector<std::string> order;  // what the system returns, filtered by hand
    DIR* d = opendir(".");
    while (dirent* e = readdir(d)) {
        const std::string n = e->d_name;
        if (n == "a.orv" || n == "B.ORV" || n == "e.orv" || n == "link.orv") order.push_back(n);
    }
    closedir(d);
    EXPECT_EQ(FindFiles("*.orv"), order);
    EXPECT_EQ(FindFiles("*.dat"), std::vector<std::string>{"c.dat"});
    EXPECT_EQ(FindFiles("?.DAT"), std::vector<std::string>{"c.dat"});
    EXPECT_TRUE(FindFiles("*.none").empty());
}

TEST(PlatformRandom, SameSeedSameSequenceAndWithinRange) {
    Randomize(1234);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 100; ++i) first.push_back(Random(50));
    Randomize(1234);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random(50), first[i]);
    Randomize(1235);
    std::vector<std::uint32_t> other;
    for (int i = 0; i < 100; ++i) other.push_back(Random(50));
    EXPECT_NE(first, other);
    Randomize(7);
    std::vector<int> seen(15, 0);
    double sum = 0;
    for (int i = 0; i < 15000; ++i) {
        const std::uint32_t r = Random(15);
        ASSERT_LT(r, 15u);
        ++seen[r];
        const double u = RandomReal();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        sum += u;
    }
    for (int n : seen) EXPECT_NEAR(n, 1000, 150);
    EXPECT_NEAR(sum / 15000, 0.5, 0.02);
    EXPECT_EQ(Random(1), 0u);
}

}  // namespace

namespace {

// The picture fills the window as far as its proportions allow: at a whole
// scale when that fills four fifths of the largest that fits, else at the
// largest, centred either way.
TEST(PlatformWindow, FrameIsScaledToFitWithItsProportionsKept) {
    struct Case {
        int dw, dh, fw, fh;
        platform::Letterbox box;
    };
    const Case table[] = {
        {640, 480, 640, 480, {0, 0, 640, 480}},
        {1280, 960, 640, 480, {0, 0, 1280, 960}},
        {1300, 980, 640, 480, {10, 10, 1280, 960}},
        {1400, 960, 640, 480, {60, 0, 1280, 960}},
        {1920, 1080, 320, 200, {160, 40, 1600, 1000}},
        {1440, 700, 720, 348, {0, 2, 1440, 696}},
        // A maximised window on a 1024 x 768 desktop: the largest scale, not
        // 1; a window a little larger than the picture keeps it whole.
        {1024, 720, 640, 480, {32, 0, 960, 720}},
        {760, 540, 640, 480, {60, 30, 640, 480}},
        {1000, 700, 640, 480, {33, 0, 933, 700}},
        {1000, 800, 640, 480, {0, 25, 1000, 750}},
        // Smaller than the picture: shrunk, the proportions kept.
        {400, 300, 640, 480, {0, 0, 400, 300}},
        {640, 200, 640, 480, {187, 0, 266, 200}},
    };
    for (const Case& c : table) {
        const platform::Letterbox b = platform::FitFrame(c.dw, c.dh, c.fw, c.fh);
        EXPECT_EQ(b.x, c.box.x) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.y, c.box.y) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.w, c.box.w) << c.dw << "x" << c.dh;
        EXPECT_EQ(b.h, c.box.h) << c.dw << "x" << c.dh;
    }
}

// The window opens with its picture as large as the desktop's usable area
// allows, a title bar's room left: no longer 640 x 480 on a 1024 x 768
// desktop.
TEST(PlatformWindow, TheWindowOpensAsLargeAsTheDesktopAllows) {
    struct Case {
        int uw, uh, w, h;
    };
    for (const Case c : {Case{1024, 768, 960, 720}, Case{800, 600, 640, 480},
                         Case{1920, 1080, 1280, 960}, Case{2560, 1440, 1856, 1392}}) {
        const platform::WindowSize size = platform::InitialWindowSize(c.uw, c.uh, 640, 480);
        EXPECT_EQ(size.w, c.w) << c.uw << "x" << c.uh;
        EXPECT_EQ(size.h, c.h) << c.uw << "x" << c.uh;
    }
}

TEST(PlatformWindow, PointerPositionsMapToFramebufferPixels) {
    struct Case {
        int wx, wy, ww, wh, dw, dh, fx, fy;
    };
    const Case table[] = {
        {0, 0, 640, 480, 640, 480, 0, 0},
        {639, 479, 640, 480, 640, 480, 639, 479},
        {60, 0, 1400, 960, 1400, 960, 0, 0},
        {61, 1, 1400, 960, 1400, 960, 0, 0},
        {62, 2, 1400, 960, 1400, 960, 1, 1},
        {1339, 959, 1400, 960, 1400, 960, 639, 479},
        {59, 10, 1400, 960, 1400, 960, -1, 5},
        {1340, 10, 1400, 960, 1400, 960, 640, 5},
        // A high-density screen: the window counts half the drawable pixels.
        {30, 0, 700, 480, 1400, 960, 0, 0},
        {350, 240, 700, 480, 1400, 960, 320, 240},
    };
    for (const Case& c : table) {
        int fx = 0, fy = 0;
        platform::WindowToFrame(c.wx, c.wy, c.ww, c.wh, c.dw, c.dh, 640, 480, fx, fy);
        EXPECT_EQ(fx, c.fx) << c.wx << "," << c.wy << " in " << c.dw;
        EXPECT_EQ(fy, c.fy) << c.wx << "," << c.wy << " in " << c.dw;
    }
}

}  // namespace

namespace {

TEST(PlatformHeadlessPointer, LoopsReadingOnlyThePointerEnd) {
    ASSERT_TRUE(platform::headless::Start("vga"));
    platform::headless::PushClick(30, 40);
    EXPECT_FALSE(platform::KeyPressed());
    std::int16_t x = 0, y = 0, b = 0;
    int reads = 0;
    // Waiting for the release with the pointer alone.
    do {
        platform::PointerRead(x, y, b);
        ASSERT_LT(++reads, 1000);
    } while (b != 0);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);
    // With the script exhausted, a loop waiting for a click is ended.
    EXPECT_THROW(
        {
            for (;;) platform::PointerRead(x, y, b);
        },
        platform::ScriptEnded);
}

}  // namespace
