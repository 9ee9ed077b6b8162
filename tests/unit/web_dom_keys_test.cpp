// The browser's keyboard: which keydown key names and modifiers become which key events, and
// which codes a PC program then reads for them, as from the terminal and the desktop window.
#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/key_event.hpp"
#include "console/pc/key_codes.hpp"
#include "console/web/dom_keys.hpp"
#include "tests/portable/key_event_print.hpp"

namespace {

using console::character_key;
using console::Key;
using console::KeyEvent;
using console::named_key;
using console::web::DomModifiers;
using console::web::is_break_key;
using console::web::key_event_of;
namespace modifier = console::modifier;

// Passes browser key names with the modifiers held to key_event_of() and compares the key events
// that come back. Most tests are tables of KeyCase run through check(); the constants here are the
// modifier sets they share. The last test goes one step further and hands each event to
// pc_key_codes(), which gives the bytes a PC program reads. Break is asked for separately, through
// is_break_key().
constexpr DomModifiers none{};
constexpr DomModifiers shift{.shift = true};
constexpr DomModifiers ctrl{.ctrl = true};
constexpr DomModifiers alt{.alt = true};
// AltGr arrives with Ctrl and Alt set as well. The character it types must come out with no
// modifiers, or '@' would look like a Ctrl+Alt shortcut.
constexpr DomModifiers alt_graph_as_ctrl_alt{.ctrl = true, .alt = true, .alt_graph = true};
constexpr DomModifiers meta{.meta = true};

struct KeyCase {
    const char* label;
    std::string_view key;
    DomModifiers held;
    // nullopt means that the key gives no event at all, and it equals nothing but another nullopt.
    std::optional<KeyEvent> expected;
};

void check(const std::vector<KeyCase>& cases) {
    for (const KeyCase& c : cases) {
        // Adds the label to a failure message, since all rows fail on the same line.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(key_event_of(c.key, c.held), c.expected);
    }
}

// A letter with Ctrl becomes its place in the alphabet, in either case: a is 1, c is 3, and Z
// typed with Caps Lock is 26. The modifier stays in the event beside the control character.
TEST(WebDomKeys, ControlKeysAreTheirCharacters) {
    check({
        {"Enter", "Enter", none, character_key(13)},
        {"Backspace", "Backspace", none, character_key(8)},
        {"Shift+Tab", "Tab", shift, character_key(9, modifier::shift)},
        {"Escape", "Escape", none, character_key(27)},
        {"Ctrl+A", "a", ctrl, character_key(1, modifier::ctrl)},
        {"Ctrl+C", "c", ctrl, character_key(3, modifier::ctrl)},
        {"Ctrl+Z with Caps Lock", "Z", ctrl, character_key(26, modifier::ctrl)},
        {"Alt+Enter", "Enter", alt, character_key(13, modifier::alt)},
    });
}

// A key name that is a single character stands for itself, however many UTF-8 bytes it takes: two
// or three bytes become one code point. Ctrl with a digit leaves the digit as it is and keeps the
// modifier.
TEST(WebDomKeys, CharactersAreCharacters) {
    check({
        {"letter", "a", none, character_key(U'a')},
        {"shifted letter", "A", shift, character_key(U'A', modifier::shift)},
        {"space", " ", none, character_key(U' ')},
        {"two bytes of UTF-8", "é", none, character_key(U'é')},
        {"three bytes of UTF-8", "€", none, character_key(U'€')},
        {"Alt+letter", "x", alt, character_key(U'x', modifier::alt)},
        {"Ctrl+digit", "1", ctrl, character_key(U'1', modifier::ctrl)},
        {"AltGr, reported as Ctrl and Alt", "@", alt_graph_as_ctrl_alt, character_key(U'@')},
    });
}

// Names longer than one character are looked up as names and never taken as typed text. Modifiers
// are kept, so Alt+F4 is still F4.
TEST(WebDomKeys, KeysWithoutACharacterAreNamed) {
    check({
        {"Up", "ArrowUp", none, named_key(Key::up)},
        {"Down", "ArrowDown", none, named_key(Key::down)},
        {"Left", "ArrowLeft", none, named_key(Key::left)},
        {"Right", "ArrowRight", none, named_key(Key::right)},
        {"Home", "Home", none, named_key(Key::home)},
        {"End", "End", none, named_key(Key::end)},
        {"PgUp", "PageUp", none, named_key(Key::page_up)},
        {"PgDn", "PageDown", none, named_key(Key::page_down)},
        {"Insert", "Insert", none, named_key(Key::insert)},
        {"Delete", "Delete", none, named_key(Key::del)},
        {"F1", "F1", none, named_key(Key::f1)},
        {"F12", "F12", none, named_key(Key::f12)},
        {"Alt+F4", "F4", alt, named_key(Key::f4, modifier::alt)},
        {"Ctrl+End", "End", ctrl, named_key(Key::end, modifier::ctrl)},
    });
}

// Function keys run from F1 to F12 and the whole name must match, so F0, F13 and "F1x" give
// nothing. Meta suppresses even a plain letter, leaving such combinations to the system.
TEST(WebDomKeys, KeysOfNoUseGiveNothing) {
    check({
        {"Shift alone", "Shift", shift, std::nullopt},
        {"Control alone", "Control", ctrl, std::nullopt},
        {"AltGraph alone", "AltGraph", none, std::nullopt},
        {"a dead key", "Dead", none, std::nullopt},
        {"a key the browser cannot name", "Unidentified", none, std::nullopt},
        {"Caps Lock", "CapsLock", none, std::nullopt},
        {"F13", "F13", none, std::nullopt},
        {"F0", "F0", none, std::nullopt},
        {"F1 with a tail", "F1x", none, std::nullopt},
        {"the system's own key with a letter", "c", meta, std::nullopt},
        {"empty", "", none, std::nullopt},
    });
}

// Both parts are needed: Pause without Ctrl is no break, and Ctrl+C is the character 3 instead.
TEST(WebDomKeys, BreakIsCtrlWithPauseOrCancel) {
    EXPECT_TRUE(is_break_key("Pause", ctrl));
    EXPECT_TRUE(is_break_key("Cancel", ctrl));
    EXPECT_FALSE(is_break_key("Pause", none));
    EXPECT_FALSE(is_break_key("c", ctrl));
}

// What a PC program reads for a key typed on the page.
TEST(WebDomKeys, PcCodesAsFromTheOtherDevices) {
    const struct {
        const char* label;
        std::string_view key;
        DomModifiers held;
        // Two code bytes, then how many of them count. Keys without a character give 0 and a
        // second code, as with {0, 72} for Up. F12 is 134 and not 59 + 11 = 70, so its code cannot
        // be worked out from that of F1.
        console::pc::PcKeyCodes expected;
    } cases[] = {
        {"a", "a", none, {{'a', 0}, 1}},
        {"Escape", "Escape", none, {{27, 0}, 1}},
        {"Ctrl+C", "c", ctrl, {{3, 0}, 1}},
        {"é, code page 437's", "é", none, {{0x82, 0}, 1}},
        {"Up", "ArrowUp", none, {{0, 72}, 2}},
        {"F1", "F1", none, {{0, 59}, 2}},
        {"F12", "F12", none, {{0, 134}, 2}},
        {"Alt+X", "x", alt, {{0, 45}, 2}},
        {"a character code page 437 lacks", "€", none, {{0, 0}, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::optional<KeyEvent> event = key_event_of(c.key, c.held);
        // Holds for the euro sign too: it is a valid event, and only the step to code page 437
        // leaves it with zero codes. The dereference below needs an event to be there.
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(console::pc::pc_key_codes(*event), c.expected);
    }
}

}  // namespace
