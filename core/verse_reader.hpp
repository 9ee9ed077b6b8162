// The reading rules of the verse file: bytes in, stored lines out.
#pragma once

#include "core/byte_source.hpp"
#include "core/line_store.hpp"
#include "core/verse_encoding.hpp"

namespace core {

// Fills the store from the start (lncntr and howwide back to 1) with the verse bytes: CR is
// dropped wherever it stands, Ctrl-Z or a read error ends the data, LF ends a line. The data is
// read in the program's character set (code) when it is UTF-8, else byte for byte (see
// verse_encoding.hpp); then its lines are taken in pieces of at most 99 stored characters. At
// most 98 pieces are stored; the piece read into the last slot is not counted, and nothing
// behind it is read.
void load_lines(ByteSource& source, LineStore& into, CharacterCode code);

}  // namespace core
