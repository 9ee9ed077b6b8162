// What a browser's keyboard says, as key events for the consoles. A page gets one keydown event
// per key press, with the key's name (the character it types, or a name such as "ArrowUp") and
// the modifiers held; the names are the same in every browser and on every system.
#pragma once

#include <optional>
#include <string_view>

#include "console/key_event.hpp"

namespace console::web {

struct DomModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    // AltGr, which some systems report as Ctrl and Alt held together: a character typed with it
    // is a character, not a shortcut.
    bool alt_graph = false;
    // The system's own key (Command, Windows), whose combinations belong to the system.
    bool meta = false;
};

// The key event of a keydown, or nothing for a modifier alone, a dead key, a key held with the
// system's own key and the keys the consoles have no use for. Enter, Backspace, Tab and Escape
// are the characters 13, 8, 9 and 27, Ctrl+letter 1 to 26, as a terminal sends them.
std::optional<KeyEvent> key_event_of(std::string_view key, DomModifiers held);

// Ctrl+Break: the Pause key with Ctrl held (some systems name it Cancel then), which is not a
// key a program reads.
bool is_break_key(std::string_view key, DomModifiers held);

}  // namespace console::web
