// winmirt's reading rules of the verse file: bytes in, 80-column slots out.
#pragma once

#include "core/byte_source.hpp"
#include "core/eighty_column_store.hpp"
#include "core/verse_encoding.hpp"

namespace core {

// Fills the store from the start (lncntr and howwide back to 1) with up to 100 lines, reading
// the source front to back in blocks of 128 bytes. A line ends at CR, and an LF right after that
// CR belongs to the line end; any other LF is text. When the lines taken are UTF-8 (see
// verse_encoding.hpp) each is stored in the program's character set (code), else byte for byte;
// its first 80 stored characters are kept, the rest is skipped. The file ends where no byte is
// left or at a Ctrl-Z, and nothing behind the Ctrl-Z is read. Returns 0, or the error number of
// the first read that failed; loading stops at that read and the line it was in is not counted.
int load_eighty_column_lines(ByteSource& source, EightyColumnStore& into, CharacterCode code);

}  // namespace core
