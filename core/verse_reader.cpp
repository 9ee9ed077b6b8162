#include "core/verse_reader.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>

#include "core/block_reader.hpp"
#include "core/control_bytes.hpp"
#include "core/utf8_line.hpp"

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

enum class LineEnd { at_line_feed, at_end_of_data, cut };

// Reads one line's bytes into `room`: up to its line feed, which is consumed and not kept, up
// to the end of the data, or until `room` is full (the line goes on). Sets length to the bytes
// kept.
LineEnd read_line(VerseBytes& bytes, std::span<char> room, std::size_t& length) {
    length = 0;
    while (length < room.size()) {
        const std::optional<char> byte = bytes.next();
        if (!byte) return LineEnd::at_end_of_data;
        if (*byte == line_feed) return LineEnd::at_line_feed;
        room[length++] = *byte;
    }
    return LineEnd::cut;
}

constexpr std::size_t piece_length = MAX - 1;

// Stores a line's text from slot lncntr on, in pieces of piece_length characters and the
// remainder. The piece that meets the end of the data, and the one read into the last slot,
// are not counted. Returns true when loading is over.
bool store_pieces(std::string_view text, LineEnd end, LineStore& into) {
    for (;;) {
        Slot& slot = into.lines[static_cast<std::size_t>(into.lncntr)];
        const std::size_t length = std::min(text.size(), piece_length);
        std::memcpy(slot.data(), text.data(), length);
        slot[length] = 0;
        text.remove_prefix(length);
        // A full piece is taken without looking further: the rest of the line is the next one.
        const bool full = length == piece_length;
        if (!full && end == LineEnd::at_end_of_data) return true;
        if (into.lncntr == last_slot) return true;
        const auto width = static_cast<std::int16_t>(into.text(into.lncntr).size());
        if (width > into.howwide) into.howwide = width;
        ++into.lncntr;
        if (!full) {
            // A line is read in one go only as far as it can fill the store, so one that was
            // cut never runs out before the store is full.
            assert(end == LineEnd::at_line_feed);
            return false;
        }
    }
}

}  // namespace

void load_lines(ByteSource& source, LineStore& into, CharacterCode code) {
    VerseBytes bytes(source);
    into.lncntr = 1;
    into.howwide = 1;
    // Room for the longest line the store can still take: a character of UTF-8 has up to four
    // bytes, and a line that is kept byte for byte needs less. Some 38 KB, kept off the stack,
    // which a small stack limit leaves too short for it.
    constexpr std::size_t longest_character = 4;
    static std::array<char, static_cast<std::size_t>(last_slot) * piece_length * longest_character>
        line;
    for (;;) {
        const auto pieces_left = static_cast<std::size_t>(last_slot - into.lncntr + 1);
        const std::span<char> room(line.data(), pieces_left * piece_length * longest_character);
        std::size_t length = 0;
        const LineEnd end = read_line(bytes, room, length);
        const std::size_t stored = store_line(room.first(length), code, end == LineEnd::cut);
        if (store_pieces(std::string_view(line.data(), stored), end, into)) return;
    }
}

}  // namespace core
