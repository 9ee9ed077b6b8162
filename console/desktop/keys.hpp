// What the keyboard of the desktop window says, as key events for the console. SDL reports a
// key press twice over: a key-down event with the key and the modifiers held, and for a key
// that types something a text input event with the characters. Printable characters come from
// the text, everything else (Enter, Backspace, Tab, Escape, Ctrl+letter, the keys without a
// character) from the key-down event, so that no key is reported twice.
#pragma once

#include <SDL2/SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/key_event.hpp"

namespace console::desktop {

// The key event of a key-down, or nothing for a key whose character arrives as text, for a
// modifier alone and for keys the window has no use for. Characters carry left Alt only, so
// that text typed with AltGr (right Alt on many layouts) stays a character; named keys such as
// F4 carry either Alt.
std::optional<KeyEvent> key_down_event(SDL_Keycode key, Uint16 modifiers);

// Ctrl+Break: the Pause key with Ctrl held, which is not a key a program reads.
bool is_break_key(SDL_Keycode key, Uint16 modifiers);

// The characters of a text input event, one event each, with the modifiers of the key that
// typed them; bytes that are not UTF-8 are skipped.
std::vector<KeyEvent> text_input_events(std::string_view utf8, Uint16 modifiers);

}  // namespace console::desktop
