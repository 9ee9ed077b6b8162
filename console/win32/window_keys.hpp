// What the window's keyboard messages say, as key events for the console. Windows reports a key
// press twice over: a key-down message with its virtual key, and for a key that types something,
// after the message loop's translation, a character message. Characters (Enter, Backspace, Tab,
// Escape and Ctrl+letter included) come from the character messages, the keys without one from
// the key-down messages, so that no key is reported twice.
#pragma once

#include <optional>

#include "console/key_event.hpp"

namespace console::win32 {

// The key event of a key-down or system-key-down message's virtual key, or nothing for a key
// whose character comes as a character message, a modifier alone and keys the window has no use
// for.
std::optional<KeyEvent> key_down_event(unsigned virtual_key, Modifiers held);

// Ctrl+Break, which Windows reports as its own virtual key; it is not a key a program reads.
bool is_break_key(unsigned virtual_key);

// Character messages carry UTF-16 code units; a character outside the Basic Multilingual Plane
// comes as two messages, a high and a low surrogate, which this joins into one character.
class CharacterMessages {
public:
    // The key event of one character message, or nothing while half a pair is waiting or for
    // a surrogate without its other half. A character typed with AltGr comes as a character
    // message (with Ctrl and Alt held), one typed with the left Alt as a system character
    // message: only the latter carries the Alt modifier, as a menu shortcut, not a character.
    std::optional<KeyEvent> take(char16_t unit, Modifiers held, bool system_character);

private:
    std::optional<char16_t> high_surrogate_;
};

}  // namespace console::win32
