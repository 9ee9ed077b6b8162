// What another program writes to the terminal behind a renderer's back, built from fuzz input:
// a colour change, the cursor sent home, and the text with every byte that is not printable
// ASCII shown as '#', so the terminal's state changes but no control sequence is injected.
#pragma once

#include <string>
#include <string_view>

namespace fuzzing {

inline std::string foreign_write(std::string_view text) {
    std::string bytes = "\x1b[0;3" + std::to_string(text.size() % 8) + "m\x1b[H";
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        bytes += code >= 0x20 && code < 0x7F ? byte : '#';
    }
    return bytes;
}

}  // namespace fuzzing
