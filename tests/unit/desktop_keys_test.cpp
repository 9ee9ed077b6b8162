// The desktop window's keyboard: which SDL key-down and text input events become which key
// events, and which never reach a program as characters.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "console/desktop/keys.hpp"
#include "console/key_event.hpp"
#include "console/window/keys.hpp"
#include "tests/portable/key_event_print.hpp"

namespace {

using console::character_key;
using console::Key;
using console::KeyEvent;
using console::named_key;
using console::desktop::is_break_key;
using console::desktop::key_down_event;
using console::desktop::text_input_events;
namespace modifier = console::modifier;

// The held keys are SDL's modifier bits, which tell left from right and include the locks. An
// empty expectation means that the key-down gives no event.
struct KeyDownCase {
    const char* label;
    SDL_Keycode key;
    Uint16 held;
    std::optional<KeyEvent> expected;
};

// The label is traced and the check does not stop the loop, so one run names every key that is
// wrong.
void check_key_downs(const std::vector<KeyDownCase>& cases) {
    for (const KeyDownCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(key_down_event(c.key, c.held), c.expected);
    }
}

// Ctrl with a letter gives the letter's place in the alphabet: A is 1, C is 3, Z is 26. Caps Lock
// and Num Lock leave no trace in the event, and left and right Ctrl count alike. The right Alt is
// AltGr here, so Enter with it is a plain 13 without the Alt modifier.
TEST(DesktopKeys, ControlKeysAreCharactersFromKeyDown) {
    check_key_downs({
        {"Enter", SDLK_RETURN, KMOD_NONE, character_key(13)},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, character_key(13)},
        {"Backspace", SDLK_BACKSPACE, KMOD_NONE, character_key(8)},
        {"Tab", SDLK_TAB, KMOD_NONE, character_key(9)},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, character_key(9, modifier::shift)},
        {"Escape", SDLK_ESCAPE, KMOD_NONE, character_key(27)},
        {"Ctrl+A", SDLK_a, KMOD_LCTRL, character_key(1, modifier::ctrl)},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, character_key(3, modifier::ctrl)},
        {"right Ctrl+Z", SDLK_z, KMOD_RCTRL, character_key(26, modifier::ctrl)},
        {"Ctrl+Shift+A", SDLK_a, KMOD_LCTRL | KMOD_LSHIFT,
         character_key(1, modifier::ctrl | modifier::shift)},
        {"Ctrl+A with Caps Lock on", SDLK_a, KMOD_LCTRL | KMOD_CAPS,
         character_key(1, modifier::ctrl)},
        {"left Alt+Enter", SDLK_RETURN, KMOD_LALT, character_key(13, modifier::alt)},
        {"AltGr+Enter", SDLK_RETURN, KMOD_RALT, character_key(13)},
    });
}

// These keys also bring a text input event, and that one carries the character the keyboard layout
// makes of them. An event from the key-down too would type the character twice. With Num Lock on,
// a keypad digit belongs here; without it, the same key is an arrow.
TEST(DesktopKeys, PrintableKeysWaitForTheirText) {
    check_key_downs({
        {"letter", SDLK_a, KMOD_NONE, std::nullopt},
        {"shifted letter", SDLK_a, KMOD_LSHIFT, std::nullopt},
        {"digit", SDLK_1, KMOD_NONE, std::nullopt},
        {"Ctrl+digit", SDLK_1, KMOD_LCTRL, std::nullopt},
        {"space", SDLK_SPACE, KMOD_NONE, std::nullopt},
        {"Alt+letter", SDLK_x, KMOD_LALT, std::nullopt},
        {"keypad digit with Num Lock", SDLK_KP_8, KMOD_NUM, std::nullopt},
    });
}

