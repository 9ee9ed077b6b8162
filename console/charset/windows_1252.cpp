#include "console/charset/windows_1252.hpp"

#include <array>
#include <cstddef>

namespace console::charset {

namespace {

constexpr char16_t unassigned = 0;

// Bytes 0x80-0x9F; the rest of the upper half is Latin-1.
constexpr std::array<char16_t, 32> typographic = {
    0x20AC,     unassigned, 0x201A, 0x0192, 0x201E, 0x2026,     0x2020, 0x2021,      // 80-87
    0x02C6,     0x2030,     0x0160, 0x2039, 0x0152, unassigned, 0x017D, unassigned,  // 88-8F
    unassigned, 0x2018,     0x2019, 0x201C, 0x201D, 0x2022,     0x2013, 0x2014,      // 90-97
    0x02DC,     0x2122,     0x0161, 0x203A, 0x0153, unassigned, 0x017E, 0x0178,      // 98-9F
};

constexpr unsigned char first_printable = 0x20;
constexpr unsigned char del = 0x7F;
constexpr unsigned char first_typographic = 0x80;
constexpr unsigned char first_latin_1 = 0xA0;

}  // namespace

std::optional<char32_t> windows_1252_character(unsigned char byte) {
    if (byte < first_printable || byte == del) return std::nullopt;
    if (byte < first_typographic || byte >= first_latin_1) return byte;
    const char16_t character = typographic[byte - first_typographic];
    if (character == unassigned) return std::nullopt;
    return character;
}

std::optional<unsigned char> windows_1252_code(char32_t character) {
    if (character < first_typographic) return static_cast<unsigned char>(character);
    if (character >= first_latin_1 && character <= 0xFF)
        return static_cast<unsigned char>(character);
    for (std::size_t index = 0; index < typographic.size(); ++index) {
        if (typographic[index] == character) {
            return static_cast<unsigned char>(first_typographic + index);
        }
    }
    return std::nullopt;
}

}  // namespace console::charset
