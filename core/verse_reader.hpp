// The reading rules of the verse file: bytes in, stored lines out.
#pragma once

#include "core/byte_source.hpp"
#include "core/line_store.hpp"
#include "core/utf8_line.hpp"

namespace core {

// Fills an empty store from the verse bytes: CR is dropped wherever it stands, Ctrl-Z or a
// read error ends the data, LF ends a line. A line written in UTF-8 is stored in the program's
// character set (code), any other byte for byte; then it is taken in pieces of at most 99
// stored characters. At most 98 pieces are stored; the piece read into the last slot is not
// counted, and nothing behind it is read.
void load_lines(ByteSource& source, LineStore& into, CharacterCode code);

}  // namespace core
