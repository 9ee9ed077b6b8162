/*
 * Feeds byte strings through the line loader and compares the resulting store: its lines, its
 * count and its widest line. A source that wraps the memory source records how the loader reads,
 * so the tests can also check block sizes, where reading stops and that nothing is read after an
 * error. The first tests cover line ends, the 80-character and 100-line limits and Ctrl-Z. The
 * later ones cover the choice between converting a file from UTF-8 to Windows-1252 and keeping its
 * bytes, which is made once for all the data.
 */
#include "core/eighty_column_reader.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <span>
#include <string>
#include <vector>

#include "console/charset/windows_1252.hpp"
#include "tests/portable/memory_source.hpp"

namespace {

using core::EightyColumnStore;

// Kept as a separate string because a hex escape takes in every hex digit after it: written in one
// literal, "\x1a" followed by "fore" would swallow the f.
const std::string ctrl_z = "\x1a";

// Serves bytes from memory and records the size of every read asked of it.
class RecordingSource final : public core::ByteSource {
public:
    // The error is handed to the memory source, which reports it once the bytes are used up. With
    // the default of 0 the data simply ends.
    explicit RecordingSource(std::string_view bytes, int error_at_end = 0)
        : bytes_(bytes, error_at_end) {}
    core::ReadResult read(std::span<char> buffer) override {
        // Recorded before the read is passed on, so a read that fails is counted too.
        asked.push_back(buffer.size());
        return bytes_.read(buffer);
    }
    std::size_t consumed() const { return bytes_.consumed(); }

    // One entry per read call, in order. Its size is the number of reads, which the error test
    // compares.
    std::vector<std::size_t> asked;

private:
    testing_support::MemorySource bytes_;
};

// Lines stand in slots 1 to lncntr - 1, so lncntr is one more than the number of lines and an
// empty store has 1. Slot 0 is left out.
std::vector<std::string> stored_lines(const EightyColumnStore& store) {
    std::vector<std::string> lines;
    for (int slot = 1; slot < store.lncntr; ++slot) lines.emplace_back(store.text(slot));
    return lines;
}

std::string numbered_lines(int count) {
    std::string bytes;
    for (int i = 1; i <= count; ++i) bytes += std::to_string(i) + "\r\n";
    return bytes;
}

std::vector<std::string> numbers(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) lines.push_back(std::to_string(i));
    return lines;
}

std::string repeated(const std::string& piece, int times) {
    std::string bytes;
    for (int i = 0; i < times; ++i) bytes += piece;
    return bytes;
}

// The head is taken by value, so it can be extended and returned without changing the caller's
// vector.
std::vector<std::string> concat(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// One input and the store it must produce. The expected lines are raw stored bytes, not UTF-8, and
// howwide is the length of the longest of them, but at least 1 even when there are no lines or
// only empty ones.
struct ReadCase {
    const char* label;
    std::string bytes;
    std::vector<std::string> lines;
    int howwide;
};

// Loads each case's bytes, read in 128-byte blocks, and compares the whole store.
void expect_stores(std::span<const ReadCase> cases) {
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingSource source(c.bytes);
        EightyColumnStore store;
        EXPECT_EQ(
            core::load_eighty_column_lines(source, store, console::charset::windows_1252_code), 0);
        EXPECT_EQ(stored_lines(store), c.lines);
        // Checked apart from the lines because stored_lines gives an empty list for a count of 0
        // as well as for the correct 1.
        EXPECT_EQ(store.lncntr, static_cast<int>(c.lines.size()) + 1);
        EXPECT_EQ(store.howwide, c.howwide);
        // Each read must ask for a full block, whatever is left. The cases that place a byte at a
        // block's edge depend on this size.
        for (const std::size_t size : source.asked) EXPECT_EQ(size, 128u);
    }
}

