// The terminal's character set: UTF-8, or the locale's own set with ASCII stand-ins, and never
// a byte 0x80-0x9F outside UTF-8.
#include "console/terminal/glyph_encoder.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "console/charset/cp437.hpp"
#include "console/charset/windows_1252.hpp"
#include "console/terminal/ascii_stand_in.hpp"

namespace {

using console::terminal::ascii_stand_in;
using console::terminal::GlyphEncoder;

// The encoder appends to the string it is given, so starting from an empty one leaves just this
// character's bytes.
std::string encoded(const GlyphEncoder& encoder, char32_t character) {
    std::string bytes;
    encoder.append(bytes, character);
    return bytes;
}

TEST(GlyphEncoder, EachCharacterInTheSetWhereItHasOneElseAStandIn) {
    // Outside UTF-8 a character keeps its own byte only if the set has it and the byte is not in
    // 0x80 to 0x9F. KOI8-R has U+2500 at 0x80, so it becomes "-", while U+2550 at 0xA0 passes.
    // ISO-8859-15 holds the euro at 0xA4, which leaves the currency sign of Latin-1 without a
    // place. '?' is the last resort for characters with no similar ASCII sign.
    const struct {
        const char* codeset;
        char32_t character;
        std::string bytes;
    } cases[] = {
        {"UTF-8", U'A', "A"},
        {"UTF-8", U'\u00E9', "\xC3\xA9"},
        {"UTF-8", U'\u255B', "\xE2\x95\x9B"},  // well-formed, so its 0x9B is no command
        {"ISO-8859-1", U'\u00E9', "\xE9"},
        {"ISO-8859-1", U'\u00A2', "\xA2"},
        {"ISO-8859-1", U'\u255B', "+"},
        {"ISO-8859-1", U'\u2500', "-"},
        {"ISO-8859-1", U'\u2551', "|"},
        {"ISO-8859-1", U'\u2591', "."},
        {"ISO-8859-1", U'\u2588', "#"},
        {"ISO-8859-1", U'\u2191', "^"},
        {"ISO-8859-1", U'\u263A', "o"},
        {"ISO-8859-1", U'\u03B1', "a"},
        {"ISO-8859-1", U'\u2229', "n"},
        {"ISO-8859-1", U'\u2310', "-"},
        {"ISO-8859-1", U'\u0416', "?"},  // a Cyrillic letter
        {"ISO-8859-1", U'\u0080', "?"},  // a C1 control in Latin-1
        {"ISO-8859-15", U'\u20AC', "\xA4"},
        {"ISO-8859-15", U'\u00A4', "?"},
        {"ANSI_X3.4-1968", U'\u00E9', "e"},
        {"ANSI_X3.4-1968", U'\u00C7', "C"},
        {"ANSI_X3.4-1968", U'\u2502', "|"},
        {"ANSI_X3.4-1968", U'\u201C', "\""},
        {"KOI8-R", U'\u2500', "-"},  // KOI8-R has it at 0x80, a C1 byte
        {"KOI8-R", U'\u2550', "\xA0"},
        {"CP1252", U'\u20AC', "E"},  // 0x80 in Windows-1252
        {"CP1252", U'\u00E9', "\xE9"},
    };
    for (const auto& c : cases) {
        // The number is printed in decimal, so U+00E9 appears as 233 in a failure message.
        SCOPED_TRACE(std::string(c.codeset) + " U+" + std::to_string(unsigned{c.character}));
        EXPECT_EQ(encoded(GlyphEncoder(c.codeset), c.character), c.bytes);
    }
}

// Every glyph a screen or window cell shows is one byte of the set, printable, outside the C1
// range, whichever 8-bit set the terminal reads.
TEST(GlyphEncoder, NoCellGlyphComesOutAsAControlByte) {
    for (const char* codeset : {"ANSI_X3.4-1968", "ISO-8859-1", "ISO-8859-2", "ISO-8859-15",
                                "KOI8-R", "CP1252", "CP437"}) {
        SCOPED_TRACE(codeset);
        const GlyphEncoder encoder(codeset);
        EXPECT_FALSE(encoder.is_utf8());
        for (int byte = 0; byte < 256; ++byte) {
            // Every byte is looked up in both code pages, since a cell's glyph can come from
            // either. The characters are then encoded for the terminal's set, which may be a third
            // one.
            std::optional<char32_t> glyphs[] = {
                console::charset::cp437_glyph(static_cast<unsigned char>(byte)),
                console::charset::windows_1252_character(static_cast<unsigned char>(byte))};
            for (const std::optional<char32_t>& glyph : glyphs) {
                // A byte may stand for no character in a code page; there is nothing to encode
                // then.
                if (!glyph) continue;
                const std::string bytes = encoded(encoder, *glyph);
                // One byte per glyph keeps a cell one column wide. The assertion also ends the
                // test before the next line could read from an empty string.
                ASSERT_EQ(bytes.size(), 1u) << "U+" << unsigned{*glyph};
                // Plain char may be signed, and 0xE9 would then be negative and fail the
                // comparison with 0x20.
                const auto code = static_cast<unsigned char>(bytes[0]);
                EXPECT_TRUE(code >= 0x20 && code != 0x7F && (code < 0x80 || code > 0x9F))
                    << "U+" << unsigned{*glyph} << " as " << int{code};
            }
        }
    }
}

TEST(GlyphEncoder, TextOfOurOwnLosesItsControlsAndMalformedBytes) {
    const struct {
        const char* codeset;
        std::string text;
        std::string bytes;
    } cases[] = {
        {"UTF-8", "/usr/bin/mirtcwin", "/usr/bin/mirtcwin"},
        {"UTF-8", "/home/j\xC3\xBCrgen/\xF0\x9F\x93\x9C", "/home/j\xC3\xBCrgen/\xF0\x9F\x93\x9C"},
        {"UTF-8",
         "a\x07"
         "b\x1b]c",
         "a?b?]c"},
        {"UTF-8",
         "a\xC2\x9B"
         "2J",
         "a?2J"},  // U+009B, the C1 control sequence introducer
        {"UTF-8",
         "a\x9B"
         "2J",
         "a?2J"},                       // a stray byte, not UTF-8 at all
        {"UTF-8", "a\xE2\x95", "a??"},  // cut short
        {"UTF-8", "\xC0\xAF", "??"},    // overlong
        {"ISO-8859-1", "/home/j\xC3\xBCrgen", "/home/j\xFCrgen"},
        {"ISO-8859-1", "\xE2\x95\x9B", "+"},
        {"ANSI_X3.4-1968", "/home/j\xC3\xBCrgen", "/home/jurgen"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codeset) + " " + c.text);
        std::string bytes;
        GlyphEncoder(c.codeset).append_text(bytes, c.text);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(GlyphEncoder, StandInsAreOneColumnOfPrintableAscii) {
    for (char32_t character = 0x80; character < 0x3000; ++character) {
        const char stand_in = ascii_stand_in(character);
        ASSERT_TRUE(stand_in >= 0x20 && stand_in < 0x7F) << "U+" << unsigned{character};
    }
}

// The locale comes from LC_ALL, LC_CTYPE and LANG in that order. A locale that is named but
// not installed still says whether the terminal reads UTF-8.
TEST(GlyphEncoder, TheLocaleNamesTheCharacterSet) {
    // A null pointer means that the variable is unset. The xx_NOWHERE names stand for locales that
    // cannot be loaded, so the answer has to come from the name's ending, in either spelling of
    // UTF-8.
    const struct {
        const char* lc_all;
        const char* lc_ctype;
        const char* lang;
        bool utf8;
    } cases[] = {
        {nullptr, nullptr, "C.UTF-8", true},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "POSIX", false},
        {"C", nullptr, "C.UTF-8", false},
        {nullptr, "C.UTF-8", "C", true},
        {"C.UTF-8", "C", "C", true},
        {nullptr, nullptr, "xx_NOWHERE.UTF-8", true},
        {nullptr, nullptr, "xx_NOWHERE.utf8", true},
        {nullptr, nullptr, "xx_NOWHERE.ISO-8859-1", false},
    };
    // All three variables are set or removed for each case, so neither the environment of the test
    // run nor the previous case can decide the result. The last argument of setenv makes it
    // replace an existing value.
    const auto set = [](const char* name, const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("LC_ALL=") + (c.lc_all ? c.lc_all : "-") + " LC_CTYPE=" +
                     (c.lc_ctype ? c.lc_ctype : "-") + " LANG=" + (c.lang ? c.lang : "-"));
        set("LC_ALL", c.lc_all);
        set("LC_CTYPE", c.lc_ctype);
        set("LANG", c.lang);
        // The environment must be complete by now, because the encoder takes its character set
        // from it here.
        const GlyphEncoder encoder = GlyphEncoder::from_locale();
        EXPECT_EQ(encoder.is_utf8(), c.utf8);
        // Checks that the choice reaches the output and not just the flag: the same line character
        // is three bytes in UTF-8 and a hyphen in each of the other locales.
        EXPECT_EQ(encoded(encoder, U'\u2500'), c.utf8 ? "\xE2\x94\x80" : "-");
    }
}

}  // namespace
