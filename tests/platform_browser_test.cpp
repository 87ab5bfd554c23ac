// The page's keys as the game's DOS codes, and a desktop build that has no
// page to show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/browser.h"
#include "platform/graphics.h"

using namespace platform;

namespace {

TEST(PlatformBrowserKeys, PageKeysGiveTheirDosCodes) {
    using V = std::vector<std::uint8_t>;
    struct Case {
        const char* key;
        bool ctrl, alt;
        V codes;
    };
    const Case table[] = {
        {"Enter", false, false, {13}},
        {"Escape", false, false, {27}},
        {"Backspace", false, false, {8}},
        {"Tab", false, false, {9}},
        {"F1", false, false, {0, 59}},
        {"F5", false, false, {0, 63}},
        {"F7", false, false, {0, 65}},
        {"F8", false, false, {0, 66}},
        {"F10", false, false, {0, 68}},
        {"F11", false, false, {0, 133}},
        {"F5", true, false, {0, 63}},
        {"ArrowUp", false, false, {0, 72}},
        {"ArrowDown", false, false, {0, 80}},
        {"ArrowLeft", false, false, {0, 75}},
        {"ArrowRight", false, false, {0, 77}},
        {"Home", false, false, {0, 71}},
        {"End", false, false, {0, 79}},
        {"PageUp", false, false, {0, 73}},
        {"PageDown", false, false, {0, 81}},
        {"Insert", false, false, {0, 82}},
        {"Delete", false, false, {0, 83}},
        // Printed characters in the font's code page; one it lacks is '?'.
        {"a", false, false, {'a'}},
        {"A", false, false, {'A'}},
        {" ", false, false, {32}},
        {"0", false, false, {'0'}},
        {"7", false, false, {'7'}},
        {"é", false, false, {0x82}},
        {"ç", false, false, {0x87}},
        {"€", false, false, {'?'}},
        // Ctrl+letter is a control code; AltGr (Ctrl and Alt) types.
        {"c", true, false, {3}},
        {"C", true, false, {3}},
        {"@", true, true, {'@'}},
        {"1", true, false, {}},
        {"x", false, true, {}},
        // Keys of their own that the game has no code for.
        {"Shift", false, false, {}},
        {"Control", true, false, {}},
        {"Dead", false, false, {}},
        {"Unidentified", false, false, {}},
        {"F13", false, false, {}},
        {"", false, false, {}},
    };
    for (const Case& c : table) {
        const MappedKey k = MapBrowserKey(c.key, c.ctrl, c.alt);
        EXPECT_EQ(V(k.codes.begin(), k.codes.begin() + k.count), c.codes)
            << "'" << c.key << "' ctrl " << c.ctrl << " alt " << c.alt;
        EXPECT_FALSE(k.screenshot) << c.key;
    }
    const MappedKey f12 = MapBrowserKey("F12", false, false);
    EXPECT_TRUE(f12.screenshot);
    EXPECT_EQ(f12.count, 0);
}

TEST(PlatformBrowserKeys, ADesktopBuildHasNoPageToShow) {
    UseBackend(Backend::Browser);
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_NE(GraphResult(), GrOk);
    EXPECT_NE(GraphErrorText().find("no browser"), std::string::npos) << GraphErrorText();
    CloseGraph();
    UseBackend(Backend::Headless);
}

}  // namespace
