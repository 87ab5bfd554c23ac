// The person's turn and the position editor in the window backend (SDL's
// dummy video driver), fed with the events the window system sends: a click
// made while the computer moves is not used by the next turn, and the
// editor takes clicks and keys in the order given.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "display/display.h"
#include "display/layout.h"
#include "game/computer_turn.h"
#include "game/editor.h"
#include "game/human_turn.h"
#include "game/main_loop.h"
#include "game/move_entry.h"
#include "game/session.h"
#include "platform/backend.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/pointer.h"
#include "rules/board.h"

namespace {

using rules::Square;

// Events pushed from SDL's timer thread, some time after the test asked.
std::vector<SDL_Event> later, quit;
Uint32 PushLater(Uint32, void* events) {
    for (SDL_Event e : *static_cast<std::vector<SDL_Event>*>(events)) SDL_PushEvent(&e);
    return 0;
}

SDL_Event Button(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    return e;
}
SDL_Event Quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
}

class WindowPlay : public ::testing::Test {
  protected:
    void SetUp() override {
        previous = platform::CurrentBackend();
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        platform::UseBackend(platform::Backend::Window);
        ASSERT_TRUE(platform::SelectAdapter("vga"));
        if (!game::StartGraphics()) GTEST_SKIP() << platform::GraphErrorText();
        // The window opens as large as the dummy desktop allows: at the
        // framebuffer's size, its pixels and the framebuffer's are one.
        for (Uint32 id = 1; id < 100; ++id)
            if (SDL_Window* window = SDL_GetWindowFromID(id)) {
                SDL_SetWindowSize(window, 640, 480);
                break;
            }
        W = display::Layout.CellWidth;
        H = display::Layout.CellHeight;
        // The square images: the title makes them, a key ends it.
        SDL_Event key = Text(" ");
        SDL_PushEvent(&key);
        display::TitleScreen();
        match.MoveNumber = 1;
        // Window and framebuffer pixels are one: the pointer lands where sent.
        SDL_Event motion{};
        motion.type = SDL_MOUSEMOTION;
        motion.motion.x = 123;
        motion.motion.y = 45;
        SDL_PushEvent(&motion);
        SDL_Delay(10);
        std::int16_t x = 0, y = 0, b = 0;
        platform::PointerRead(x, y, b);
        ASSERT_EQ(x, 123);
        ASSERT_EQ(y, 45);
    }
    void TearDown() override {
        later.clear();
        platform::CloseGraph();
        ::unsetenv("SDL_VIDEODRIVER");
        platform::UseBackend(previous);
    }
    // The centre of internal square s as the board stands.
    std::pair<int, int> PointOf(Square s) const {
        int row = rules::RowOfSquare[s], column = rules::ColumnOfSquare[s];
        if (match.Settings.ComputerAtBottom) {
            row = 9 - row;
            column = 9 - column;
        }
        return {column * W + W / 2, row * H + H / 2};
    }
    // Runs `body` until the quit event pushed after `milliseconds` ends it;
    // false when it returned by itself.
    template <typename Body>
    static bool RunUntilQuit(int milliseconds, Body body) {
        quit = {Quit()};
        const SDL_TimerID timer = SDL_AddTimer(milliseconds, PushLater, &quit);
        bool ended = false;
        try {
            body();
        } catch (const platform::ProgramExit&) {
            ended = true;
        }
        SDL_RemoveTimer(timer);
        return ended;
    }

    platform::Backend previous = platform::Backend::Headless;
    int W = 0, H = 0;
    // A new session: an empty board, the settings of a new game.
    std::unique_ptr<game::Session> session = std::make_unique<game::Session>();
    game::Match& match = session->match;
};

