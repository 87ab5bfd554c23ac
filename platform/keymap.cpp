#include "platform/font.h"
#include "platform/keymap.h"

#include <SDL.h>

#include <string>

#include "platform/console.h"
#include "platform/internal.h"

namespace platform {

namespace {

constexpr std::uint8_t Insert = 82, Delete = 83, F11 = 133;

}  // namespace

MappedKey MapKeyDown(std::int32_t keycode, std::uint16_t modifiers) {
    const bool numLock = (modifiers & KMOD_NUM) != 0;
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    if ((modifiers & KMOD_ALT) != 0 && (keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER)) {
        MappedKey k;
        k.fullScreen = true;
        return k;
    }
    switch (keycode) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER: return Plain(keys::Enter);
        case SDLK_ESCAPE: return Plain(keys::Escape);
        case SDLK_BACKSPACE: return Plain(keys::Backspace);
        case SDLK_TAB: return Plain(keys::Tab);
        case SDLK_F1: return Extended(keys::F1);
        case SDLK_F2: return Extended(keys::F2);
        case SDLK_F3: return Extended(keys::F3);
        case SDLK_F4: return Extended(keys::F4);
        case SDLK_F5: return Extended(keys::F5);
        case SDLK_F6: return Extended(keys::F6);
        case SDLK_F7: return Extended(keys::F7);
        case SDLK_F8: return Extended(keys::F8);
        case SDLK_F9: return Extended(keys::F9);
        case SDLK_F10: return Extended(keys::F10);
        case SDLK_F11: return Extended(F11);
        case SDLK_F12: {
            MappedKey k;
            k.screenshot = true;
            return k;
        }
        case SDLK_UP: return Extended(keys::Up);
        case SDLK_DOWN: return Extended(keys::Down);
        case SDLK_LEFT: return Extended(keys::Left);
        case SDLK_RIGHT: return Extended(keys::Right);
        case SDLK_HOME: return Extended(keys::Home);
        case SDLK_END: return Extended(keys::End);
        case SDLK_PAGEUP: return Extended(keys::PgUp);
        case SDLK_PAGEDOWN: return Extended(keys::PgDn);
        case SDLK_INSERT: return Extended(Insert);
        case SDLK_DELETE: return Extended(Delete);
        default: break;
    }
    // With NumLock on the keypad types digits, which come as text input.
    if (!numLock) {
        switch (keycode) {
            case SDLK_KP_8: return Extended(keys::Up);
            case SDLK_KP_2: return Extended(keys::Down);
            case SDLK_KP_4: return Extended(keys::Left);
            case SDLK_KP_6: return Extended(keys::Right);
            case SDLK_KP_7: return Extended(keys::Home);
            case SDLK_KP_1: return Extended(keys::End);
            case SDLK_KP_9: return Extended(keys::PgUp);
            case SDLK_KP_3: return Extended(keys::PgDn);
            case SDLK_KP_0: return Extended(Insert);
            case SDLK_KP_PERIOD: return Extended(Delete);
            default: break;
        }
    }
    if (ctrl && keycode >= SDLK_a && keycode <= SDLK_z)
        return Plain(static_cast<std::uint8_t>(keycode - SDLK_a + 1));
    return {};
}

std::vector<std::uint8_t> MapTextInput(std::string_view utf8) {
    // Control characters are no text (they come as key-down events).
    std::string printable;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 32 && c != 127) printable += c;
    return detail::Utf8ToCodePage(printable);
}

}  // namespace platform
