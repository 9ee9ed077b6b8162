// winmirt's reader fed arbitrary files in reads of any size, checked against its reading rules
// applied to the whole file at once: the lines read as UTF-8 in Windows-1252 when the file starts
// with a byte order mark, or when the lines taken hold no byte outside a character and a
// character Windows-1252 can show, else byte for byte. The same store, counts and widths in
// range, the error of a failing read reported, and no more of the file read than the rules look
// at.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/charset/windows_1252.hpp"
#include "core/eighty_column_reader.hpp"
#include "core/eighty_column_store.hpp"
#include "core/utf8.hpp"
#include "core/verse_encoding.hpp"
#include "fuzz/fuzz_check.hpp"
#include "tests/portable/memory_source.hpp"

namespace {

using core::EightyColumnSlot;
using core::EightyColumnStore;

constexpr std::size_t reader_block = 128;
constexpr std::size_t width = EightyColumnSlot::width;
constexpr int failing_read_error = 5;  // EIO

// The store the rules give, worked out with the whole file in hand, each line whole. A failing read
// stands behind the last byte; the line being read when the rules need that byte is not counted.
struct ExpectedStore {
    std::vector<std::string> lines;
    bool looked_past_the_end = false;  // the rules needed a byte after the last one
    std::size_t needed = 0;            // how many bytes of the file the rules look at
};

class RuleFile {
public:
    explicit RuleFile(std::string_view file)
        : file_(file), data_end_(std::min(file.find('\x1a'), file.size())) {}

    // A byte is there to look at: not the end of the file and not the Ctrl-Z that ends the data.
    bool has_byte() {
        if (position_ < data_end_) {
            needed_ = std::max(needed_, position_ + 1);
            return true;
        }
        if (data_end_ < file_.size()) {
            needed_ = std::max(needed_, data_end_ + 1);  // the Ctrl-Z is looked at, not taken
        } else {
            looked_past_the_end_ = true;
        }
        return false;
    }
    char peek() const { return file_[position_]; }
    void skip() { ++position_; }
    bool looked_past_the_end() const { return looked_past_the_end_; }
    std::size_t needed() const { return std::min(needed_, file_.size()); }

private:
    std::string_view file_;
    std::size_t data_end_;
    std::size_t position_ = 0;
    std::size_t needed_ = 0;
    bool looked_past_the_end_ = false;
};

// Whether a line's text is UTF-8 throughout, and whether it holds a character the set can show.
struct Utf8Line {
    bool well_formed = true;
    bool shows_character = false;
};

Utf8Line utf8_line(std::string_view text) {
    Utf8Line line;
    while (!text.empty()) {
        const std::optional<core::Utf8Character> character = core::decode_utf8(text);
        if (!character) return {false, false};
        if (character->character >= 0x80) {
            line.shows_character =
                line.shows_character ||
                core::shown_code(character->character, console::charset::windows_1252_code);
        }
        text.remove_prefix(character->length);
    }
    return line;
}

class TextBytes {
public:
    explicit TextBytes(std::string_view text) : text_(text) {}
    std::optional<char> next() {
        if (text_.empty()) return std::nullopt;
        const char byte = text_.front();
        text_.remove_prefix(1);
        return byte;
    }

private:
    std::string_view text_;
};

// A line's first 80 characters read as UTF-8 in Windows-1252, a '?' for a byte outside one.
std::string first_characters(std::string_view text) {
    TextBytes bytes(text);
    core::Utf8Text characters(bytes, console::charset::windows_1252_code, core::OnFault::stand_in);
    std::string stored;
    while (stored.size() < width) {
        const std::optional<char> character = characters.next();
        if (!character) break;
        stored += *character;
    }
    return stored;
}

ExpectedStore expected_store(std::string_view file, bool reads_fail_at_end) {
    ExpectedStore expected;
    RuleFile rules(file);
    // The lines are the same whichever way their text is read; every line looked at counts
    // towards that, the one a failing read cuts included.
    std::vector<std::string> texts;
    while (expected.lines.size() < EightyColumnStore::slot_count && rules.has_byte()) {
        std::string text;
        while (rules.has_byte() && rules.peek() != '\r') {
            text += rules.peek();
            rules.skip();
        }
        if (rules.has_byte()) {
            rules.skip();
            if (rules.has_byte() && rules.peek() == '\n') rules.skip();
        }
        texts.push_back(text);
        if (reads_fail_at_end && rules.looked_past_the_end()) break;
        expected.lines.push_back(text);
    }
    const bool marked = !texts.empty() && texts.front().starts_with(core::byte_order_mark);
    bool well_formed = true;
    bool shows_character = false;
    for (const std::string& text : texts) {
        const Utf8Line line = utf8_line(text);
        well_formed = well_formed && line.well_formed;
        shows_character = shows_character || line.shows_character;
    }
    const bool utf8 = marked || (well_formed && shows_character);
    for (std::size_t line = 0; line < expected.lines.size(); ++line) {
        std::string_view text = expected.lines[line];
        if (line == 0 && marked) text.remove_prefix(core::byte_order_mark.size());
        expected.lines[line] = utf8 ? first_characters(text) : std::string(text.substr(0, width));
    }
    expected.looked_past_the_end = rules.looked_past_the_end();
    expected.needed = rules.needed();
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const auto read_size = provider.ConsumeIntegralInRange<std::size_t>(1, reader_block);
    const bool reads_fail_at_end = provider.ConsumeBool();
    const std::string file = provider.ConsumeRemainingBytesAsString();

    testing_support::MemorySource source(file, reads_fail_at_end ? failing_read_error : 0,
                                         read_size);
    static EightyColumnStore store;
    store = EightyColumnStore{};
    const int error =
        core::load_eighty_column_lines(source, store, console::charset::windows_1252_code);

    FUZZ_CHECK(store.lncntr >= 1 && store.lncntr <= EightyColumnStore::slot_count + 1);
    FUZZ_CHECK(store.howwide >= 1 && store.howwide <= static_cast<int>(width));
    std::size_t widest = 1;
    for (int slot = 1; slot < store.lncntr; ++slot) {
        FUZZ_CHECK(store.text(slot).size() <= static_cast<std::size_t>(store.howwide));
        widest = std::max(widest, store.text(slot).size());
    }
    FUZZ_CHECK(widest == static_cast<std::size_t>(store.howwide));

    const ExpectedStore expected = expected_store(file, reads_fail_at_end);
    FUZZ_CHECK(error ==
               (reads_fail_at_end && expected.looked_past_the_end ? failing_read_error : 0));
    FUZZ_CHECK(static_cast<std::size_t>(store.lncntr) == expected.lines.size() + 1);
    for (std::size_t line = 0; line < expected.lines.size(); ++line) {
        FUZZ_CHECK(store.text(static_cast<int>(line) + 1) == expected.lines[line]);
    }
    // Nothing past the read that held the last byte the rules looked at.
    FUZZ_CHECK(source.consumed() < expected.needed + std::min(read_size, reader_block));
    return 0;
}
