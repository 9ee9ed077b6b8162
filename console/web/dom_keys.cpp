/*
 * Turns a browser key name and its held modifiers into a console key event. The name is matched
 * first against the control keys, then against the named keys and F1 to F12, and is last read as a
 * single UTF-8 character, where Ctrl turns a letter into its control code. Nothing is kept between
 * calls, so each keydown is judged on its own.
 */
#include "console/web/dom_keys.hpp"

#include <array>
#include <charconv>
#include <utility>

#include "core/control_bytes.hpp"
#include "core/utf8.hpp"

namespace console::web {

namespace {

constexpr auto named_keys = std::to_array<std::pair<std::string_view, Key>>({
    {"ArrowUp", Key::up},
    {"ArrowDown", Key::down},
    {"ArrowLeft", Key::left},
    {"ArrowRight", Key::right},
    {"Home", Key::home},
    {"End", Key::end},
    {"PageUp", Key::page_up},
    {"PageDown", Key::page_down},
    {"Insert", Key::insert},
    {"Delete", Key::del},
});

constexpr auto control_keys = std::to_array<std::pair<std::string_view, unsigned char>>({
    {"Enter", core::control::carriage_return},
    {"Backspace", core::control::back_space},
    {"Tab", core::control::tab},
    {"Escape", core::control::escape},
});

// F1 to F12, by the number in the name.
std::optional<Key> function_key_of(std::string_view key) {
    // A lone "F" is the typed letter, so it is refused here and left to single_character.
    if (key.size() < 2 || key.size() > 3 || key.front() != 'F') return std::nullopt;
    int number = 0;
    const auto [end, error] = std::from_chars(key.data() + 1, key.data() + key.size(), number);
    // The digits must run to the end of the name and stay in range: "F1x", "F0" and "F13" all
    // fail.
    if (error != std::errc{} || end != key.data() + key.size() || number < 1 || number > 12) {
        return std::nullopt;
    }
    return function_key(number);
}

std::optional<Key> named_key_of(std::string_view key) {
    for (const auto& [name, named] : named_keys) {
        if (name == key) return named;
    }
    return function_key_of(key);
}

// The one character a name stands for, when it is one character.
std::optional<char32_t> single_character(std::string_view key) {
    const std::optional<core::Utf8Character> decoded = core::decode_utf8(key);
    // A longer name decodes too, but only its first letter: "Shift" gives S with length 1 of 5 and
    // is refused.
    if (!decoded || decoded->length != key.size()) return std::nullopt;
    return decoded->character;
}

std::optional<char32_t> ctrl_letter(char32_t character) {
    // Both cases give the same code: c and C are both 3.
    if (character >= U'a' && character <= U'z') return character - U'a' + 1;
    if (character >= U'A' && character <= U'Z') return character - U'A' + 1;
    return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> key_event_of(std::string_view key, DomModifiers held) {
    if (held.meta) return std::nullopt;
    // Ctrl and Alt held for AltGr typed the character; they are no shortcut.
    const Modifiers modifiers{.shift = held.shift,
                              .ctrl = held.ctrl && !held.alt_graph,
                              .alt = held.alt && !held.alt_graph};
    for (const auto& [name, code] : control_keys) {
        if (name == key) return character_key(code, modifiers);
    }
    if (const std::optional<Key> named = named_key_of(key)) return named_key(*named, modifiers);
    const std::optional<char32_t> character = single_character(key);
    if (!character || *character < U' ') return std::nullopt;
    // Ctrl with a character other than a letter keeps the character: Ctrl+1 stays '1' with ctrl
    // set in the modifiers.
    if (modifiers.ctrl) {
        if (const std::optional<char32_t> control = ctrl_letter(*character)) {
            return character_key(*control, modifiers);
        }
    }
    return character_key(*character, modifiers);
}

bool is_break_key(std::string_view key, DomModifiers held) {
    return held.ctrl && (key == "Pause" || key == "Cancel");
}

}  // namespace console::web