TEST(EightyColumnReader, StoresLinesByTheReadingRules) {
    const std::string eighty_x(80, 'x');
    // 42 lines of "x" fill bytes 0 to 125, so the CR of "y" is byte 127 and its LF byte 128.
    const std::string before_block_end = repeated("x\r\n", 42);
    // 33 lines of "x" fill bytes 0 to 98, so the next line's text runs across byte 128.
    const std::string before_long_copy = repeated("x\r\n", 33);
    // A CR ends a line and takes a directly following LF with it; an LF elsewhere is text. So
    // "one\ntwo\n" is one line of 8, and 300 bytes without a CR are one line cut to 80. Past the
    // 80th character the rest is skipped up to the CR, even over several blocks: with 127 bytes of
    // "w" the CR is byte 127 and its LF opens the next block. The string with a zero byte needs
    // its explicit length of 6, since a plain literal would end at the zero.
    const ReadCase cases[] = {
        {"empty file", "", {}, 1},
        {"Ctrl-Z first", ctrl_z + "one\r\n", {}, 1},
        {"CR LF line ends", "one\r\nthree\r\n", {"one", "three"}, 5},
        {"lone CR line ends", "one\rthree\r", {"one", "three"}, 5},
        {"LF alone is text", "one\ntwo\n", {"one\ntwo\n"}, 8},
        {"LF-only file keeps its first 80 bytes",
         repeated("abcdefghi\n", 30),
         {repeated("abcdefghi\n", 8)},
         80},
        {"120-byte line", std::string(120, 'x') + "\r\nnext\r\n", {eighty_x, "next"}, 80},
        {"81-byte line", std::string(81, 'x') + "\rnext", {eighty_x, "next"}, 80},
        {"empty lines", "a\r\n\r\n\rb\r\n", {"a", "", "", "b"}, 1},
        {"only empty lines", "\r\n\r\n", {"", ""}, 1},
        {"last line without line end", "a\r\nlast", {"a", "last"}, 4},
        {"CR LF at the end adds no line", "a\r\n", {"a"}, 1},
        {"Ctrl-Z mid-line", "a\r\nbe" + ctrl_z + "fore\r\nnext\r\n", {"a", "be"}, 2},
        {"Ctrl-Z after CR", "a\r" + ctrl_z + "\nb\r\n", {"a"}, 1},
        {"Ctrl-Z in the dropped part of a long line",
         std::string(90, 'x') + ctrl_z + "\r\nmore",
         {eighty_x},
         80},
        {"bytes 0, 9 and 200 kept",
         std::string("\0\t\xc8z\r\n", 6),
         {std::string("\0\t\xc8z", 4)},
         4},
        {"CR LF split across blocks", before_block_end + "y\r\nz\r\n",
         concat(std::vector<std::string>(42, "x"), {"y", "z"}), 1},
        {"line text split across blocks", before_long_copy + std::string(60, 'b') + "\r\nc",
         concat(std::vector<std::string>(33, "x"), {std::string(60, 'b'), "c"}), 60},
        {"skip across several blocks",
         std::string(1000, 'w') + "\r\nafter\r\n",
         {std::string(80, 'w'), "after"},
         80},
        {"skip ends with CR at a block's last byte",
         std::string(127, 'w') + "\r\nafter",
         {std::string(80, 'w'), "after"},
         80},
        {"100 lines", numbered_lines(100), numbers(100), 3},
        {"101 lines", numbered_lines(101), numbers(100), 3},
    };
    expect_stores(cases);
}

TEST(EightyColumnReader, StopsReadingWhereTheDataEnds) {
    const std::string tail(1000, 't');
    // 100 lines of 128 bytes each end exactly at a block's end, so a look past the hundredth
    // line would have to read another block.
    const std::string hundred_blocks = repeated(std::string(126, 'h') + "\r\n", 100);
    // The source is used up in whole blocks, so the expected counts are multiples of 128. A Ctrl-Z
    // at byte 200 lies in the second block, giving 256, and the tail behind it stays unread. A
    // full store ends the reading in the same way after 100 * 128 bytes.
    const struct {
        const char* label;
        std::string bytes;
        std::size_t consumed;
    } cases[] = {
        {"Ctrl-Z first", ctrl_z + tail, 128},
        {"Ctrl-Z after a line", "a\r\n" + ctrl_z + tail, 128},
        {"Ctrl-Z in the next block", std::string(200, 'a') + ctrl_z + tail, 256},
        {"full store", hundred_blocks + tail, 100 * 128},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingSource source(c.bytes);
        EightyColumnStore store;
        EXPECT_EQ(
            core::load_eighty_column_lines(source, store, console::charset::windows_1252_code), 0);
        EXPECT_EQ(source.consumed(), c.consumed);
    }
}

