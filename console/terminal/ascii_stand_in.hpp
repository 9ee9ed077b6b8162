// Plain ASCII for the characters a terminal's character set lacks.
#pragma once

namespace console::terminal {

// The one-column ASCII character that stands in for a character: itself when it is printable
// ASCII, lines for box drawing, shades for blocks, arrows as ^ v < >, a letter without its
// accent; '?' when nothing fits.
char ascii_stand_in(char32_t character);

}  // namespace console::terminal
