// Code page 437, the character set of the PC text screen: what each byte of a cell shows, and
// which byte a typed character is.
#pragma once

#include <optional>

namespace console::charset {

// The character a byte shows on the PC screen: the graphic glyphs for 0x01-0x1F and 0x7F, ASCII
// for 0x20-0x7E, the PC's letters, box drawing and symbols for 0x80-0xFE, a blank for 0x00 and
// 0xFF.
char32_t cp437_glyph(unsigned char byte);

// The byte of a character: the code point itself below 0x80, the code page 437 byte of a
// character from the upper half, nothing for a character the code page does not have.
std::optional<unsigned char> cp437_code(char32_t character);

}  // namespace console::charset