// The right Alt counts as Alt for these keys, unlike for Enter, where it is dropped. The keypad
// keys take the meaning of the navigation key they share: 8 is Up, 3 is PgDn and the point is
// Delete, as long as Num Lock is off.
TEST(DesktopKeys, KeysWithoutACharacterAreNamed) {
    check_key_downs({
        {"Up", SDLK_UP, KMOD_NONE, named_key(Key::up)},
        {"Down", SDLK_DOWN, KMOD_NONE, named_key(Key::down)},
        {"Left", SDLK_LEFT, KMOD_NONE, named_key(Key::left)},
        {"Right", SDLK_RIGHT, KMOD_NONE, named_key(Key::right)},
        {"Home", SDLK_HOME, KMOD_NONE, named_key(Key::home)},
        {"End", SDLK_END, KMOD_NONE, named_key(Key::end)},
        {"PgUp", SDLK_PAGEUP, KMOD_NONE, named_key(Key::page_up)},
        {"PgDn", SDLK_PAGEDOWN, KMOD_NONE, named_key(Key::page_down)},
        {"Insert", SDLK_INSERT, KMOD_NONE, named_key(Key::insert)},
        {"Delete", SDLK_DELETE, KMOD_NONE, named_key(Key::del)},
        {"F1", SDLK_F1, KMOD_NONE, named_key(Key::f1)},
        {"F10", SDLK_F10, KMOD_NONE, named_key(Key::f10)},
        {"F11", SDLK_F11, KMOD_NONE, named_key(Key::f11)},
        {"F12", SDLK_F12, KMOD_NONE, named_key(Key::f12)},
        {"Shift+Up", SDLK_UP, KMOD_RSHIFT, named_key(Key::up, modifier::shift)},
        {"Ctrl+End", SDLK_END, KMOD_LCTRL, named_key(Key::end, modifier::ctrl)},
        {"Alt+F4", SDLK_F4, KMOD_LALT, named_key(Key::f4, modifier::alt)},
        {"right Alt+F4", SDLK_F4, KMOD_RALT, named_key(Key::f4, modifier::alt)},
        {"keypad 8 without Num Lock", SDLK_KP_8, KMOD_NONE, named_key(Key::up)},
        {"keypad 3 without Num Lock", SDLK_KP_3, KMOD_NONE, named_key(Key::page_down)},
        {"keypad point without Num Lock", SDLK_KP_PERIOD, KMOD_NONE, named_key(Key::del)},
    });
}

