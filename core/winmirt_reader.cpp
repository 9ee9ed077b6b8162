#include "core/winmirt_reader.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/utf8_line.hpp"

namespace core {

namespace {

constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char end_of_file_mark = 26;
constexpr std::size_t block_size = 128;

bool stops_line(char byte) {
    return byte == carriage_return || byte == end_of_file_mark;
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

// A text-file reader over the source: one 128-byte block at a time, so a line or a CR LF pair
// that spans two blocks reads as if the file were one piece, and skipping a long line costs
// reading it, not holding it.
class TextFileReader {
public:
    explicit TextFileReader(ByteSource& source) : source_(source) {}

    // The error number of the read that failed, 0 while every read worked.
    int error() const { return error_; }

    // True when no byte is left or the next byte is Ctrl-Z, which stays unread; also true once a
    // read has failed, so that nothing more is read.
    bool at_end() { return !fill() || block_[position_] == end_of_file_mark; }

    // Reads one line into the slot: its first 80 characters when it is written in UTF-8,
    // else its first 80 bytes; the rest of the line is skipped.
    void read_line(EightyColumnSlot& slot, CharacterCode code) {
        Utf8Check check;
        const std::span<const char> start = copy_line(check);
        skip_rest_of_line(check);
        slot.length = static_cast<std::uint8_t>(store_start(start, check, code, slot.text));
    }

private:
    // Makes sure an unread byte waits in the block. False at the end of the file or after a
    // failed read; after a failed read the source is not asked again.
    bool fill() {
        if (position_ < filled_) return true;
        if (error_ != 0) return false;
        const ReadResult result = source_.read(block_);
        position_ = 0;
        filled_ = result.error == 0 ? result.count : 0;
        error_ = result.error;
        return filled_ > 0;
    }

    std::span<const char> unread() const {
        return std::span<const char>(block_).subspan(position_, filled_ - position_);
    }

    // Copies the bytes before the line's CR or a Ctrl-Z, as many as a slot's width of
    // characters can take, and checks them.
    std::span<const char> copy_line(Utf8Check& check) {
        std::size_t copied = 0;
        while (copied < line_start_.size() && fill()) {
            const std::span<const char> bytes =
                unread().first(std::min(unread().size(), line_start_.size() - copied));
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
            const auto taken = static_cast<std::size_t>(stop - bytes.begin());
            std::memcpy(line_start_.data() + copied, bytes.data(), taken);
            check.feed(bytes.first(taken));
            copied += taken;
            position_ += taken;
            if (stop != bytes.end()) break;
        }
        return std::span<const char>(line_start_).first(copied);
    }

    // Drops every byte up to and including the CR and an LF right after it, checking the
    // dropped text with the rest of the line; stops before a Ctrl-Z and at the end of the file.
    void skip_rest_of_line(Utf8Check& check) {
        while (fill()) {
            const std::span<const char> bytes = unread();
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
            check.feed(bytes.first(static_cast<std::size_t>(stop - bytes.begin())));
            position_ += static_cast<std::size_t>(stop - bytes.begin());
            if (stop == bytes.end()) continue;
            if (*stop == end_of_file_mark) return;
            ++position_;
            if (fill() && block_[position_] == line_feed) ++position_;
            return;
        }
    }

    ByteSource& source_;
    std::array<char, block_size> block_{};
    // A slot's width of characters of up to four bytes each: the most of a line that can be
    // stored.
    std::array<char, EightyColumnSlot::width * 4> line_start_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    int error_ = 0;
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
