// The reading rules of the verse file, case by case.
#include "core/verse_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/charset/cp437.hpp"
#include "tests/portable/memory_source.hpp"

namespace {

using core::LineStore;
using testing_support::MemorySource;

// Loads byte strings through core::load_lines into a LineStore and compares the counted lines, the
// width and the slot behind them. Counted lines sit in slots 1 to lncntr - 1; slot lncntr holds
// whatever was read but not counted. Most tests are tables of Case run by expect_loads(), which
// calls load() for each row, while those that measure how far the source was read drive the store
// themselves. Later tables cover the choice made once per file: convert it from UTF-8 or keep its
// bytes.
struct Loaded {
    std::vector<std::string> lines;
    // The widest counted line, in stored characters. It does not go below 1, even for an empty
    // file.
    int howwide;
    std::string uncounted_slot;  // the slot behind the last stored line
};

// Copies everything out of the store, because the next call overwrites it. An error_at_end other
// than 0 makes the source end with that read error.
Loaded load(const std::string& bytes, int error_at_end = 0) {
    MemorySource source(bytes, error_at_end);
    static LineStore store;
    // The static store outlives the call, so it is reset here; otherwise lines of the previous
    // case could show up in this one.
    store = LineStore{};
    core::load_lines(source, store, console::charset::cp437_code);
    Loaded result{{}, store.howwide, std::string(store.text(store.lncntr))};
    // Slot 0 is the empty line and slot lncntr is uncounted, so both stay out. For "abc" and a
    // line feed lncntr is 2 and only slot 1 is copied.
    for (int slot = 1; slot < store.lncntr; ++slot) result.lines.emplace_back(store.text(slot));
    return result;
}

std::string repeat(char c, std::size_t n) {
    return std::string(n, c);
}

std::string numbered_lines(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

struct Case {
    const char* label;
    std::string bytes;
    std::vector<std::string> lines;
    int howwide;
};

// The uncounted slot is not compared here, so a row with an unfinished last line shows only that
// the line is not counted.
void expect_loads(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Loaded loaded = load(c.bytes);
        EXPECT_EQ(loaded.lines, c.lines);
        EXPECT_EQ(loaded.howwide, c.howwide);
    }
}

// A piece is stored when a line end comes or when it reaches 99 characters. So 98 characters and a
// line feed give one line, but after 99 the piece is already stored and the line feed ends an
// empty one. Of 150 characters without a line end, 99 are counted and the other 51 are not.
TEST(VerseReader, ByteAndLineRules) {
    const std::vector<Case> cases = {
        {"empty file", "", {}, 1},
        {"Ctrl-Z first",
         "\x1a"
         "abc\n",
         {},
         1},
        {"only a line feed", "\n", {""}, 1},
        {"no line end", "abc", {}, 1},
        {"CR LF", "abc\r\n", {"abc"}, 3},
        {"LF alone", "abc\n", {"abc"}, 3},
        {"lone CR inside a line vanishes", "a\rb\n", {"ab"}, 2},
        {"CR before CR LF", "ab\r\r\ncd\n", {"ab", "cd"}, 2},
        {"Ctrl-Z ends the data",
         "abc\n\x1a"
         "def\n",
         {"abc"},
         3},
        {"Ctrl-Z mid line drops the line",
         "abc\nde\x1a"
         "f\n",
         {"abc"},
         3},
        {"empty lines count", "\n\nx\n", {"", "", "x"}, 1},
        {"leading and trailing blanks kept", "  ab  \n", {"  ab  "}, 6},
        {"zero byte ends the stored line", std::string("ab\0cd\n", 6), {"ab"}, 2},
        {"tabs and high bytes are text", "\t\x01\xb0\xff\n", {"\t\x01\xb0\xff"}, 4},
        {"98 characters", repeat('a', 98) + "\n", {repeat('a', 98)}, 98},
        {"99 characters then LF", repeat('a', 99) + "\n", {repeat('a', 99), ""}, 99},
        {"100 characters then LF", repeat('a', 100) + "\n", {repeat('a', 99), "a"}, 99},
        {"198 characters then LF",
         repeat('a', 198) + "\n",
         {repeat('a', 99), repeat('a', 99), ""},
         99},
        {"last line of 99 without line end", "x\n" + repeat('b', 99), {"x", repeat('b', 99)}, 99},
        {"last line of 150 without line end", repeat('c', 150), {repeat('c', 99)}, 99},
    };
    expect_loads(cases);
}

TEST(VerseReader, StoresAtMost98LinesAndLeavesTheNinetyNinthUncounted) {
    std::string text;
    for (int i = 1; i <= 150; ++i)
        text += (i == 99 ? repeat('w', 90) : "line " + std::to_string(i)) + "\n";
    MemorySource source(text);
    LineStore store;
    core::load_lines(source, store, console::charset::cp437_code);
    // lncntr names the next slot, so 99 means 98 counted lines.
    ASSERT_EQ(store.lncntr, 99);
    EXPECT_EQ(store.text(1), "line 1");
    EXPECT_EQ(store.text(98), "line 98");
    EXPECT_EQ(store.text(99), repeat('w', 90)) << "line 99 is read into the last slot";
    EXPECT_EQ(store.howwide, 7) << "the uncounted piece does not widen the store";
    EXPECT_EQ(store.text(0), "") << "slot 0 stays the empty line";
}

TEST(VerseReader, StopsReadingOnceTheStoreIsFull) {
    const std::string text = numbered_lines(20000);
    MemorySource source(text);
    LineStore store;
    core::load_lines(source, store, console::charset::cp437_code);
    EXPECT_EQ(store.lncntr, 99);
    // The first 99 lines take 9 * 7 + 90 * 8 = 783 bytes of more than 200,000, so the bound leaves
    // room for reading in blocks but not for reading on.
    EXPECT_LT(source.consumed(), 4096u) << "the rest of a large file is never read";
}

TEST(VerseReader, AReadErrorEndsTheDataWithTheLinesReadSoFar) {
    // The error acts like the end of the file: complete lines are kept, and the unfinished "thr"
    // stays in the uncounted slot.
    const Loaded loaded = load("one\ntwo\nthr", 5);
    EXPECT_EQ(loaded.lines, (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(loaded.uncounted_slot, "thr");
}

TEST(VerseReader, LinesSpanningReadBlocksReadAsOnePiece) {
    // A line end and a CR LF pair that straddle the reader's block boundaries.
    std::string text = repeat('a', 60) + "\n";
    while (text.size() < 511) text += "b";
    // The text is 61 + 450 = 511 bytes long here, so the CR lands at offset 511 and the LF at 512,
    // on either side of a 512-byte boundary. The 450 b's make four pieces of 99 and one of 54.
    text += "\r\nend\n";
    const Loaded loaded = load(text);
    // The 450 b's, their CR on the first block's last byte and their LF on the second's first,
    // are one line, cut into pieces of 99.
    EXPECT_EQ(loaded.lines,
              (std::vector<std::string>{repeat('a', 60), repeat('b', 99), repeat('b', 99),
                                        repeat('b', 99), repeat('b', 99), repeat('b', 54), "end"}));
    EXPECT_EQ(loaded.howwide, 99);
    EXPECT_EQ(loaded.uncounted_slot, "");
}

}  // namespace

namespace {

// Takes a string because a character of two UTF-8 bytes does not fit the single char of repeat().
std::string times(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

}  // namespace

// A verse file written in UTF-8 is stored in code page 437 before the piece rule, so pieces and
// widths count stored characters.
TEST(VerseReader, StoresAUtf8FileInCodePage437) {
    const std::string e_acute = "\u00e9";  // two bytes; 0x82 in code page 437
    // Widths and cuts follow the converted text: 40 two-byte characters are 80 bytes but 40 wide,
    // and 98 a's with one such character fill exactly one piece of 99. CRs go before decoding, so
    // c3 0d a9 still joins into one character. Bytes behind Ctrl-Z have no say in the choice.
    const std::vector<Case> cases = {
        {"accents", "Caf\u00e9 na\u00efve\n", {"Caf\x82 na\x8bve"}, 10},
        {"dashes and quotes have stand-ins", "a \u2014 \u201cb\u201d \u2019\n", {"a - \"b\" '"}, 9},
        {"box drawing", "\u2554\u2550\u2557\n", {"\xc9\xcd\xbb"}, 3},
        {"a character the set lacks", "\u6f22 Caf\u00e9\n", {"? Caf\x82"}, 6},
        {"the width counts stored characters", times(e_acute, 40) + "\n", {repeat('\x82', 40)}, 40},
        {"the 99th byte lies inside a character",
         repeat('a', 98) + e_acute + "xyz\n",
         {repeat('a', 98) + "\x82", "xyz"},
         99},
        {"99 two-byte characters then LF", times(e_acute, 99) + "\n", {repeat('\x82', 99), ""}, 99},
        {"150 characters cut into pieces",
         times(e_acute, 150) + "\n",
         {repeat('\x82', 99), repeat('\x82', 51)},
         99},
        {"a last line of 99 characters without line end",
         times(e_acute, 99),
         {repeat('\x82', 99)},
         99},
        {"a CR inside a character is dropped first", "Caf\xc3\r\xa9\n", {"Caf\x82"}, 4},
        {"a CR LF file",
         "Caf\u00e9\r\nn\u00e9e\r\n",
         {"Caf\x82",
          "n\x82"
          "e"},
         4},
        {"a stray byte behind the data read does not count",
         "Caf\u00e9\n\x1a\xe9\n",
         {"Caf\x82"},
         4},
    };
    expect_loads(cases);
}

// One decision for the whole file: a code-page file whose bytes happen to form UTF-8
// characters the program cannot show, and a file with one stray byte anywhere, stay bytes.
TEST(VerseReader, KeepsEveryOtherFileByteForByte) {
    // Two things keep a file as bytes: a fault anywhere in the data, or no character that the set
    // can show. da bf is valid UTF-8 for U+06BF, which code page 437 lacks, so both bytes are
    // stored. A fault in a late line also changes the first one, where c3 a9 stays two bytes and
    // "Caf" with it is 5 wide.
    const std::vector<Case> cases = {
        {"box corners that read as an Arabic letter", "\xda\xbf\n", {"\xda\xbf"}, 2},
        {"blocks and shades", "\xdb\xb2\xdb\xb2 x\n", {"\xdb\xb2\xdb\xb2 x"}, 6},
        {"a UTF-8 line, then a Latin-1 one", "Caf\u00e9\nCaf\xe9\n", {"Caf\xc3\xa9", "Caf\xe9"}, 5},
        {"a stray byte fifty lines on", "Caf\u00e9\n" + numbered_lines(50) + "\xff\n",
         [] {
             std::vector<std::string> lines = {"Caf\xc3\xa9"};
             for (int i = 1; i <= 50; ++i) lines.push_back("line " + std::to_string(i));
             lines.push_back("\xff");
             return lines;
         }(),
         7},
        {"an overlong form", "a\xc0\xaf \u00e9\n", {"a\xc0\xaf \xc3\xa9"}, 6},
        {"a surrogate", "\xed\xa0\x80\n", {"\xed\xa0\x80"}, 3},
        {"a line end inside a character", "Caf\xc3\n\xa9\n", {"Caf\xc3", "\xa9"}, 4},
        {"Ctrl-Z inside a character ends the data", "ok\nCaf\xc3\x1a\xa9\n", {"ok"}, 2},
        {"a byte order mark further on is text",
         "a\n\xef\xbb\xbf\xe9\n",
         {"a", "\xef\xbb\xbf\xe9"},
         4},
    };
    expect_loads(cases);
}

// A byte order mark makes the file UTF-8 whatever follows; it is not stored.
TEST(VerseReader, AByteOrderMarkMakesTheFileUtf8) {
    // With the mark there is no falling back to bytes: da bf, kept as two bytes without it,
    // becomes one '?' here. The line feed that cuts e2 80 short is not swallowed; the broken
    // character gives '?' and the line still ends.
    const std::vector<Case> cases = {
        {"only a mark", "\xef\xbb\xbf", {}, 1},
        {"the mark is dropped",
         "\xef\xbb\xbf"
         "abc\n",
         {"abc"},
         3},
        {"characters the set cannot show", "\xef\xbb\xbf\xda\xbf \u6f22\n", {"? ?"}, 3},
        {"a stray byte is '?'",
         "\xef\xbb\xbf"
         "Caf\xe9 \u00e9\n",
         {"Caf? \x82"},
         6},
        {"a character cut by the line end",
         "\xef\xbb\xbf"
         "ab\xe2\x80\ncd\n",
         {"ab?", "cd"},
         3},
    };
    expect_loads(cases);
}

TEST(VerseReader, ALastLineCutInsideACharacterIsNeitherStoredNorConverted) {
    const Loaded loaded = load("one\nCaf\xc3");
    EXPECT_EQ(loaded.lines, std::vector<std::string>{"one"});
    // The slot holds the raw c3 and not a '?', so nothing was converted.
    EXPECT_EQ(loaded.uncounted_slot, "Caf\xc3");
}

TEST(VerseReader, AnEndlessUtf8LineFillsTheStoreAndIsReadNoFurther) {
    // 100,000 bytes of two-byte characters without a line end: the store fills with 98 counted
    // pieces of 99 characters and one more in the last slot, from the first fifth of the file.
    const std::string text = times("\u00e9", 50000);
    MemorySource source(text);
    static LineStore store;
    store = LineStore{};
    core::load_lines(source, store, console::charset::cp437_code);
    // The loop below reads all 99 slots, the uncounted last one included, so a store that is not
    // full stops the test here.
    ASSERT_EQ(store.lncntr, 99);
    for (int slot = 1; slot <= 99; ++slot) {
        SCOPED_TRACE(testing::Message() << "slot " << slot);
        EXPECT_EQ(store.text(slot), repeat('\x82', 99));
    }
    EXPECT_EQ(store.howwide, 99);
    // Filling 99 slots takes 99 * 99 * 2 = 19,602 bytes. The bound lies a little above twice that,
    // 39,204, and far below the 100,000 bytes of the text.
    EXPECT_LT(source.consumed(), 41000u) << "the rest of the line is never read";
}

TEST(VerseReader, AnEndlessLineOfCharactersTheSetLacksIsReadAsBytesAndNoFurther) {
    // Two-byte characters code page 437 has none of: the file is bytes, in pieces of 99 bytes,
    // and read no further than reading it as UTF-8 took.
    const std::string text = times("\u0634", 50000);
    MemorySource source(text);
    static LineStore store;
    store = LineStore{};
    core::load_lines(source, store, console::charset::cp437_code);
    ASSERT_EQ(store.lncntr, 99);
    // 99 is odd, so this piece ends on the first byte of a two-byte character; pieces of a byte
    // file take no notice of characters.
    EXPECT_EQ(store.text(1), text.substr(0, 99));
    // Slot 99 begins after 98 pieces, at byte 98 * 99 = 9,702.
    EXPECT_EQ(store.text(99), text.substr(98 * 99, 99));
    EXPECT_LT(source.consumed(), 41000u) << "the rest of the line is never read";
}
