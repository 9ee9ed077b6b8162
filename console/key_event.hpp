// One key press as a device reports it, before it becomes the codes a program reads. The
// terminal decoder and the window device both produce it; each console translates it.
#pragma once

#include <cassert>
#include <cstdint>

namespace console {

// The keys that have no character of their own; `character` marks a key that has one.
enum class Key : std::uint8_t {
    character,
    up,
    down,
    left,
    right,
    home,
    end,
    page_up,
    page_down,
    insert,
    del,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
};

// The function key F1 to F12 by its number.
constexpr Key function_key(int number) {
    assert(number >= 1 && number <= 12);
    return static_cast<Key>(static_cast<int>(Key::f1) + number - 1);
}

struct Modifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

constexpr Modifiers operator|(Modifiers a, Modifiers b) {
    return {a.shift || b.shift, a.ctrl || b.ctrl, a.alt || b.alt};
}

// Single modifiers, to be combined with |: modifier::ctrl | modifier::shift.
namespace modifier {
inline constexpr Modifiers shift{.shift = true};
inline constexpr Modifiers ctrl{.ctrl = true};
inline constexpr Modifiers alt{.alt = true};
}  // namespace modifier

// Control keys are characters too: Enter is 13, Tab 9, Backspace 8, Escape 27 and Ctrl+A to
// Ctrl+Z are 1 to 26, as a terminal sends them.
struct KeyEvent {
    Key key = Key::character;
    char32_t character = 0;  // a Unicode code point; used only when key is Key::character
    Modifiers modifiers;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

constexpr KeyEvent character_key(char32_t character, Modifiers modifiers = {}) {
    return {Key::character, character, modifiers};
}

constexpr KeyEvent named_key(Key key, Modifiers modifiers = {}) {
    assert(key != Key::character);
    return {key, 0, modifiers};
}

}  // namespace console
