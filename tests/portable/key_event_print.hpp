// Failure messages name the keys instead of dumping their bytes.
#pragma once

#include <ostream>

#include "console/key_event.hpp"

namespace console {

// Found by the tests' printer through the key event's own namespace.
inline void PrintTo(const KeyEvent& event, std::ostream* out) {
    if (event.key == Key::character) {
        *out << "U+" << std::hex << static_cast<unsigned>(event.character) << std::dec;
    } else {
        *out << "key " << static_cast<int>(event.key);
    }
    if (event.modifiers.shift) *out << "+shift";
    if (event.modifiers.ctrl) *out << "+ctrl";
    if (event.modifiers.alt) *out << "+alt";
}

}  // namespace console
