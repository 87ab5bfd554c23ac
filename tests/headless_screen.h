// The fixture of the tests that run the game on a screen: the headless
// backend on a VGA screen as start-up opens it, the square images made, the
// screen cleared, the clock frozen at noon and no script queued; and a new
// session, its match as a new game has it before the set-up.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "display/layout.h"
#include "game/dialogs.h"
#include "game/main_loop.h"
#include "game/session.h"
#include "platform/backend.h"
#include "platform/graphics.h"
#include "platform/headless.h"

class HeadlessScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::UseBackend(platform::Backend::Headless);
        platform::headless::Reset();
        platform::headless::SetClock(12, 0, 0);
        platform::headless::FreezeClock(true);
        ASSERT_TRUE(platform::SelectAdapter("vga"));
        ASSERT_TRUE(game::StartGraphics());
        // The square images outlive the screen: the title makes them once.
        static bool imagesMade = false;
        if (!imagesMade) {
            platform::headless::PushKey(' ');
            display::TitleScreen();
            imagesMade = true;
        }
        platform::headless::Reset();
        platform::SetFillPattern(display::SolidPattern, 0);
        platform::Bar(0, 0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
        platform::ClearTextLog();
        W = display::Layout.CellWidth;
        H = display::Layout.CellHeight;
    }

    // The clock and the script are shared with every other test.
    void TearDown() override {
        platform::headless::FreezeClock(false);
        platform::headless::Reset();
    }

    // The texts written since the log was last cleared, at (x, y).
    static std::vector<std::string> TextsAt(int x, int y) {
        std::vector<std::string> found;
        for (const auto& e : platform::TextLog())
            if (e.x == x && e.y == y) found.push_back(e.text);
        return found;
    }
    static int CountText(std::string_view text) {
        const auto& log = platform::TextLog();
        return static_cast<int>(
            std::count_if(log.begin(), log.end(), [&](const auto& e) { return e.text == text; }));
    }
    static int CountTextAt(std::string_view text, int y) {
        const auto& log = platform::TextLog();
        return static_cast<int>(std::count_if(
            log.begin(), log.end(), [&](const auto& e) { return e.text == text && e.y == y; }));
    }
    // The log from the last occurrence of `text` on.
    static std::vector<platform::TextEvent> LogFromLast(std::string_view text) {
        const auto& log = platform::TextLog();
        for (std::size_t i = log.size(); i-- > 0;)
            if (log[i].text == text) return {log.begin() + static_cast<long>(i), log.end()};
        return {};
    }

    // The five lines of the "Choisissez" list of F7 and F3 as last drawn ("?"
    // for a line never drawn), the blanks Enter writes after the choice taken
    // off; and the line (1 to 5) of the highlight last drawn (its text in
    // white, the other lines' in black), 0 for none. The lines begin where
    // the last title drawn says (at 12W, or further left in a wider box), or
    // at `left`.
    int ChooserLeft() const {
        const auto& log = platform::TextLog();
        for (std::size_t i = log.size(); i-- > 0;)
            if (log[i].text == "Choisissez") return log[i].x + 5;
        return 12 * W;
    }
    std::vector<std::string> ChooserPage(int left = -1) const {
        std::vector<std::string> page;
        if (left < 0) left = ChooserLeft();
        for (int line = 1; line <= game::ListLines; ++line) {
            const auto texts = TextsAt(left, (3 * H) / 2 + line * 10);
            std::string text = texts.empty() ? "?" : texts.back();
            while (text.ends_with(' ')) text.pop_back();
            page.push_back(text);
        }
        return page;
    }
    int ChooserCursor() const {
        const auto& log = platform::TextLog();
        const int left = ChooserLeft();
        for (std::size_t i = log.size(); i-- > 0;)
            for (int line = 1; line <= game::ListLines; ++line)
                if (log[i].x == left && log[i].y == (3 * H) / 2 + line * 10 && log[i].colour == 15)
                    return line;
        return 0;
    }

    int W = 0, H = 0;
    std::unique_ptr<game::Session> session = std::make_unique<game::Session>();
    game::Match& match = session->match;
    engine::SearchSettings& search = session->engine.Settings();
};
