#include "console/win32/window_keys.hpp"

#include <windows.h>

#include <array>
#include <utility>

namespace console::win32 {

namespace {

// F1 to F12 are found by their number.
constexpr std::array<std::pair<unsigned, Key>, 10> named_keys = {{
    {VK_UP, Key::up},
    {VK_DOWN, Key::down},
    {VK_LEFT, Key::left},
    {VK_RIGHT, Key::right},
    {VK_HOME, Key::home},
    {VK_END, Key::end},
    {VK_PRIOR, Key::page_up},
    {VK_NEXT, Key::page_down},
    {VK_INSERT, Key::insert},
    {VK_DELETE, Key::del},
}};

bool is_high_surrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool is_low_surrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

// The keypad's second meaning, with Num Lock off, reaches the window as these same virtual keys.
std::optional<KeyEvent> key_down_event(unsigned virtual_key, Modifiers held) {
    if (virtual_key >= VK_F1 && virtual_key <= VK_F12) {
        return named_key(function_key(static_cast<int>(virtual_key - VK_F1) + 1), held);
    }
    for (const auto& [code, key] : named_keys) {
        if (code == virtual_key) return named_key(key, held);
    }
    return std::nullopt;
}

bool is_break_key(unsigned virtual_key) {
    return virtual_key == VK_CANCEL;
}

std::optional<KeyEvent> CharacterMessages::take(char16_t unit, Modifiers held,
                                                bool system_character) {
    held.alt = system_character;
    const std::optional<char16_t> high = std::exchange(high_surrogate_, std::nullopt);
    if (is_high_surrogate(unit)) {
        high_surrogate_ = unit;
        return std::nullopt;
    }
    if (is_low_surrogate(unit)) {
        if (!high) return std::nullopt;
        const char32_t character = 0x10000 + ((char32_t{*high} - 0xD800) << 10) +
                                   (char32_t{unit} - 0xDC00);
        return character_key(character, held);
    }
    return character_key(unit, held);
}

}  // namespace console::win32
