#include "core/verse_reader.hpp"

#include <optional>

#include "core/block_reader.hpp"
#include "core/control_bytes.hpp"

namespace core {

namespace {

using control::carriage_return;
using control::end_of_file;
using control::line_feed;

// Verse bytes with the CR and Ctrl-Z rules applied, read in blocks of 512 bytes.
class VerseBytes {
public:
    explicit VerseBytes(ByteSource& source) : block_(source) {}

    // The next byte of the data, or nothing once the data has ended; the end is final, and a
    // failed read is the end.
    std::optional<char> next() {
        while (!ended_ && block_.fill()) {
            const char byte = block_.unread().front();
            block_.take(1);
            if (byte == carriage_return) continue;
            if (byte == end_of_file) break;
            return byte;
        }
        ended_ = true;
        return std::nullopt;
    }

private:
    BlockReader<512> block_;
    bool ended_ = false;
};

// Reads one piece into a slot. Returns true when the read met the end of the data.
bool read_piece(VerseBytes& bytes, Slot& slot) {
    for (std::size_t stored = 0; stored < MAX - 1; ++stored) {
        const std::optional<char> byte = bytes.next();
        if (!byte || *byte == line_feed) {
            slot[stored] = 0;
            return !byte;
        }
        slot[stored] = *byte;
    }
    // A full piece stops here without looking further: the rest of the line is the next piece.
    slot[MAX - 1] = 0;
    return false;
}

}  // namespace

void load_lines(ByteSource& source, LineStore& into) {
    VerseBytes bytes(source);
    into.lncntr = 1;
    into.howwide = 1;
    while (!read_piece(bytes, into.lines[static_cast<std::size_t>(into.lncntr)])) {
        if (into.lncntr == last_slot) break;
        const auto length = static_cast<std::int16_t>(into.text(into.lncntr).size());
        if (length > into.howwide) into.howwide = length;
        ++into.lncntr;
    }
}

}  // namespace core
