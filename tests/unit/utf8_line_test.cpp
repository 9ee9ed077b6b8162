// Verse lines in UTF-8 stored in each program's own character set, and every other line kept
// byte for byte.
#include "core/utf8_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/charset/cp437.hpp"
#include "console/charset/windows_1252.hpp"

namespace {

using core::Utf8Check;

// store_line() rewrites the line in place and returns its new length, which the resize applies.
// The line is taken by value, so the caller can still compare with the original.
std::string stored(std::string line, core::CharacterCode code, bool goes_on = false) {
    line.resize(core::store_line(line, code, goes_on));
    return line;
}

TEST(Utf8Line, StoresCharactersInEachProgramsSet) {
    const struct {
        const char* label;
        std::string line;
        // Some literals are split in two because a hex escape takes in every hex digit after it:
        // "\x87" directly followed by "ade" would be read as one longer escape.
        std::string cp437;
        // A character the set lacks becomes one question mark, however many bytes it had in UTF-8:
        // the four-byte smile gives a single one. U+0085 gives one too and is not passed through
        // as byte 0x85.
        std::string windows_1252;
    } cases[] = {
        {"accents", "Café naïve façade",
         "Caf\x82 na\x8bve fa\x87"
         "ade",
         "Caf\xe9 na\xefve fa\xe7"
         "ade"},
        {"capitals and sharp s", "Ärger Öl Übermaß",
         "\x8erger \x99l \x9a"
         "berma\xe1",
         "\xc4rger \xd6l \xdc"
         "berma\xdf"},
        {"dashes", "a \u2013 b \u2014 c", "a ? b ? c", "a \x96 b \x97 c"},
        {"curly quotes", "\u201cquoted\u201d \u2018too\u2019", "?quoted? ?too?",
         "\x93quoted\x94 \x91too\x92"},
        {"guillemets", "\u00abnon\u00bb", "\xaenon\xaf", "\xabnon\xbb"},
        {"euro and pound", "\u20ac5 \u00a35",
         "?5 \x9c"
         "5",
         "\x80"
         "5 \xa3"
         "5"},
        {"box drawing", "\u250c\u2500\u2510\u2551\u2588", "\xda\xc4\xbf\xba\xdb", "?????"},
        {"Greek letters of the PC set", "\u03b1\u03c0\u03a3", "\xe0\xe3\xe4", "???"},
        {"a character neither set has", "\u6f22 \u263a", "? ?", "? ?"},
        {"a four-byte character", "smile \U0001F600!", "smile ?!", "smile ?!"},
        {"a C1 control in UTF-8 form", "a\u0085b", "a?b", "a?b"},
        {"ASCII controls pass as they are", "\u00e9\tx\x01", "\x82\tx\x01", "\xe9\tx\x01"},
        {"a zero byte stays a zero byte", std::string("\u00e9\0x", 4), std::string("\x82\0x", 3),
         std::string("\xe9\0x", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(stored(c.line, console::charset::cp437_code), c.cp437);
        EXPECT_EQ(stored(c.line, console::charset::windows_1252_code), c.windows_1252);
    }
}

TEST(Utf8Line, KeepsEveryOtherLineByteForByte) {
    // One fault anywhere leaves the whole line alone, valid characters included: in "valid UTF-8,
    // then one stray byte" the first accent keeps its two bytes. Without the goes_on flag a
    // character cut off at the end counts as a fault as well.
    const struct {
        const char* label;
        std::string line;
    } cases[] = {
        {"empty", ""},
        {"plain ASCII", "The hills put on their shawls"},
        {"a Latin-1 or Windows-1252 accent", "Caf\xe9"},
        {"a code page 437 box", "\xc9\xcd\xcd\xbb"},
        {"a lone continuation byte", "a\x80z"},
        {"overlong slash in two bytes", "a\xc0\xafz"},
        {"overlong in three bytes", "a\xe0\x80\xafz"},
        {"overlong in four bytes", "a\xf0\x80\x80\xafz"},
        {"a surrogate", "a\xed\xa0\x80z"},
        {"beyond U+10FFFF", "a\xf4\x90\x80\x80z"},
        {"bytes that never start a character", "a\xf5\x80\x80\x80 \xfe\xff"},
        {"a lead byte followed by ASCII", "a\xc3z"},
        {"valid UTF-8, then one stray byte", "Caf\u00e9 \xe9"},
        {"cut inside a two-byte character", "Caf\xc3"},
        {"cut inside a four-byte character", "smile \xf0\x9f\x98"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(stored(c.line, console::charset::cp437_code), c.line);
        EXPECT_EQ(stored(c.line, console::charset::windows_1252_code), c.line);
    }
}

TEST(Utf8Line, ALineThatGoesOnMayStopInsideACharacter) {
    // The reader stopped inside the line: the open character is left out, the rest stored.
    EXPECT_EQ(stored("Caf\u00e9 \xe2\x80", console::charset::windows_1252_code, true), "Caf\xe9 ");
    // No complete character comes before the open one, yet its lead byte is still dropped, so 7
    // bytes become 6.
    EXPECT_EQ(stored("plain \xc3", console::charset::cp437_code, true), "plain ");
    // The flag excuses only an unfinished character at the very end. Here a space follows the
    // 0xE9, so the line is kept unchanged.
    EXPECT_EQ(stored("Caf\u00e9 \xe9 x", console::charset::cp437_code, true), "Caf\u00e9 \xe9 x")
        << "a stray byte is still a fault";
}

TEST(Utf8Line, TheCheckGathersALineFedInPieces) {
    // A reader feeds a line block by block; a character may straddle two blocks.
    const std::string line = "\u201cCaf\u00e9\u201d \U0001F600";
    // The line has 16 bytes, so this tries 17 cuts. The first and the last feed an empty piece,
    // which must not disturb the check, and others fall inside the two-, three- and four-byte
    // characters.
    for (std::size_t cut = 0; cut <= line.size(); ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        Utf8Check check;
        check.feed(std::string_view(line).substr(0, cut));
        check.feed(std::string_view(line).substr(cut));
        EXPECT_TRUE(check.holds_characters());
    }
    // An open end is not yet a fault: holds_characters() refuses it, while
    // starts_with_characters() accepts what has come so far. The next piece completes the
    // character, and then both bytes count as one.
    Utf8Check open;
    open.feed(std::string_view("Caf\xc3"));
    EXPECT_FALSE(open.holds_characters());
    EXPECT_TRUE(open.starts_with_characters());
    open.feed(std::string_view("\xa9"));
    EXPECT_TRUE(open.holds_characters());
    Utf8Check ascii;
    ascii.feed(std::string_view("only ASCII"));
    EXPECT_FALSE(ascii.holds_characters()) << "a line of ASCII has nothing to convert";
}

TEST(Utf8Line, TheCheckFindsACharacterOrAStrayByteAnywhereInALongLine) {
    // Long runs of ASCII are checked in bigger steps: a character or a fault at every place
    // of such a run must still be seen.
    for (std::size_t before = 0; before <= 24; ++before) {
        SCOPED_TRACE(testing::Message() << before << " ASCII bytes first");
        const std::string ascii(before, 'a');
        Utf8Check character;
        character.feed(ascii + "\u00e9" + std::string(20, 'z'));
        EXPECT_TRUE(character.holds_characters());
        Utf8Check stray;
        // The valid character in front matters: without it the result would be false for a line of
        // plain ASCII too, and the stray byte would go untested.
        stray.feed("\u00e9" + ascii + "\xe9" + std::string(20, 'z'));
        EXPECT_FALSE(stray.holds_characters());
        Utf8Check open;
        open.feed("\u00e9" + ascii + "\xe2\x80");
        EXPECT_FALSE(open.holds_characters()) << "a character left open at the end";
        EXPECT_TRUE(open.starts_with_characters());
    }
}

TEST(Utf8Line, StoresNoMoreCharactersThanThereIsRoomFor) {
    const std::string line = "\u00e9\u00e8\u00ea\u00eb";
    // Room for three of the four characters. The return value counts characters stored, and the
    // fourth is left out instead of being written past the end.
    std::string into(3, '-');
    EXPECT_EQ(core::store_characters(line, console::charset::windows_1252_code, into), 3u);
    EXPECT_EQ(into, "\xe9\xe8\xea");
}

}  // namespace
