/*
 * Looks key-down messages up as named keys and joins character messages into whole characters. A
 * high surrogate is held between calls of take(), so units must be passed in the order they
 * arrive.
 */
#include "console/win32/window_keys.hpp"

#include <windows.h>

#include <utility>

#include "console/win32/key_translation.hpp"

namespace console::win32 {

namespace {

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// The keypad's second meaning, with Num Lock off, reaches the window as these same virtual keys.
std::optional<KeyEvent> key_down_event(unsigned virtual_key, Modifiers held) {
    if (const std::optional<Key> key = named_key_of(virtual_key)) return named_key(*key, held);
    return std::nullopt;
}

bool is_break_key(unsigned virtual_key) {
    return virtual_key == VK_CANCEL;
}

std::optional<KeyEvent> CharacterMessages::take(char16_t unit, Modifiers held,
                                                bool system_character) {
    // Replaces the Alt state read from the keyboard, which AltGr sets too.
    held.alt = system_character;
    // Each call empties the store, so a high surrogate not followed directly by a low one is
    // dropped.
    const std::optional<char16_t> high = std::exchange(high_surrogate_, std::nullopt);
    if (is_high_surrogate(unit)) {
        high_surrogate_ = unit;
        return std::nullopt;
    }
    if (is_low_surrogate(unit)) {
        if (!high) return std::nullopt;
        // For D83D and DE00: 10000 + F400 + 200 = 1F600, all in hexadecimal.
        const char32_t character =
            0x10000 + ((char32_t{*high} - 0xD800) << 10) + (char32_t{unit} - 0xDC00);
        return character_key(character, held);
    }
    return character_key(unit, held);
}

}  // namespace console::win32
