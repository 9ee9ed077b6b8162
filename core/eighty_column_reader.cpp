#include "core/eighty_column_reader.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>

#include "core/block_reader.hpp"
#include "core/control_bytes.hpp"

namespace core {

namespace {

using control::carriage_return;
using control::end_of_file;
using control::line_feed;

constexpr std::size_t width = EightyColumnSlot::width;

bool stops_line(char byte) {
    return byte == carriage_return || byte == end_of_file;
}

// The start of a line as the file holds it: as many bytes as a slot's width of characters of
// up to four bytes each can take, and room for a byte order mark before them.
struct LineStart {
    std::array<char, byte_order_mark.size() + width * 4> bytes;
    std::size_t length = 0;

    std::span<const char> text() const { return std::span(bytes).first(length); }
};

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

    // Takes one line: keeps its start, skips the rest and the line end, and shows every byte of
    // its text to the survey.
    void take_line(LineStart& start, Utf8Survey& survey) {
        copy_start(start, survey);
        skip_rest_of_line(survey);
        survey.end_text();
    }

private:
    // Copies the bytes before the line's CR or a Ctrl-Z, as many as the start takes.
    void copy_start(LineStart& start, Utf8Survey& survey) {
        start.length = 0;
        while (start.length < start.bytes.size() && block_.fill()) {
            const std::span<const char> unread = block_.unread();
            const std::span<const char> bytes =
                unread.first(std::min(unread.size(), start.bytes.size() - start.length));
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
            const auto taken = static_cast<std::size_t>(stop - bytes.begin());
            std::memcpy(start.bytes.data() + start.length, bytes.data(), taken);
            survey.feed(bytes.first(taken));
            start.length += taken;
            block_.take(taken);
            if (stop != bytes.end()) break;
        }
    }

    // Drops every byte up to and including the CR and an LF right after it; stops before a
    // Ctrl-Z and at the end of the file.
    void skip_rest_of_line(Utf8Survey& survey) {
        while (block_.fill()) {
            const std::span<const char> bytes = block_.unread();
            const auto stop = std::find_if(bytes.begin(), bytes.end(), stops_line);
            const auto skipped = static_cast<std::size_t>(stop - bytes.begin());
            survey.feed(bytes.first(skipped));
            block_.take(skipped);
            if (stop == bytes.end()) continue;
            if (*stop == end_of_file) return;
            block_.take(1);
            if (block_.fill() && block_.unread().front() == line_feed) block_.take(1);
            return;
        }
    }

    BlockReader<128> block_;
};

// The bytes of a line's start, one at a time, as a UTF-8 reading takes them.
class StartBytes {
public:
    explicit StartBytes(std::span<const char> bytes) : bytes_(bytes) {}
    std::optional<char> next() {
        if (bytes_.empty()) return std::nullopt;
        const char byte = bytes_.front();
        bytes_ = bytes_.subspan(1);
        return byte;
    }

private:
    std::span<const char> bytes_;
};

// Stores a line's first characters, as many as the slot holds: read as UTF-8 in the program's
// set when the file is UTF-8, else its bytes as they are.
void store_start(std::span<const char> start, std::optional<OnFault> utf8, CharacterCode code,
                 EightyColumnSlot& slot) {
    std::size_t stored = 0;
    if (utf8) {
        StartBytes bytes(start);
        Utf8Text text(bytes, code, *utf8);
        while (stored < width) {
            const std::optional<char> character = text.next();
            if (!character) break;
            slot.text[stored++] = *character;
        }
    } else {
        stored = std::min(start.size(), width);
        std::memcpy(slot.text.data(), start.data(), stored);
    }
    slot.length = static_cast<std::uint8_t>(stored);
}

bool starts_with_byte_order_mark(std::span<const char> text) {
    return text.size() >= byte_order_mark.size() &&
           std::equal(byte_order_mark.begin(), byte_order_mark.end(), text.begin());
}

}  // namespace

int load_eighty_column_lines(ByteSource& source, EightyColumnStore& into, CharacterCode code) {
    // The lines are the same whichever way the file is read; how their text is stored is
    // decided once all of them are taken.
    std::array<LineStart, EightyColumnStore::slot_count> starts;
    TextFileReader file(source);
    Utf8Survey survey(code);
    std::size_t taken = 0;
    // The count is tested first: once the store is full the file is not looked at again.
    while (taken < starts.size() && !file.at_end()) {
        file.take_line(starts[taken], survey);
        if (file.error() != 0) break;
        ++taken;
    }
    const bool marked = taken > 0 && starts_with_byte_order_mark(starts[0].text());
    std::optional<OnFault> utf8;
    if (marked) {
        utf8 = OnFault::stand_in;
    } else if (survey.reads_as_utf8()) {
        utf8 = OnFault::end;
    }
    into.lncntr = 1;
    into.howwide = 1;
    for (std::size_t line = 0; line < taken; ++line) {
        std::span<const char> start = starts[line].text();
        if (line == 0 && marked) start = start.subspan(byte_order_mark.size());
        EightyColumnSlot& slot = into.lines[static_cast<std::size_t>(into.lncntr)];
        store_start(start, utf8, code, slot);
        if (slot.length > into.howwide) into.howwide = slot.length;
        ++into.lncntr;
    }
    return file.error();
}

}  // namespace core
