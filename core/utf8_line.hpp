// Verse lines written in UTF-8, stored in a program's own one-byte character set.
//
// A line whose bytes are well-formed UTF-8 and hold a character beyond ASCII is taken as
// characters: each becomes its byte in the set, or '?' when the set lacks it. Any other line (an
// old code-page file, a line cut inside a character, stray bytes) is stored byte for byte. The
// readers decide this for each line before their length rules, so widths count stored bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "core/utf8.hpp"

namespace core {

// The byte a character is stored as in a program's character set; nothing when the set lacks it.
using CharacterCode = std::optional<unsigned char> (*)(char32_t);

// What a line's bytes are, seen as UTF-8, gathered piece by piece as a reader meets them.
class Utf8Check {
public:
    void feed(std::span<const char> bytes);
    // Every byte belongs to a well-formed character, the last one has ended, and one of them
    // is beyond ASCII: such a line is stored as characters.
    bool holds_characters() const { return starts_with_characters() && !decoder_.inside(); }
    // The same for the start of a line that goes on: its last character may still be open.
    bool starts_with_characters() const { return !error_ && beyond_ascii_; }

private:
    Utf8Decoder decoder_;
    bool error_ = false;
    bool beyond_ascii_ = false;
};

// Stores one line in place: as characters of the set when its bytes hold characters, else byte
// for byte. `goes_on` says the line continues beyond these bytes (the reader stopped inside
// it), so a character open at their end is no fault; it is left out. Returns the stored length.
std::size_t store_line(std::span<char> line, CharacterCode code, bool goes_on = false);

// Writes the characters of well-formed UTF-8 as bytes of the set, '?' for a character the set
// lacks, at most into.size() of them; a character still open at the end of the bytes is left
// out. `into` may start where `bytes` starts, to rewrite a line in place. Returns the number
// of bytes written.
std::size_t store_characters(std::span<const char> bytes, CharacterCode code, std::span<char> into);

}  // namespace core
