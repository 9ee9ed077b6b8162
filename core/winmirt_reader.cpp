#include "core/winmirt_reader.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace core {

namespace {

constexpr char carriage_return = 13;
constexpr char line_feed = 10;
constexpr char end_of_file_mark = 26;
constexpr std::size_t block_size = 128;

bool stops_line(char byte) {
    return byte == carriage_return || byte == end_of_file_mark;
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

    void read_line(EightyColumnSlot& slot) {
        slot.length = copy_line(slot);
        skip_rest_of_line();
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

    // Copies the bytes before the line's CR or a Ctrl-Z, at most a slot's width of them.
    std::uint8_t copy_line(EightyColumnSlot& slot) {
        std::size_t copied = 0;
        while (copied < slot.text.size() && fill()) {
            const std::span<const char> bytes =
                unread().first(std::min(unread().size(), slot.text.size() - copied));
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
            const auto taken = static_cast<std::size_t>(stop - bytes.begin());
            std::memcpy(slot.text.data() + copied, bytes.data(), taken);
            copied += taken;
            position_ += taken;
            if (stop != bytes.end()) break;
        }
        return static_cast<std::uint8_t>(copied);
    }

    // Drops every byte up to and including the CR and an LF right after it; stops before a
    // Ctrl-Z and at the end of the file.
    void skip_rest_of_line() {
        while (fill()) {
            const std::span<const char> bytes = unread();
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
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
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    int error_ = 0;
};

}  // namespace

int load_eighty_column_lines(ByteSource& source, EightyColumnStore& into) {
    TextFileReader file(source);
    into.lncntr = 1;
    into.howwide = 1;
    // The count is tested first: once the store is full the file is not looked at again.
    while (into.lncntr <= EightyColumnStore::slot_count && !file.at_end()) {
        EightyColumnSlot& slot = into.lines[static_cast<std::size_t>(into.lncntr)];
        file.read_line(slot);
        if (file.error() != 0) break;
        if (slot.length > into.howwide) into.howwide = slot.length;
        ++into.lncntr;
    }
    return file.error();
}

}  // namespace core
