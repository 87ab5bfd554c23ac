// What the display tests share: a headless screen opened as start-up opens
// it, the square images, the first board of a game, and reading pixels.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "display/display.h"
#include "display/layout.h"
#include "engine/settings.h"
#include "game/main_loop.h"
#include "game/session.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/headless.h"
#include "platform/random.h"
#include "rules/board.h"

namespace display_test {

// Opens the adapter on the headless backend and sets the geometry, the
// scheme colours and the pointer's range as start-up does; the session's
// match and settings as a new game starts them.
inline void OpenScreen(std::string_view adapter, game::Session& session) {
    platform::UseBackend(platform::Backend::Headless);
    platform::headless::Reset();
    platform::headless::SetClock(12, 0, 0);
    platform::headless::FreezeClock(false);
    platform::SelectAdapter(adapter);
    game::StartGraphics();

    session.match = game::Match{};
    session.engine.Settings() = engine::SearchSettings{};
    session.engine.Settings().StartDepth = session.engine.Settings().SearchDepth;
    platform::ClearTextLog();
}

inline void RunTitleScreen() { display::TitleScreen(); }

// The title screen cut short by a key at once: it makes the square images.
inline void MakeSquareImages(std::uint32_t seed = 1) {
    platform::Randomize(seed);
    platform::headless::PushKey(platform::keys::Space);
    RunTitleScreen();
}

// Start-up's clear after the title screen.
inline void ClearScreen() {
    platform::SetFillPattern(display::SolidPattern, 0);
    platform::Bar(0, 0, display::Layout.ScreenMaxX, display::Layout.ScreenMaxY);
}

inline void ClearArea(int x1, int y1, int x2, int y2) {
    platform::SetFillPattern(display::StripePattern, 0);
    platform::Bar(x1, y1, x2, y2);
}

// The empty board a new game starts with, before the setup screen.
inline void DrawEmptyBoard() {
    const int W = display::Layout.CellWidth, H = display::Layout.CellHeight;
    display::DrawBoardBackground();
    for (int s = 1; s <= 50; ++s)
        display::PaintSquare("0", rules::RowOfSquare[s], rules::ColumnOfSquare[s]);
    ClearArea(0, 10 * H + 2, 14 * W, 12 * H);
}

// The first board of a new game as the main loop draws it, the setup
// screen left at once with Enter: game mode, the default settings.
inline void BeginDefaultGame(game::Session& session) {
    platform::headless::PushKey(platform::keys::Enter);
    game::BeginGame(session);
}

inline int Pixel(int x, int y) { return platform::GetPixel(x, y); }

// The pixels of a screen rectangle, both corners included, row by row.
inline std::vector<std::uint8_t> Region(int x1, int y1, int x2, int y2) {
    std::vector<std::uint8_t> pixels;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) pixels.push_back(static_cast<std::uint8_t>(Pixel(x, y)));
    return pixels;
}

// Top-left corner of the square at a board row and column.
struct Corner {
    int x, y;
};
inline Corner SquareCorner(int row, int column) {
    return {column * display::Layout.CellWidth, row * display::Layout.CellHeight};
}

// The pixels of the square at a row and column with its frame, as the
// square images hold them.
inline std::vector<std::uint8_t> SquarePixels(int row, int column) {
    const Corner c = SquareCorner(row, column);
    return Region(c.x, c.y, c.x + display::Layout.CellWidth, c.y + display::Layout.CellHeight);
}

inline std::vector<std::uint8_t> ImagePixels(const platform::Image& image) {
    return image.size() > 4 ? std::vector<std::uint8_t>(image.begin() + 4, image.end())
                            : std::vector<std::uint8_t>{};
}

// The texts written since the log was last cleared.
inline std::vector<platform::TextEvent> Texts() { return platform::TextLog(); }

inline bool HasText(int x, int y, std::string_view text) {
    for (const auto& t : platform::TextLog())
        if (t.x == x && t.y == y && t.text == text) return true;
    return false;
}

}  // namespace display_test
