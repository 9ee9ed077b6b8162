// Bytes the end-to-end tests send to the programs as a terminal would, and read from what the
// programs send to their terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace testing_support {

// What xterm sends for Alt+F4, the shortcut that closes a text window.
inline constexpr std::string_view alt_f4 = "\x1b[1;3S";

// The last SGR sequence (CSI, digits and semicolons, 'm') in a terminal's input.
inline std::string last_colour_code(const std::string& output) {
    std::string last;
    for (std::size_t at = output.find("\x1b["); at != std::string::npos;
         at = output.find("\x1b[", at + 1)) {
        const std::size_t end = output.find_first_not_of("0123456789;", at + 2);
        if (end != std::string::npos && output[end] == 'm') last = output.substr(at, end - at + 1);
    }
    return last;
}

}  // namespace testing_support
