#include "core/eighty_column_reader.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "core/block_reader.hpp"
#include "core/control_bytes.hpp"
#include "core/utf8_line.hpp"

namespace core {

namespace {

using control::carriage_return;
using control::end_of_file;
using control::line_feed;

bool stops_line(char byte) {
    return byte == carriage_return || byte == end_of_file;
}

// Stores the start of a line: as characters when the whole line holds them, else its first
// bytes as they are; as many as the slot takes.
std::size_t store_start(std::span<const char> start, const Utf8Check& line, CharacterCode code,
                        std::span<char> slot) {
    if (line.holds_characters()) return store_characters(start, code, slot);
    const std::size_t kept = std::min(start.size(), slot.size());
    std::memcpy(slot.data(), start.data(), kept);
    return kept;
}

// A text file read in 128-byte blocks, so a line or a CR LF pair that spans two blocks reads as
// if the file were one piece, and skipping a long line costs reading it, not holding it.
class TextFileReader {
public:
    explicit TextFileReader(ByteSource& source) : block_(source) {}

    // The error number of the read that failed, 0 while every read worked.
    int error() const { return block_.error(); }

    // True when no byte is left or the next byte is Ctrl-Z, which stays unread; also true once a
    // read has failed, so that nothing more is read.
    bool at_end() { return !block_.fill() || block_.unread().front() == end_of_file; }

    // Reads one line into the slot: its first 80 characters when it is written in UTF-8,
    // else its first 80 bytes; the rest of the line is skipped.
    void read_line(EightyColumnSlot& slot, CharacterCode code) {
        Utf8Check check;
        const std::span<const char> start = copy_line(check);
        skip_rest_of_line(check);
        slot.length = static_cast<std::uint8_t>(store_start(start, check, code, slot.text));
    }

private:
    // Copies the bytes before the line's CR or a Ctrl-Z, as many as a slot's width of
    // characters can take, and checks them.
    std::span<const char> copy_line(Utf8Check& check) {
        std::size_t copied = 0;
        while (copied < line_start_.size() && block_.fill()) {
            const std::span<const char> unread = block_.unread();
            const std::span<const char> bytes =
                unread.first(std::min(unread.size(), line_start_.size() - copied));
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
            const auto taken = static_cast<std::size_t>(stop - bytes.begin());
            std::memcpy(line_start_.data() + copied, bytes.data(), taken);
            check.feed(bytes.first(taken));
            copied += taken;
            block_.take(taken);
            if (stop != bytes.end()) break;
        }
        return std::span<const char>(line_start_).first(copied);
    }

    // Drops every byte up to and including the CR and an LF right after it, checking the
    // dropped text with the rest of the line; stops before a Ctrl-Z and at the end of the file.
    void skip_rest_of_line(Utf8Check& check) {
        while (block_.fill()) {
            const std::span<const char> bytes = block_.unread();
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
            const auto skipped = static_cast<std::size_t>(stop - bytes.begin());
            check.feed(bytes.first(skipped));
            block_.take(skipped);
            if (stop == bytes.end()) continue;
            if (*stop == end_of_file) return;
            block_.take(1);
            if (block_.fill() && block_.unread().front() == line_feed) block_.take(1);
            return;
        }
    }

    BlockReader<128> block_;
    // A slot's width of characters of up to four bytes each: the most of a line that can be
    // stored.
    std::array<char, EightyColumnSlot::width * 4> line_start_{};
};

}  // namespace

int load_eighty_column_lines(ByteSource& source, EightyColumnStore& into, CharacterCode code) {
    TextFileReader file(source);
    into.lncntr = 1;
    into.howwide = 1;
    // The count is tested first: once the store is full the file is not looked at again.
    while (into.lncntr <= EightyColumnStore::slot_count && !file.at_end()) {
        EightyColumnSlot& slot = into.lines[static_cast<std::size_t>(into.lncntr)];
        file.read_line(slot, code);
        if (file.error() != 0) break;
        if (slot.length > into.howwide) into.howwide = slot.length;
        ++into.lncntr;
    }
    return file.error();
}

}  // namespace core
