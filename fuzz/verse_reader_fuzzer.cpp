// The verse reader fed arbitrary files in reads of any size, checked against the reading rules
// applied to the whole file at once (each line whole, UTF-8 lines in code page 437): the same
// store, its counts and widths in range, and no more of the file read than the store can take.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/charset/cp437.hpp"
#include "core/line_store.hpp"
#include "core/utf8_line.hpp"
#include "core/verse_reader.hpp"
#include "fuzz/fuzz_check.hpp"
#include "tests/portable/memory_source.hpp"

namespace {

constexpr std::size_t reader_block = 512;  // the most the reader asks for at once
constexpr std::size_t piece_length = core::MAX - 1;

// The store the rules give, worked out with the whole file in hand.
struct ExpectedStore {
    std::vector<std::string> lines;  // the counted pieces, each cut at its first zero byte
    std::string uncounted;           // what the final read left in the slot behind them
    std::size_t needed = 0;          // how many bytes of the file the rules look at
};

class RuleBytes {
public:
    explicit RuleBytes(std::string_view file) : file_(file) {}

    std::optional<char> next() {
        while (!ended_ && position_ < file_.size()) {
            const char byte = file_[position_++];
            if (byte == '\r') continue;
            if (byte == '\x1a') break;
            return byte;
        }
        ended_ = true;
        return std::nullopt;
    }
    std::size_t position() const { return position_; }

private:
    std::string_view file_;
    std::size_t position_ = 0;
    bool ended_ = false;
};

std::string cut_at_zero(const std::string& piece) {
    return piece.substr(0, piece.find('\0'));
}

ExpectedStore expected_store(std::string_view file) {
    ExpectedStore expected;
    RuleBytes bytes(file);
    int slot = 1;
    for (;;) {
        // A line is judged as far as the slots left could take it: up to four bytes of UTF-8 a
        // stored character. A UTF-8 line is stored in code page 437, then cut into pieces.
        const auto room = static_cast<std::size_t>(core::last_slot - slot + 1) * piece_length * 4;
        std::string line;
        bool met_end = false;
        bool line_feed = false;
        while (line.size() < room) {
            const std::optional<char> byte = bytes.next();
            met_end = !byte;
            line_feed = byte == '\n';
            if (met_end || line_feed) break;
            line += *byte;
        }
        line.resize(core::store_line(line, console::charset::cp437_code, !met_end && !line_feed));
        std::string_view text(line);
        for (;;) {
            const std::string piece(text.substr(0, piece_length));
            text.remove_prefix(piece.size());
            const bool full = piece.size() == piece_length;
            if ((met_end && !full) || slot == core::last_slot) {
                expected.uncounted = cut_at_zero(piece);
                expected.needed = bytes.position();
                return expected;
            }
            expected.lines.push_back(cut_at_zero(piece));
            ++slot;
            if (!full) break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const auto read_size = provider.ConsumeIntegralInRange<std::size_t>(1, reader_block);
    const int error_at_end = provider.ConsumeBool() ? 5 : 0;  // EIO, as a failing disk gives
    const std::string file = provider.ConsumeRemainingBytesAsString();

    testing_support::MemorySource source(file, error_at_end, read_size);
    static core::LineStore store;
    store = core::LineStore{};
    core::load_lines(source, store, console::charset::cp437_code);

    FUZZ_CHECK(store.lncntr >= 1 && store.lncntr <= core::last_slot);
    FUZZ_CHECK(store.howwide >= 1 && store.howwide <= static_cast<int>(piece_length));
    FUZZ_CHECK(store.text(0).empty());
    std::size_t widest = 1;
    for (int slot = 1; slot < store.lncntr; ++slot) {
        FUZZ_CHECK(store.text(slot).size() <= static_cast<std::size_t>(store.howwide));
        widest = std::max(widest, store.text(slot).size());
    }
    FUZZ_CHECK(widest == static_cast<std::size_t>(store.howwide));

    // A read error acts as the end of the data, so the store is the same with or without one.
    const ExpectedStore expected = expected_store(file);
    FUZZ_CHECK(static_cast<std::size_t>(store.lncntr) == expected.lines.size() + 1);
    for (std::size_t line = 0; line < expected.lines.size(); ++line) {
        FUZZ_CHECK(store.text(static_cast<int>(line) + 1) == expected.lines[line]);
    }
    FUZZ_CHECK(store.text(store.lncntr) == expected.uncounted);
    // Nothing past the read that held the last byte the rules looked at.
    FUZZ_CHECK(source.consumed() < expected.needed + read_size);
    return 0;
}
