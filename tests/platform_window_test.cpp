// The window backend's input on SDL's dummy video driver, fed with events as
// the window system would send them: clicks and keys in the order given, and
// a flush that drops every press made before it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/pointer.h"

using namespace platform;

namespace {

class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = CurrentBackend();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        UseBackend(Backend::Window);
        ASSERT_TRUE(SelectAdapter("vga"));
        int driver = Detect, mode = 0;
        InitGraph(driver, mode, "");
        if (GraphResult() != GrOk) GTEST_SKIP() << "no dummy window: " << GraphErrorText();
        // At the framebuffer's size: window and framebuffer pixels are one.
        for (Uint32 id = 1; id < 100; ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id)) {
                SDL_SetWindowSize(window, 640, 480);
                break;
            }
        PumpEvents();
        PointerSetRange(640, 480);
    }
    void TearDown() override {
        CloseGraph();
        ::unsetenv("SDL_VIDEODRIVER");
        UseBackend(previous);
    }

    static void Push(const SDL_Event& e) {
        SDL_Event copy = e;
        ASSERT_EQ(SDL_PushEvent(&copy), 1) << SDL_GetError();
    }
    static void Button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void Click(int x, int y) {
        Button(true, x, y);
        Button(false, x, y);
    }
    static void Text(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        Push(e);
    }

    // The position editor's way of taking input: the pointer first, a key
    // only when no click; "x@X" for a click at X, the key's character else.
    static std::vector<std::string> TakeAsTheEditorDoes(std::size_t wanted) {
        std::vector<std::string> taken;
        for (int poll = 0; poll < 400 && taken.size() < wanted; ++poll) {
            std::int16_t x = 0, y = 0, b = 0;
            PointerRead(x, y, b);
            if (b == 1) taken.push_back("x@" + std::to_string(x));
            else if (KeyPressed()) taken.push_back(std::string(1, char(ReadKey())));
        }
        return taken;
    }

    Backend previous = Backend::Headless;
};

// Events that arrive all at once, as between two polls of a busy program,
// are taken in the order given.
TEST_F(WindowInput, ClicksAndKeysAreTakenInTheirOrder) {
    Click(100, 50);
    for (int i = 0; i < 3; ++i) Text(" ");
    Click(300, 50);
    Text(" ");
    EXPECT_EQ(TakeAsTheEditorDoes(6),
              (std::vector<std::string>{"x@100", " ", " ", " ", "x@300", " "}));

    // A key typed before a click is read before the click.
    Text("a");
    Click(200, 60);
    Text("b");
    EXPECT_EQ(TakeAsTheEditorDoes(3), (std::vector<std::string>{"a", "x@200", "b"}));
}

// A flush drops the clicks and keys given before it, and a button still held
// from before it does not count until it is pressed again.
TEST_F(WindowInput, AFlushDropsThePressesMadeBeforeIt) {
    Click(100, 50);
    Text("z");
    Button(true, 150, 50);  // held over the flush
    SDL_Delay(10);
    FlushKeys();
    std::int16_t x = 0, y = 0, b = 0;
    for (int i = 0; i < 5; ++i) {
        PointerRead(x, y, b);
        EXPECT_EQ(b, 0) << "read " << i;
    }
    EXPECT_FALSE(KeyPressed());
    Button(false, 150, 50);
    Click(300, 50);
    EXPECT_EQ(TakeAsTheEditorDoes(1), (std::vector<std::string>{"x@300"}));
    // A press held after the flush is reported for as long as it is held.
    Button(true, 250, 50);
    SDL_Delay(10);  // the window polls its events at most every few milliseconds
    for (int i = 0; i < 3; ++i) {
        PointerRead(x, y, b);
        EXPECT_EQ(b, 1) << "read " << i;
    }
    Button(false, 250, 50);
    SDL_Delay(10);
    PointerRead(x, y, b);
    EXPECT_EQ(b, 0);
}

Uint32 TypeK(Uint32, void*) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "k");
    SDL_PushEvent(&e);
    return 0;
}

// A loop that only polls the keys sleeps until the clock's next second, the
// only change it can show, or until an input, which it sees at once.
TEST_F(WindowInput, AWaitingLoopWakesAtTheNextSecondOrAtAnInput) {
    FlushKeys();
    EXPECT_FALSE(KeyPressed());
    const ClockTime before = GetTime();
    EXPECT_FALSE(KeyPressed());
    const ClockTime after = GetTime();
    EXPECT_NE(after.second, before.second) << "the second poll did not wait for the next second";
    // Just past a second, a key typed 100 ms later ends the wait in that second.
    const SDL_TimerID timer = SDL_AddTimer(100, TypeK, nullptr);
    ASSERT_NE(timer, 0) << SDL_GetError();
    EXPECT_TRUE(KeyPressed());
    EXPECT_EQ(GetTime().second, after.second) << "the key waited for the clock";
    SDL_RemoveTimer(timer);
    EXPECT_EQ(ReadKey(), 'k');
}

// A loop that reads only keys is not held up by a click before a key.
TEST_F(WindowInput, KeysAloneAreNotHeldUpByClicks) {
    Click(100, 50);
    Text("k");
    int polls = 0;
    while (!KeyPressed() && polls < 100) ++polls;
    EXPECT_LT(polls, 100);
    EXPECT_EQ(ReadKey(), 'k');
    Click(100, 50);
    Text("m");
    SDL_Delay(10);
    EXPECT_EQ(ReadKey(), 'm');
}

}  // namespace
