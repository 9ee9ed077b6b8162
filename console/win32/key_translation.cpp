/*
 * Turns console key records into PC key codes in two steps: key_event_of decides which key a
 * record means, if any, and KeyEventCodes holds that key's codes and repeat count while next hands
 * them out singly. A record that gives no key leaves the held codes as they were.
 */
#include "console/win32/key_translation.hpp"

#include <algorithm>

namespace console::win32 {

namespace {

constexpr char32_t escape = 27;

Modifiers modifiers_of(DWORD state) {
    return {.shift = (state & SHIFT_PRESSED) != 0,
            .ctrl = (state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED)) != 0,
            .alt = (state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED)) != 0};
}

}  // namespace

std::optional<Key> named_key_of(unsigned virtual_key) {
    switch (virtual_key) {
        case VK_UP:
            return Key::up;
        case VK_DOWN:
            return Key::down;
        case VK_LEFT:
            return Key::left;
        case VK_RIGHT:
            return Key::right;
        case VK_HOME:
            return Key::home;
        case VK_END:
            return Key::end;
        case VK_PRIOR:
            return Key::page_up;
        case VK_NEXT:
            return Key::page_down;
        case VK_INSERT:
            return Key::insert;
        case VK_DELETE:
            return Key::del;
        default:
            break;
    }
    // The virtual keys of F1 to F12 are consecutive, so VK_F3 gives 2 + 1 = 3.
    if (virtual_key >= VK_F1 && virtual_key <= VK_F12) {
        return function_key(static_cast<int>(virtual_key - VK_F1) + 1);
    }
    return std::nullopt;
}

std::optional<KeyEvent> key_event_of(const KEY_EVENT_RECORD& record) {
    if (!record.bKeyDown) return std::nullopt;
    Modifiers modifiers = modifiers_of(record.dwControlKeyState);
    // Named keys go first because they usually carry no character and would be dropped by the zero
    // test below.
    if (const auto key = named_key_of(record.wVirtualKeyCode)) return named_key(*key, modifiers);
    if (record.wVirtualKeyCode == VK_ESCAPE) return character_key(escape);
    const char32_t character = record.uChar.UnicodeChar;
    if (character == 0) return std::nullopt;
    // Clears Ctrl and Alt but keeps Shift, so an AltGr character is not taken for a Ctrl or Alt
    // combination.
    if (modifiers.ctrl && modifiers.alt) modifiers = {.shift = modifiers.shift};
    return character_key(character, modifiers);
}

void KeyEventCodes::take(const KEY_EVENT_RECORD& record) {
    const auto event = key_event_of(record);
    if (!event) return;
    codes_ = pc::pc_key_codes(*event);
    next_code_ = 0;
    // A repeat count of 0 still means one press. A key without codes gets no presses, which keeps
    // next from reading an empty list.
    presses_left_ = codes_.count == 0 ? 0 : std::max<int>(record.wRepeatCount, 1);
}

std::optional<int> KeyEventCodes::next() {
    if (presses_left_ == 0) return std::nullopt;
    const int code = codes_.codes[next_code_++];
    // The end of the list completes one press and rewinds for the next: a key with two codes and a
    // repeat count of 3 gives six codes, the pair three times over.
    if (next_code_ == codes_.count) {
        next_code_ = 0;
        --presses_left_;
    }
    return code;
}

}  // namespace console::win32
