// The verse reader fed arbitrary files in reads of any size, checked against the reading rules
// applied to the whole file at once: the file read as UTF-8 in code page 437 when it starts with
// a byte order mark, or when what the rules take of it holds no byte outside a character and a
// character code page 437 can show, else byte for byte. The same store, its counts and widths in
// range, and no more of the file read than the rules, or reading it as UTF-8, look at.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/charset/cp437.hpp"
#include "core/line_store.hpp"
#include "core/verse_encoding.hpp"
#include "core/verse_reader.hpp"
#include "fuzz/fuzz_check.hpp"
#include "tests/portable/memory_source.hpp"

namespace {

constexpr std::size_t reader_block = 512;  // the most the reader asks for at once
constexpr std::size_t piece_length = core::MAX - 1;

// The data of a file, the CR and Ctrl-Z rules applied, a byte at a time; position() is how much
// of the file was looked at to give the bytes so far.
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

// The data as stored characters, each with how much of the file was looked at to get it.
struct Characters {
    std::vector<char> stored;
    std::vector<std::size_t> looked_at;
    std::size_t end_looked_at = 0;       // to find the end of the data
    std::size_t first_fault = SIZE_MAX;  // the character that stands for a byte outside one
    std::size_t first_shown = SIZE_MAX;  // the first character beyond ASCII the set can show
};

// The data byte for byte.
Characters bytes_of(std::string_view file) {
    Characters characters;
    RuleBytes bytes(file);
    while (const std::optional<char> byte = bytes.next()) {
        characters.stored.push_back(*byte);
        characters.looked_at.push_back(bytes.position());
    }
    characters.end_looked_at = bytes.position();
    return characters;
}

// The data read as UTF-8 to its end, after a byte order mark when it has one; a byte outside a
// character is a '?'.
Characters utf8_of(std::string_view file, bool after_mark) {
    Characters characters;
    RuleBytes bytes(file);
    if (after_mark) {
        for (std::size_t skipped = 0; skipped < core::byte_order_mark.size(); ++skipped)
            bytes.next();
    }
    core::Utf8Text text(bytes, console::charset::cp437_code, core::OnFault::stand_in);
    while (const std::optional<char> character = text.next()) {
        if (text.faulted())
            characters.first_fault = std::min(characters.first_fault, characters.stored.size());
        if (text.showed_character()) {
            characters.first_shown = std::min(characters.first_shown, characters.stored.size());
        }
        characters.stored.push_back(*character);
        characters.looked_at.push_back(bytes.position());
    }
    characters.end_looked_at = bytes.position();
    return characters;
}

std::string cut_at_zero(std::string_view piece) {
    return std::string(piece.substr(0, piece.find('\0')));
}

// The store the piece rules give from stored characters.
struct ExpectedStore {
    std::vector<std::string> lines;  // the counted pieces, each cut at its first zero byte
    std::string uncounted;           // what the final read left in the slot behind them
    std::size_t taken = 0;           // how many characters the rules take
    bool met_end = false;            // the rules looked for a character past the last one
};

ExpectedStore expected_store(const std::vector<char>& characters) {
    ExpectedStore expected;
    int slot = 1;
    for (;;) {
        std::string piece;
        bool line_feed = false;
        while (piece.size() < piece_length && !expected.met_end && !line_feed) {
            expected.met_end = expected.taken == characters.size();
            if (expected.met_end) break;
            const char character = characters[expected.taken++];
            line_feed = character == '\n';
            if (!line_feed) piece += character;
        }
        const bool full = piece.size() == piece_length;
        if ((expected.met_end && !full) || slot == core::last_slot) {
            expected.uncounted = cut_at_zero(piece);
            return expected;
        }
        expected.lines.push_back(cut_at_zero(piece));
        ++slot;
    }
}

// How much of the file the rules looked at to take what they took.
std::size_t looked_at(const Characters& characters, const ExpectedStore& store) {
    if (store.met_end) return characters.end_looked_at;
    return store.taken == 0 ? 0 : characters.looked_at[store.taken - 1];
}

struct Expected {
    ExpectedStore store;
    std::size_t needed = 0;  // how many bytes of the file the reader may look at
};

Expected expected_reading(std::string_view file) {
    const Characters bytes = bytes_of(file);
    const std::string_view data(bytes.stored.data(), bytes.stored.size());
    if (data.starts_with(core::byte_order_mark)) {
        const Characters marked = utf8_of(file, true);
        const ExpectedStore store = expected_store(marked.stored);
        return {store, looked_at(marked, store)};
    }
    const Characters utf8 = utf8_of(file, false);
    const ExpectedStore as_utf8 = expected_store(utf8.stored);
    const bool faulted = utf8.first_fault < as_utf8.taken;
    if (!faulted && utf8.first_shown < as_utf8.taken) return {as_utf8, looked_at(utf8, as_utf8)};
    // Reading as UTF-8 stops at the first fault it meets; then the data is read as bytes.
    const std::size_t utf8_needed =
        faulted ? utf8.looked_at[utf8.first_fault] : looked_at(utf8, as_utf8);
    const ExpectedStore as_bytes = expected_store(bytes.stored);
    return {as_bytes, std::max(utf8_needed, looked_at(bytes, as_bytes))};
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
    const Expected expected = expected_reading(file);
    FUZZ_CHECK(static_cast<std::size_t>(store.lncntr) == expected.store.lines.size() + 1);
    for (std::size_t line = 0; line < expected.store.lines.size(); ++line) {
        FUZZ_CHECK(store.text(static_cast<int>(line) + 1) == expected.store.lines[line]);
    }
    FUZZ_CHECK(store.text(store.lncntr) == expected.store.uncounted);
    // Nothing past the read that held the last byte the rules looked at.
    FUZZ_CHECK(source.consumed() < expected.needed + read_size);
    return 0;
}
