#include "core/verse_reader.hpp"

#include <array>
#include <cstring>
#include <optional>

namespace core {

namespace {

constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char end_of_data_mark = 26;

// Verse bytes with the CR and Ctrl-Z rules applied. Reads in small blocks, so a large file
// costs no more than the few blocks the store can take.
class VerseBytes {
public:
    explicit VerseBytes(ByteSource& source) : source_(source) {}

    // The next byte of the data, or nothing once the data has ended; the end is final.
    std::optional<char> next() {
        while (!ended_) {
            if (position_ == filled_ && !refill()) break;
            const char byte = block_[position_++];
            if (byte == carriage_return) continue;
            if (byte == end_of_data_mark) break;
            return byte;
        }
        ended_ = true;
        return std::nullopt;
    }

private:
    bool refill() {
        const ReadResult result = source_.read(block_);
        position_ = 0;
        filled_ = result.error == 0 ? result.count : 0;
        return filled_ > 0;
    }

    ByteSource& source_;
    std::array<char, 512> block_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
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
