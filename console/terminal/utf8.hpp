// Characters as the UTF-8 a terminal reads, and back.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console::terminal {

inline void append_utf8(std::string& bytes, char32_t character) {
    const auto code = static_cast<std::uint32_t>(character);
    const auto byte = [](std::uint32_t bits) { return static_cast<char>(bits); };
    assert(code < 0x110000);
    if (code < 0x80) {
        bytes += byte(code);
    } else if (code < 0x800) {
        bytes += byte(0xC0 | (code >> 6));
        bytes += byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += byte(0xE0 | (code >> 12));
        bytes += byte(0x80 | ((code >> 6) & 0x3F));
        bytes += byte(0x80 | (code & 0x3F));
    } else {
        bytes += byte(0xF0 | (code >> 18));
        bytes += byte(0x80 | ((code >> 12) & 0x3F));
        bytes += byte(0x80 | ((code >> 6) & 0x3F));
        bytes += byte(0x80 | (code & 0x3F));
    }
}

struct Utf8Character {
    char32_t character;
    std::size_t length;  // bytes it took
};

// The character at the start of the bytes; nothing when they do not start with a well-formed
// UTF-8 character (a stray continuation byte, a cut sequence, an overlong form, a surrogate).
inline std::optional<Utf8Character> decode_utf8(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80) return Utf8Character{lead, 1};
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (bytes.size() < length) return std::nullopt;
    for (std::size_t index = 1; index < length; ++index) {
        const auto next = static_cast<unsigned char>(bytes[index]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return std::nullopt;
    }
    return Utf8Character{static_cast<char32_t>(code), length};
}

}  // namespace console::terminal