// Lines finished before the failure stay in the store, while the line being read is lost. That
// holds even for "a\r", because the look for an LF fails before the line is stored, and for the
// 200-byte line, whose first 80 characters are already known.
TEST(EightyColumnReader, ReturnsTheErrorOfTheFirstFailedRead) {
    const struct {
        const char* label;
        std::string bytes;
        std::vector<std::string> lines;
        // The data comes first and the error on the read after it: a short text takes 2 reads, and
        // 200 bytes take 3, for 128 bytes, 72 bytes and the failure.
        std::size_t reads;
    } cases[] = {
        {"first read fails", "", {}, 1},
        {"fails when testing for the end", "a\r\nb\r\n", {"a", "b"}, 2},
        {"fails inside a line", "a\r\nb", {"a"}, 2},
        {"fails looking for the LF after a CR", "a\r", {}, 2},
        {"fails while skipping a long line", std::string(200, 'w'), {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingSource source(c.bytes, EIO);
        EightyColumnStore store;
        EXPECT_EQ(
            core::load_eighty_column_lines(source, store, console::charset::windows_1252_code),
            EIO);
        EXPECT_EQ(stored_lines(store), c.lines);
        EXPECT_EQ(source.asked.size(), c.reads) << "no read after the failed one";
    }
}

// Values left from an earlier load must not survive: the count would place the new line behind
// slot 50, and the old width of 70 would hide the new one of 2.
TEST(EightyColumnReader, StartsFromAnEmptyCount) {
    EightyColumnStore store;
    store.lncntr = 50;
    store.howwide = 70;
    testing_support::MemorySource source("ab\r\n");
    EXPECT_EQ(core::load_eighty_column_lines(source, store, console::charset::windows_1252_code),
              0);
    EXPECT_EQ(store.lncntr, 2);
    EXPECT_EQ(store.howwide, 2);
}

}  // namespace

// A verse file written in UTF-8 is stored in Windows-1252 before the 80-character rule, so the
// limit and the widths count stored characters.
TEST(EightyColumnReader, StoresAUtf8FileInWindows1252) {
    const std::string e_acute = "\u00e9";  // two bytes; 0xE9 in Windows-1252
    const std::string dash = "\u2014";     // three bytes; 0x97
    // "é" then 125 bytes of "a" put the three bytes of the dash across the block's end.
    const std::string straddling = e_acute + std::string(125, 'a') + dash;
    const ReadCase cases[] = {
        {"accents, dashes and quotes",
         "Caf\u00e9 \u2014 \u201cq\u201d\r\n",
         {"Caf\xe9 \x97 \x93q\x94"},
         10},
        {"punctuation with a stand-in", "a\u2010b \u2212\u202f1\r\n", {"a-b - 1"}, 7},
        {"box drawing the set lacks, with an accent",
         "\u250c\u2500\u2510 \u00e9\r\n",
         {"??? \xe9"},
         5},
        {"the euro sign", "\u20ac 5\r\n", {"\x80 5"}, 3},
        {"80 three-byte characters",
         repeated(dash, 85) + "\r\nnext\r\n",
         {std::string(80, '\x97'), "next"},
         80},
        {"the 80th byte lies inside a character",
         std::string(79, 'a') + e_acute + "bcd\r\n",
         {std::string(79, 'a') + "\xe9"},
         80},
        {"a character across two blocks",
         straddling + "\r\n",
         {std::string("\xe9").append(79, 'a')},  // "\xe9" + std::string: a false -Wrestrict at -O2
         80},
        {"a lone LF is text in a UTF-8 file too", "\u00e9\nx\r\n", {"\xe9\nx"}, 3},
        {"a stray byte behind the data read does not count", "\u00e9\r\n\x1a\xff\r\n", {"\xe9"}, 1},
    };
    expect_stores(cases);
}

// One decision for the whole file: a code-page file whose bytes happen to form UTF-8 characters
// the program cannot show, and a file with one stray byte anywhere, its skipped text included,
// stay bytes.
TEST(EightyColumnReader, KeepsEveryOtherFileByteForByte) {
    const std::string e_acute = "\u00e9";
    // Here the limit and the widths count bytes, so two box characters are 6 wide. A later line
    // can decide how an earlier one is stored: the valid accent in the first "Caf" line stays two
    // bytes because the second line holds a lone 0xE9. That also holds for a byte that is not
    // stored itself, like the one behind the 100 letters. A CR, a Ctrl-Z or the file's end inside
    // a character leaves it incomplete, which makes the whole file bytes. Literals are split where
    // the next letter would be read as a hex digit.
    const ReadCase cases[] = {
        {"a capital and a quote that read as a Latin letter",
         "\xc7\x92"
         "est\r\n",
         {"\xc7\x92"
          "est"},
         5},
        {"box drawing alone", "\u250c\u2510\r\n", {"\xe2\x94\x8c\xe2\x94\x90"}, 6},
        {"a Windows-1252 file", "Caf\xe9 \x97\r\n", {"Caf\xe9 \x97"}, 6},
        {"a UTF-8 line, then a Windows-1252 one",
         "Caf\u00e9\r\nCaf\xe9\r\n",
         {"Caf\xc3\xa9", "Caf\xe9"},
         5},
        {"a stray byte past the 80th character",
         "\u00e9\r\n" + e_acute + std::string(100, 'a') + "\xe9\r\n",
         {"\xc3\xa9", e_acute + std::string(78, 'a')},
         80},
        {"an overlong form", "\u00e9 a\xe0\x80\xaf\r\n", {"\xc3\xa9 a\xe0\x80\xaf"}, 7},
        {"a CR inside a character ends the line", "Caf\xc3\r\xa9\r\n", {"Caf\xc3", "\xa9"}, 4},
        {"a last line cut by the file's end", "\u00e9\r\nCaf\xc3", {"\xc3\xa9", "Caf\xc3"}, 4},
        {"Ctrl-Z inside a character", "Caf\xc3" + ctrl_z + "\xa9\r\n", {"Caf\xc3"}, 4},
    };
    expect_stores(cases);
}

// A byte order mark makes the file UTF-8 whatever follows; it is not stored.
TEST(EightyColumnReader, AByteOrderMarkMakesTheFileUtf8) {
    const std::string mark = "\xef\xbb\xbf";
    // A file with only the mark stores one empty line, unlike an empty file, which stores none.
    // The mark settles the matter even for bytes that would otherwise be kept: 0xC7 0x92 becomes
    // one '?', and so does a stray 0xE9. Its three bytes count neither for the width nor for the
    // limit. It works only at the very start; on the second line it is ordinary text, and that
    // file is kept byte for byte.
    const ReadCase cases[] = {
        {"only a mark", mark, {""}, 1},
        {"the mark is dropped", mark + "abc\r\n", {"abc"}, 3},
        {"characters the set cannot show", mark + "\xc7\x92 \u250c\r\n", {"? ?"}, 3},
        {"a stray byte is '?'", mark + "Caf\xe9\r\n\u00e9\r\n", {"Caf?", "\xe9"}, 4},
        {"80 four-byte characters behind the mark",
         mark + repeated("\U0001F600", 85) + "\r\n",
         {std::string(80, '?')},
         80},
        {"a mark on the second line is text", "a\r\n" + mark + "\r\n", {"a", mark}, 3},
    };
    expect_stores(cases);
}
