/*
 * Checks how key events are sorted for a text window: which give the program a byte, which
 * interrupt or close, and which move the view. Tables of cases each feed one function, and
 * SCOPED_TRACE names the failing row. The view tests set a TextWindow's visible size before its
 * origin, since the page step and the furthest origin both follow from that size.
 */
#include <gtest/gtest.h>

#include <optional>

#include "console/window/keys.hpp"

namespace {

using console::character_key;
using console::Key;
using console::KeyEvent;
using console::named_key;
using console::model::Position;
using console::model::TextWindow;
using console::model::WindowKind;
namespace modifier = console::modifier;

// A character key gives its Windows-1252 byte where it has one: the euro sign U+20AC becomes 0x80,
// U+0081 nothing. Code 0 and keys held with Alt are refused even though the character alone may
// have a byte, as Escape does.
TEST(WindowKeys, CharactersAProgramReads) {
    const struct {
        const char* label;
        KeyEvent key;
        std::optional<unsigned char> code;
    } cases[] = {
        {"letter", character_key(U'a'), 'a'},
        {"shifted letter", character_key(U'A', modifier::shift), 'A'},
        {"space", character_key(U' '), ' '},
        {"Enter", character_key(13), 13},
        {"Backspace", character_key(8), 8},
        {"Tab", character_key(9), 9},
        {"Escape", character_key(27), 27},
        {"Ctrl+A", character_key(1, modifier::ctrl), 1},
        {"Ctrl+Z", character_key(26, modifier::ctrl), 26},
        {"Latin-1 letter", character_key(U'\u00E9'), 0xE9},
        {"euro sign", character_key(U'\u20AC'), 0x80},
        {"capital Y with diaeresis", character_key(U'\u0178'), 0x9F},
        {"a character Windows-1252 lacks", character_key(U'\u4E00'), std::nullopt},
        {"a C1 control", character_key(U'\u0081'), std::nullopt},
        {"code 0", character_key(0, modifier::ctrl | modifier::shift), std::nullopt},
        {"Alt+letter", character_key(U'x', modifier::alt), std::nullopt},
        {"Alt+Escape", character_key(27, modifier::alt), std::nullopt},
        {"an arrow", named_key(Key::up), std::nullopt},
        {"a function key", named_key(Key::f1), std::nullopt},
        {"Delete", named_key(Key::del), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(console::window::window_character(c.key), c.code);
    }
}

// Ctrl+C is code 3 with Ctrl held, not the letter c; holding Alt as well stops it from
// interrupting.
TEST(WindowKeys, InterruptIsCtrlC) {
    EXPECT_TRUE(console::window::is_interrupt(character_key(3, modifier::ctrl)));
    EXPECT_FALSE(console::window::is_interrupt(character_key(U'c')));
    EXPECT_FALSE(console::window::is_interrupt(character_key(3, modifier::alt | modifier::ctrl)));
}

TEST(WindowKeys, CloseShortcutIsAltF4) {
    EXPECT_TRUE(console::window::is_close_shortcut(named_key(Key::f4, modifier::alt)));
    EXPECT_FALSE(console::window::is_close_shortcut(named_key(Key::f4)));
    EXPECT_FALSE(console::window::is_close_shortcut(named_key(Key::f4, modifier::ctrl)));
    EXPECT_FALSE(console::window::is_close_shortcut(named_key(Key::f5, modifier::alt)));
}

// The buffer has 25 rows, so with 6 visible the last origin row is 25 - 6 = 19, where End lands. A
// page is the 6 visible rows: from row 10 to 4 or 16. Home and End also return to column 0.
TEST(WindowKeys, ViewKeysMoveTheView) {
    const Position middle{30, 10};
    const struct {
        const char* label;
        KeyEvent key;
        Position origin;
    } cases[] = {
        {"Up", named_key(Key::up), {30, 9}},
        {"Down", named_key(Key::down), {30, 11}},
        {"Left", named_key(Key::left), {29, 10}},
        {"Right", named_key(Key::right), {31, 10}},
        {"PgUp", named_key(Key::page_up), {30, 4}},
        {"PgDn", named_key(Key::page_down), {30, 16}},
        {"Home", named_key(Key::home), {0, 0}},
        {"End", named_key(Key::end), {0, 19}},
        {"Ctrl+Down", named_key(Key::down, modifier::ctrl), {30, 11}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh window for each case keeps one key's move out of the next case's start.
        TextWindow window(WindowKind::mirtcwin);
        window.set_visible(20, 6);
        window.set_view_origin(middle);
        EXPECT_TRUE(console::window::move_view_by_key(window, c.key));
        EXPECT_EQ(window.view_origin(), c.origin);
    }
}

TEST(WindowKeys, PagesStopAtTheEdgesOfTheBuffer) {
    TextWindow window(WindowKind::mirtcwin);
    window.set_visible(80, 10);
    window.set_view_origin({0, 12});
    console::window::move_view_by_key(window, named_key(Key::page_down));
    // A page of 10 from row 12 would reach 22, but the view stops at 25 - 10 = 15. Two pages up
    // then give 5 and 0, not -5.
    EXPECT_EQ(window.view_origin(), (Position{0, 15}));
    console::window::move_view_by_key(window, named_key(Key::page_up));
    console::window::move_view_by_key(window, named_key(Key::page_up));
    EXPECT_EQ(window.view_origin(), (Position{0, 0}));
}

TEST(WindowKeys, OtherKeysLeaveTheView) {
    const struct {
        const char* label;
        KeyEvent key;
    } cases[] = {
        {"a letter", character_key(U'a')},
        {"Enter", character_key(13)},
        {"Insert", named_key(Key::insert)},
        {"F10", named_key(Key::f10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TextWindow window(WindowKind::mirtcwin);
        window.set_visible(20, 6);
        window.set_view_origin({30, 10});
        // The false return is how a caller learns that the key did not belong to the view.
        EXPECT_FALSE(console::window::move_view_by_key(window, c.key));
        EXPECT_EQ(window.view_origin(), (Position{30, 10}));
    }
}

}  // namespace