// A modifier key arrives with its own bit already set, as left Shift does with KMOD_LSHIFT, and
// must still give nothing by itself. Named function keys end at F12, so F13 gives nothing either.
// Ctrl+Pause is left to is_break_key(), so it is not reported a second time as a key.
TEST(DesktopKeys, KeysOfNoUseGiveNothing) {
    check_key_downs({
        {"left Shift", SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
        {"right Shift", SDLK_RSHIFT, KMOD_RSHIFT, std::nullopt},
        {"left Ctrl", SDLK_LCTRL, KMOD_LCTRL, std::nullopt},
        {"right Ctrl", SDLK_RCTRL, KMOD_RCTRL, std::nullopt},
        {"left Alt", SDLK_LALT, KMOD_LALT, std::nullopt},
        {"AltGr", SDLK_RALT, KMOD_RALT, std::nullopt},
        {"Windows key", SDLK_LGUI, KMOD_LGUI, std::nullopt},
        {"Caps Lock", SDLK_CAPSLOCK, KMOD_CAPS, std::nullopt},
        {"Num Lock", SDLK_NUMLOCKCLEAR, KMOD_NUM, std::nullopt},
        {"Pause", SDLK_PAUSE, KMOD_NONE, std::nullopt},
        {"Ctrl+Pause, which is Break", SDLK_PAUSE, KMOD_LCTRL, std::nullopt},
        {"F13", SDLK_F13, KMOD_NONE, std::nullopt},
        {"Print Screen", SDLK_PRINTSCREEN, KMOD_NONE, std::nullopt},
    });
}

// Either Ctrl will do and an added Shift does not matter, but Pause without Ctrl is no Break.
// Ctrl+C is not one here either: it arrives as character 3.
TEST(DesktopKeys, BreakIsCtrlWithPause) {
    const struct {
        const char* label;
        SDL_Keycode key;
        Uint16 held;
        bool is_break;
    } cases[] = {
        {"Ctrl+Pause", SDLK_PAUSE, KMOD_LCTRL, true},
        {"right Ctrl+Pause", SDLK_PAUSE, KMOD_RCTRL, true},
        {"Ctrl+Shift+Pause", SDLK_PAUSE, KMOD_LCTRL | KMOD_LSHIFT, true},
        {"Pause alone", SDLK_PAUSE, KMOD_NONE, false},
        {"Shift+Pause", SDLK_PAUSE, KMOD_LSHIFT, false},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, false},
        {"Ctrl+Scroll Lock", SDLK_SCROLLLOCK, KMOD_LCTRL, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(is_break_key(c.key, c.held), c.is_break);
    }
}

// Bytes that are not valid UTF-8 are dropped without a substitute, and decoding goes on with the
// next byte that can start a character. In the sequence cut short, 0xC3 wants a continuation byte;
// the bracket is not one, so it has to survive as a character of its own.
TEST(DesktopKeys, TextBecomesOneCharacterPerCodePoint) {
    const struct {
        const char* label;
        std::string_view text;
        // The text does not say which keys are down, so the modifiers are handed in beside it.
        // AltGr may come as the right Alt or as the mode switch, and neither may mark the
        // character with Alt.
        Uint16 held;
        std::vector<KeyEvent> expected;
    } cases[] = {
        {"letter", "a", KMOD_NONE, {character_key(U'a')}},
        {"shifted letter", "A", KMOD_LSHIFT, {character_key(U'A', modifier::shift)}},
        {"two characters at once", "ab", KMOD_NONE, {character_key(U'a'), character_key(U'b')}},
        {"Latin-1 letter", "\xC3\xA9", KMOD_NONE, {character_key(U'\u00E9')}},
        {"euro sign", "\xE2\x82\xAC", KMOD_NONE, {character_key(U'\u20AC')}},
        {"outside the basic plane", "\xF0\x9F\x98\x80", KMOD_NONE, {character_key(U'\U0001F600')}},
        {"left Alt+letter", "x", KMOD_LALT, {character_key(U'x', modifier::alt)}},
        {"AltGr as right Alt", "@", KMOD_RALT, {character_key(U'@')}},
        {"AltGr as mode switch", "@", KMOD_MODE, {character_key(U'@')}},
        {"a stray continuation byte", "\x80z", KMOD_NONE, {character_key(U'z')}},
        {"a sequence cut short", "\xC3(", KMOD_NONE, {character_key(U'(')}},
        {"a sequence at the end", "\xE2\x82", KMOD_NONE, {}},
        {"an overlong form", "\xC0\xAF", KMOD_NONE, {}},
        {"a surrogate", "\xED\xA0\x80", KMOD_NONE, {}},
        {"not UTF-8 at all", "\xFF", KMOD_NONE, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // For the overlong and surrogate cases an empty list is the right answer: 0xC0 0xAF would
        // decode to a slash, and 0xED 0xA0 0x80 to U+D800, which is no character.
        EXPECT_EQ(text_input_events(c.text, c.held), c.expected);
    }
}

// What the window's console makes of them: a program never reads these.
TEST(DesktopKeys, NeverCharactersForAProgram) {
    const struct {
        const char* label;
        // The events come from the two functions tested above, so this checks the whole way from
        // an SDL key to what a program may read.
        std::vector<KeyEvent> events;
    } cases[] = {
        {"Alt+letter text", text_input_events("x", KMOD_LALT)},
        {"Alt+Escape", {*key_down_event(SDLK_ESCAPE, KMOD_LALT)}},
        {"F1 alone", {*key_down_event(SDLK_F1, KMOD_NONE)}},
        {"F12 alone", {*key_down_event(SDLK_F12, KMOD_NONE)}},
        {"an arrow", {*key_down_event(SDLK_LEFT, KMOD_NONE)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // front() needs an element, so the test stops here when a case did not give exactly one
        // event.
        ASSERT_EQ(c.events.size(), 1u);
        // Alt+x and Alt+Escape are character events with the Alt modifier, the others are named
        // keys; neither sort gives the program a byte.
        EXPECT_EQ(console::window::window_character(c.events.front()), std::nullopt);
    }
    // AltGr text stays a character.
    EXPECT_EQ(console::window::window_character(text_input_events("@", KMOD_RALT).front()), '@');
}

}  // namespace
