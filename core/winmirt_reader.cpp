#include "core/winmirt_reader.hpp"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/block_reader.hpp"
#include "core/control_bytes.hpp"

namespace core {

namespace {

using control::carriage_return;
using control::end_of_file;
using control::line_feed;

bool stops_line(char byte) {
    return byte == carriage_return || byte == end_of_file;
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

    void read_line(EightyColumnSlot& slot) {
        slot.length = copy_line(slot);
        skip_rest_of_line();
    }

private:
    // Copies the bytes before the line's CR or a Ctrl-Z, at most a slot's width of them.
    std::uint8_t copy_line(EightyColumnSlot& slot) {
        std::size_t copied = 0;
        while (copied < slot.text.size() && block_.fill()) {
            const std::span<const char> unread = block_.unread();
            const std::span<const char> bytes =
                unread.first(std::min(unread.size(), slot.text.size() - copied));
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
            const auto taken = static_cast<std::size_t>(stop - bytes.begin());
            std::memcpy(slot.text.data() + copied, bytes.data(), taken);
            copied += taken;
            block_.take(taken);
            if (stop != bytes.end()) break;
        }
        return static_cast<std::uint8_t>(copied);
    }

    // Drops every byte up to and including the CR and an LF right after it; stops before a
    // Ctrl-Z and at the end of the file.
    void skip_rest_of_line() {
        while (block_.fill()) {
            const std::span<const char> bytes = block_.unread();
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
            block_.take(static_cast<std::size_t>(stop - bytes.begin()));
            if (stop == bytes.end()) continue;
            if (*stop == end_of_file) return;
            block_.take(1);
            if (block_.fill() && block_.unread().front() == line_feed) block_.take(1);
            return;
        }
    }

    BlockReader<128> block_;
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
