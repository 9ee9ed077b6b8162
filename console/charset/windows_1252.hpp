// Windows-1252, the character set of the text window's cells and of the characters typed into
// it. It agrees with Unicode except in 0x80-0x9F, where it has typographic characters and five
// unassigned bytes.
#pragma once

#include <optional>

namespace console::charset {

// The character a byte stands for; nothing for the control bytes 0x00-0x1F and 0x7F and for the
// unassigned bytes, which a device draws in its own way.
std::optional<char32_t> windows_1252_character(unsigned char byte);

// The byte of a character: the code point itself below 0x80, nothing for a character the set
// does not have.
std::optional<unsigned char> windows_1252_code(char32_t character);

}  // namespace console::charset
