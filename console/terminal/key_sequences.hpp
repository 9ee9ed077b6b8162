// The key sequences terminals send for keys without a character, and the keys they stand for.
// Known are the forms of xterm and VTE, rxvt, the Linux console and tmux/screen.
#pragma once

#include <optional>
#include <string_view>

#include "console/key_event.hpp"

namespace console::terminal {

// ESC [ parameters final. The rxvt forms that end in '$', '^' or '@' are included.
std::optional<KeyEvent> csi_key(std::string_view parameters, char final_byte);

// ESC O parameters final: cursor and function keys in application mode, and the keypad.
std::optional<KeyEvent> ss3_key(std::string_view parameters, char final_byte);

// ESC [ [ final: the Linux console's F1 to F5.
std::optional<KeyEvent> linux_console_key(char final_byte);

}  // namespace console::terminal
