#include "core/verse_reader.hpp"

#include <array>
#include <cassert>
#include <cstddef>
#include <optional>

#include "core/block_reader.hpp"
#include "core/control_bytes.hpp"

namespace core {

namespace {

using control::carriage_return;
using control::end_of_file;
using control::line_feed;

constexpr std::size_t piece_length = MAX - 1;

// The most bytes of data reading as UTF-8 takes before the store is full: the byte order mark
// looked for, every slot's piece in characters of up to four bytes and the line feed behind
// it, and the one byte that shows a file is not UTF-8.
constexpr std::size_t longest_character = 4;
constexpr std::size_t most_taken_as_utf8 =
    byte_order_mark.size() +
    static_cast<std::size_t>(last_slot) * (piece_length * longest_character + 1) + 1;

// Where a reading keeps the bytes it gives: some 38 KB, off the stack, which a small stack limit
// leaves too short for them. One reading at a time uses it.
std::array<char, most_taken_as_utf8>& kept_bytes() {
    static std::array<char, most_taken_as_utf8> kept;
    return kept;
}

// Verse bytes with the CR and Ctrl-Z rules applied, read in blocks of 512 bytes. While it is
// asked to, it keeps what it gives, so that the data can be read again from its start once
// reading it as UTF-8 has shown that it is not.
class VerseBytes {
public:
    explicit VerseBytes(ByteSource& source) : block_(source) {}

    // The next byte of the data, or nothing once the data has ended; the end is final, and a
    // failed read is the end.
    std::optional<char> next() {
        if (given_ < kept_length_) return kept_[given_++];
        const std::optional<char> byte = read();
        if (byte && keeping_) {
            assert(kept_length_ < kept_.size());
            kept_[kept_length_++] = *byte;
            ++given_;
        }
        return byte;
    }

    // Gives the kept bytes again from the first, then goes on with the data.
    void read_again() { given_ = 0; }
    // Keeps nothing more: no second reading will follow.
    void stop_keeping() { keeping_ = false; }

private:
    std::optional<char> read() {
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

    BlockReader<512> block_;
    bool ended_ = false;
    std::array<char, most_taken_as_utf8>& kept_ = kept_bytes();
    std::size_t kept_length_ = 0;
    std::size_t given_ = 0;
    bool keeping_ = true;
};

// Reads one piece into the slot: the characters up to a line feed (consumed, not kept), up to
// the end of the data, or piece_length of them; then the next character is left for the next
// piece. A zero byte closes the stored text. True when the read met the end of the data.
template <typename Text>
bool read_piece(Text& text, Slot& slot) {
    std::size_t length = 0;
    bool met_end = false;
    while (length < piece_length) {
        const std::optional<char> character = text.next();
        met_end = !character;
        if (met_end || *character == line_feed) break;
        slot[length++] = *character;
    }
    slot[length] = 0;
    return met_end;
}

// The line rules: pieces into slot lncntr on. The piece that meets the end of the data, and the
// one read into the last slot, are not counted.
template <typename Text>
void fill_store(Text& text, LineStore& into) {
    into.lncntr = 1;
    into.howwide = 1;
    for (;;) {
        const bool met_end = read_piece(text, into.lines[static_cast<std::size_t>(into.lncntr)]);
        if (met_end || into.lncntr == last_slot) return;
        const auto width = static_cast<std::int16_t>(into.text(into.lncntr).size());
        if (width > into.howwide) into.howwide = width;
        ++into.lncntr;
    }
}

// True when the data starts with a byte order mark, which is then taken; else nothing is.
bool take_byte_order_mark(VerseBytes& bytes) {
    for (const char mark : byte_order_mark) {
        if (bytes.next() != mark) {
            bytes.read_again();
            return false;
        }
    }
    return true;
}

}  // namespace

void load_lines(ByteSource& source, LineStore& into, CharacterCode code) {
    VerseBytes bytes(source);
    if (take_byte_order_mark(bytes)) {
        bytes.stop_keeping();
        Utf8Text marked(bytes, code, OnFault::stand_in);
        fill_store(marked, into);
        return;
    }
    Utf8Text text(bytes, code, OnFault::end);
    fill_store(text, into);
    if (!text.faulted() && text.showed_character()) return;
    // Plain ASCII reads the same either way: the store already holds it byte for byte.
    if (!text.faulted() && !text.met_beyond_ascii()) return;
    into = LineStore{};
    bytes.stop_keeping();
    bytes.read_again();
    fill_store(bytes, into);
}

}  // namespace core
