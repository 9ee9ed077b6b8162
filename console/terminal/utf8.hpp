// Characters of the basic multilingual plane as the UTF-8 a terminal reads.
#pragma once

#include <cassert>
#include <cstdint>
#include <string>

namespace console::terminal {

// Both glyph tables the terminal shows, code page 437 and Windows-1252, lie in the plane.
inline void append_utf8(std::string& bytes, char32_t character) {
    const auto code = static_cast<std::uint32_t>(character);
    const auto byte = [](std::uint32_t bits) { return static_cast<char>(bits); };
    assert(code < 0x10000);
    if (code < 0x80) {
        bytes += byte(code);
    } else if (code < 0x800) {
        bytes += byte(0xC0 | (code >> 6));
        bytes += byte(0x80 | (code & 0x3F));
    } else {
        bytes += byte(0xE0 | (code >> 12));
        bytes += byte(0x80 | ((code >> 6) & 0x3F));
        bytes += byte(0x80 | (code & 0x3F));
    }
}

}  // namespace console::terminal
