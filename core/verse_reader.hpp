// The reading rules of the verse file: bytes in, stored lines out.
#pragma once

#include "core/byte_source.hpp"
#include "core/line_store.hpp"

namespace core {

// Fills an empty store from the verse bytes: CR is dropped wherever it stands, Ctrl-Z or a
// read error ends the data, LF ends a line, and lines are taken in pieces of at most 99
// characters. At most 98 pieces are stored; the piece read into the last slot is not counted,
// and nothing behind it is read.
void load_lines(ByteSource& source, LineStore& into);

}  // namespace core
