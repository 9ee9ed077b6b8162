// Code page 437: the glyph every byte shows and the byte of a typed character.
#include "console/charset/cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace {

using console::charset::cp437_code;
using console::charset::cp437_glyph;

// Bytes 0x00, 0x20 and 0xFF are all expected to show as a space, so a blank cell does not tell
// which of the three it holds.
TEST(Cp437, GlyphsAcrossTheTable) {
    struct GlyphCase {
        unsigned char byte;
        char32_t glyph;
    };
    const GlyphCase cases[] = {
        {0x00, U' '},   {0x01, 0x263A}, {0x02, 0x263B}, {0x03, 0x2665}, {0x07, 0x2022},
        {0x08, 0x25D8}, {0x0A, 0x25D9}, {0x0D, 0x266A}, {0x0F, 0x263C}, {0x10, 0x25BA},
        {0x13, 0x203C}, {0x14, 0x00B6}, {0x15, 0x00A7}, {0x18, 0x2191}, {0x1B, 0x2190},
        {0x1C, 0x221F}, {0x1F, 0x25BC}, {0x20, U' '},   {0x41, U'A'},   {0x7E, U'~'},
        {0x7F, 0x2302}, {0x80, 0x00C7}, {0x81, 0x00FC}, {0x8F, 0x00C5}, {0x98, 0x00FF},
        {0x9B, 0x00A2}, {0x9E, 0x20A7}, {0x9F, 0x0192}, {0xA8, 0x00BF}, {0xA9, 0x2310},
        {0xAF, 0x00BB}, {0xB0, 0x2591}, {0xB3, 0x2502}, {0xBA, 0x2551}, {0xBF, 0x2510},
        {0xC4, 0x2500}, {0xC5, 0x253C}, {0xC9, 0x2554}, {0xCD, 0x2550}, {0xCE, 0x256C},
        {0xD9, 0x2518}, {0xDB, 0x2588}, {0xDF, 0x2580}, {0xE0, 0x03B1}, {0xE1, 0x00DF},
        {0xE6, 0x00B5}, {0xEC, 0x221E}, {0xEF, 0x2229}, {0xF0, 0x2261}, {0xF9, 0x2219},
        {0xFA, 0x00B7}, {0xFB, 0x221A}, {0xFC, 0x207F}, {0xFD, 0x00B2}, {0xFE, 0x25A0},
        {0xFF, U' '},
    };
    for (const GlyphCase& c : cases) {
        // An unsigned char would stream as a character, so the byte is widened to int to print as
        // a hex number.
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{c.byte});
        EXPECT_EQ(static_cast<unsigned>(cp437_glyph(c.byte)), static_cast<unsigned>(c.glyph));
    }
}

TEST(Cp437, NoByteShowsAsAControlCharacter) {
    // The screen shows every byte through this table, so none may reach a terminal as a
    // command; the glyphs of distinct bytes differ, except the two blanks.
    std::set<char32_t> glyphs;
    // 0x00 and 0xFF stay out of the loop because both show as the space of 0x20, and the set below
    // would refuse the second one.
    for (int byte = 0x01; byte <= 0xFE; ++byte) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        const char32_t glyph = cp437_glyph(static_cast<unsigned char>(byte));
        EXPECT_GE(glyph, U' ');
        // 0x7F to 0x9F are DEL and the C1 controls; with the lower bound of 0x20 above, no control
        // range is left.
        EXPECT_FALSE(glyph >= 0x7F && glyph <= 0x9F);
        // The second member is false when the glyph is already in the set, so two bytes sharing a
        // glyph fail at the later byte.
        EXPECT_TRUE(glyphs.insert(glyph).second);
    }
}

TEST(Cp437, CodesRoundTrip) {
    // Below 0x80 a code point is its own byte, without a detour through the glyph: 1 gives 0x01,
    // although byte 0x01 shows as 0x263A.
    for (int byte = 0x00; byte < 0x80; ++byte) {
        SCOPED_TRACE(testing::Message() << "code point " << byte);
        EXPECT_EQ(cp437_code(static_cast<char32_t>(byte)), static_cast<unsigned char>(byte));
    }
    // 0xFF is left out because its glyph is the plain space, whose code is 0x20.
    for (int byte = 0x80; byte <= 0xFE; ++byte) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << byte);
        EXPECT_EQ(cp437_code(cp437_glyph(static_cast<unsigned char>(byte))),
                  static_cast<unsigned char>(byte));
    }
    // The no-break space is the character that gives 0xFF, even though that byte's glyph is the
    // plain space.
    EXPECT_EQ(cp437_code(0x00A0), 0xFF);
}

TEST(Cp437, CharactersOutsideTheCodePageHaveNoCode) {
    // 0x263A is the glyph of byte 0x01 and still has no code: typing a picture character must not
    // produce a control byte.
    for (const char32_t character : {char32_t{0x20AC}, char32_t{0x0085}, char32_t{0x00C0},
                                     char32_t{0x263A}, char32_t{0x1F600}}) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(character));
        EXPECT_EQ(cp437_code(character), std::nullopt);
    }
}

}  // namespace