// In the window a click ends what a tap ends, in its place among the keys:
// a key, a click and a key given at once come in that order.
TEST_F(WindowPlay, AClickEndsAWaitInItsPlaceAmongTheKeys) {
    for (SDL_Event e : {Text("a"), Button(true, 200, 100), Button(false, 200, 100), Text("b")})
        SDL_PushEvent(&e);
    SDL_Delay(10);
    platform::KeyOrClick in = platform::ReadKeyOrClick();
    EXPECT_FALSE(in.clicked);
    EXPECT_EQ(in.code, 'a');
    in = platform::ReadKeyOrClick();
    ASSERT_TRUE(in.clicked);
    EXPECT_EQ(std::pair(in.x, in.y), std::pair(200, 100));
    in = platform::ReadKeyOrClick();
    EXPECT_FALSE(in.clicked);
    EXPECT_EQ(in.code, 'b');
}

// A click on the man of 35, whose only move is to 30, made while the computer
// shows its move: the next turn waits for input given during it.
TEST_F(WindowPlay, AClickDuringTheComputersMoveIsNotUsedByTheNextTurn) {
    using namespace rules;
    Board& b = match.Board;
    b[35] = HumanMan;
    b[46] = HumanMan;
    b[5] = ComputerMan;
    const auto [x, y] = PointOf(35);
    SDL_Event down = Button(true, x, y), up = Button(false, x, y);
    SDL_PushEvent(&down);
    SDL_PushEvent(&up);
    game::PlayComputerTurn(*session);  // its move blinks: the window's events are read
    ASSERT_EQ(b[10], ComputerMan);
    // Time enough for a click to be taken and its move played, blinks and all.
    EXPECT_TRUE(RunUntilQuit(1500, [this] { game::PlayHumanTurn(*session); }))
        << "the turn played a move";
    EXPECT_NE(match.CursorSquare, 35) << "the click chose the square";
    EXPECT_EQ(b[35], HumanMan);
    EXPECT_EQ(b[30], EmptySquare);

    // The same click made during the turn plays the man's one move.
    later = {down, up};
    const SDL_TimerID timer = SDL_AddTimer(100, PushLater, &later);
    EXPECT_FALSE(RunUntilQuit(5000, [this] { game::PlayHumanTurn(*session); })) << "no move played";
    SDL_RemoveTimer(timer);
    EXPECT_EQ(b[35], EmptySquare);
    EXPECT_EQ(b[30], HumanMan);
}

// In the editor: click 38, three spaces, click 32, a space and Enter, all
// given while the editor still draws its cursor mark (which blinks); what
// was given before the editor began to wait is dropped.
TEST_F(WindowPlay, TheEditorTakesClicksAndKeysInTheirOrder) {
    match.Settings.GameMode = false;
    auto turned = [&](Square s) {
        return std::pair{(9 - rules::ColumnOfSquare[s]) * W + W / 2,
                         (9 - rules::RowOfSquare[s]) * H + H / 2};
    };
    const auto [x38, y38] = turned(38);
    const auto [x32, y32] = turned(32);
    later = {Button(true, x38, y38), Button(false, x38, y38), Text(" "), Text(" "), Text(" "),
             Button(true, x32, y32), Button(false, x32, y32), Text(" "), Text("\r")};
    SDL_Event enter{};
    enter.type = SDL_KEYDOWN;
    enter.key.keysym.sym = SDLK_RETURN;
    later.back() = enter;
    // A click and a space given before the editor waits are not for it.
    const auto [x40, y40] = turned(40);
    for (SDL_Event e : {Button(true, x40, y40), Button(false, x40, y40), Text(" ")})
        SDL_PushEvent(&e);
    SDL_Delay(10);
    const SDL_TimerID timer = SDL_AddTimer(100, PushLater, &later);
    EXPECT_FALSE(RunUntilQuit(20000, [this] { game::PositionEditor(*session); }))
        << "no Enter seen";
    SDL_RemoveTimer(timer);
    EXPECT_EQ(match.Board[40], rules::EmptySquare);
    EXPECT_EQ(match.Board[38], rules::HumanMan);
    EXPECT_EQ(match.Board[32], rules::ComputerMan);
}

}  // namespace
