// The text window's keyboard messages as the console reads them: the key-down messages' named
// keys, and the character messages' characters as the codes a program gets.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <vector>

#include "console/win32/window_keys.hpp"
#include "console/window/keys.hpp"

namespace {

using console::Key;
using console::KeyEvent;
using console::Modifiers;
using console::named_key;
using console::win32::CharacterMessages;
using console::win32::key_down_event;
namespace modifier = console::modifier;

TEST(Win32WindowKeys, KeysWithoutACharacterAreNamed) {
    const struct {
        const char* label;
        unsigned virtual_key;
        Modifiers held;
        KeyEvent key;
    } cases[] = {
        {"Up", VK_UP, {}, named_key(Key::up)},
        {"Down", VK_DOWN, {}, named_key(Key::down)},
        {"Left", VK_LEFT, {}, named_key(Key::left)},
        {"Right", VK_RIGHT, {}, named_key(Key::right)},
        {"Home", VK_HOME, {}, named_key(Key::home)},
        {"End", VK_END, {}, named_key(Key::end)},
        {"PgUp", VK_PRIOR, {}, named_key(Key::page_up)},
        {"PgDn", VK_NEXT, {}, named_key(Key::page_down)},
        {"Insert", VK_INSERT, {}, named_key(Key::insert)},
        {"Delete", VK_DELETE, {}, named_key(Key::del)},
        {"F1", VK_F1, {}, named_key(Key::f1)},
        {"F10", VK_F10, {}, named_key(Key::f10)},
        {"F12", VK_F12, {}, named_key(Key::f12)},
        {"Alt+F4", VK_F4, modifier::alt, named_key(Key::f4, modifier::alt)},
        {"Ctrl+Shift+Home", VK_HOME, modifier::ctrl | modifier::shift,
         named_key(Key::home, modifier::ctrl | modifier::shift)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(key_down_event(c.virtual_key, c.held), c.key);
    }
}

// These come again as character messages, or have no use in the window: reporting them from
// the key-down as well would answer a prompt twice.
TEST(Win32WindowKeys, KeysThatTypeACharacterOrNothingGiveNoKeyDownEvent) {
    const struct {
        const char* label;
        unsigned virtual_key;
    } cases[] = {
        {"letter", 'A'},     {"digit", '7'},        {"Enter", VK_RETURN}, {"Backspace", VK_BACK},
        {"Tab", VK_TAB},     {"Escape", VK_ESCAPE}, {"Space", VK_SPACE},  {"keypad 8", VK_NUMPAD8},
        {"Shift", VK_SHIFT}, {"Ctrl", VK_CONTROL},  {"Alt", VK_MENU},     {"Caps Lock", VK_CAPITAL},
        {"Pause", VK_PAUSE}, {"F13", VK_F13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(key_down_event(c.virtual_key, {}), std::nullopt);
        EXPECT_EQ(key_down_event(c.virtual_key, modifier::ctrl), std::nullopt);
    }
}

TEST(Win32WindowKeys, BreakIsTheCancelKeyThatCtrlWithPauseGives) {
    EXPECT_TRUE(console::win32::is_break_key(VK_CANCEL));
    EXPECT_FALSE(console::win32::is_break_key(VK_PAUSE));
    EXPECT_FALSE(console::win32::is_break_key('C'));
}

// One key's character messages, as the message loop's translation posts them, and what the
// program reads from them: nothing, or one code.
struct Typed {
    const char* label;
    std::vector<char16_t> units;
    Modifiers held;
    bool system_character;
    std::optional<unsigned char> code;
};

std::optional<unsigned char> code_read(const Typed& typed) {
    CharacterMessages messages;
    std::optional<KeyEvent> last;
    for (const char16_t unit : typed.units) {
        last = messages.take(unit, typed.held, typed.system_character);
    }
    if (!last) return std::nullopt;
    return console::window::window_character(*last);
}

TEST(Win32WindowKeys, CharacterMessagesGiveTheirWindows1252Code) {
    const Typed cases[] = {
        {"letter", {u'a'}, {}, false, 'a'},
        {"shifted letter", {u'A'}, modifier::shift, false, 'A'},
        {"Enter", {13}, {}, false, 13},
        {"Backspace", {8}, {}, false, 8},
        {"Tab", {9}, {}, false, 9},
        {"Escape", {27}, {}, false, 27},
        {"Ctrl+A", {1}, modifier::ctrl, false, 1},
        {"Ctrl+Z", {26}, modifier::ctrl, false, 26},
        {"Latin-1 letter", {u'\u00E9'}, {}, false, 0xE9},
        {"y with diaeresis", {u'\u00FF'}, {}, false, 0xFF},
        {"euro sign", {u'\u20AC'}, {}, false, 0x80},
        {"left single quote", {u'\u2018'}, {}, false, 0x91},
        {"euro sign typed with AltGr", {u'\u20AC'}, modifier::ctrl | modifier::alt, false, 0x80},
        {"a letter Windows-1252 lacks", {u'\u0141'}, {}, false, std::nullopt},
        {"a C1 control", {u'\u0081'}, {}, false, std::nullopt},
        {"Alt+letter, a system character", {u'x'}, modifier::alt, true, std::nullopt},
    };
    for (const Typed& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(code_read(c), c.code);
    }
}

TEST(Win32WindowKeys, CtrlCFromItsCharacterMessageIsTheInterrupt) {
    CharacterMessages messages;
    const std::optional<KeyEvent> key = messages.take(3, modifier::ctrl, false);
    ASSERT_TRUE(key);
    EXPECT_TRUE(console::window::is_interrupt(*key));
    EXPECT_FALSE(console::window::is_interrupt(*messages.take(u'c', {}, false)));
}

// A character beyond the Basic Multilingual Plane comes as two messages and is one character,
// which Windows-1252 does not have; a surrogate without its other half is no character at all
// and does not take the next one with it.
TEST(Win32WindowKeys, SurrogatePairsAreOneCharacter) {
    CharacterMessages messages;
    EXPECT_EQ(messages.take(0xD83D, {}, false), std::nullopt) << "half a pair waits";
    const std::optional<KeyEvent> pair = messages.take(0xDE00, {}, false);
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->character, U'\U0001F600');
    EXPECT_EQ(console::window::window_character(*pair), std::nullopt);

    EXPECT_EQ(messages.take(0xDE00, {}, false), std::nullopt) << "a low surrogate alone";
    EXPECT_EQ(messages.take(0xD83D, {}, false), std::nullopt);
    const std::optional<KeyEvent> after_lone_high = messages.take(u'a', {}, false);
    ASSERT_TRUE(after_lone_high) << "a high surrogate alone does not swallow the next key";
    EXPECT_EQ(console::window::window_character(*after_lone_high), 'a');
}

}  // namespace
