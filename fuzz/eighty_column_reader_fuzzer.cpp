// winmirt's reader fed arbitrary files in reads of any size, checked against its reading rules
// applied to the whole file at once: the same store, counts and widths in range, the error of a
// failing read reported, and no more of the file read than the rules look at.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/charset/windows_1252.hpp"
#include "core/eighty_column_reader.hpp"
#include "core/eighty_column_store.hpp"
#include "core/utf8_line.hpp"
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

ExpectedStore expected_store(std::string_view file, bool reads_fail_at_end) {
    ExpectedStore expected;
    RuleFile rules(file);
    while (expected.lines.size() < EightyColumnStore::slot_count && rules.has_byte()) {
        // The whole line decides whether it is UTF-8, to be stored in Windows-1252; then its
        // first 80 stored characters are kept.
        std::string line;
        while (rules.has_byte() && rules.peek() != '\r') {
            line += rules.peek();
            rules.skip();
        }
        line.resize(std::min(core::store_line(line, console::charset::windows_1252_code), width));
        if (rules.has_byte()) {
            rules.skip();
            if (rules.has_byte() && rules.peek() == '\n') rules.skip();
        }
        if (reads_fail_at_end && rules.looked_past_the_end()) break;
        expected.lines.push_back(line);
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
