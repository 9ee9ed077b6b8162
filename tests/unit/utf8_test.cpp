// The one UTF-8 decoder: which bytes make a character, what it is and how many bytes it took,
// whole or a byte at a time, and that every character comes back from its encoding.
#include "core/utf8.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using core::decode_utf8;
using core::Utf8Decoder;

// Checks UTF-8 decoding against a table and against the encoder. Each row of decode_cases gives
// bytes, the expected character or nothing, and its length. One test hands a row to decode_utf8
// whole and the next feeds it to a Utf8Decoder byte by byte, so both ways must agree with the same
// table. The other tests go through all 256 byte values for the length a lead byte announces, and
// through every code point outside the surrogates for the round trip from append_utf8 to
// decode_utf8.
struct DecodeCase {
    const char* label;
    std::string bytes;
    std::optional<char32_t> character;  // nothing: no well-formed character starts the bytes
    // Bytes the character takes, which can be fewer than the row holds: C3 A9 'z' has three bytes
    // and length 2. Rows without a character carry 0, which neither test compares.
    std::size_t length;
};

// Many rows sit on the edges of a range. DF BF is 0x1F * 64 + 0x3F = U+07FF, the last value two
// bytes can hold; E0 9F BF spells the same U+07FF in three bytes and is refused as overlong.
const DecodeCase decode_cases[] = {
    {"ASCII", "A", U'A', 1},
    {"a zero byte", std::string(1, '\0'), U'\0', 1},
    {"DEL", "\x7f", U'\x7f', 1},
    {"the first two-byte character", "\xc2\x80", U'\u0080', 2},
    {"the last two-byte character", "\xdf\xbf", U'\u07ff', 2},
    {"the first three-byte character", "\xe0\xa0\x80", U'\u0800', 3},
    {"the last character before the surrogates", "\xed\x9f\xbf", U'\ud7ff', 3},
    {"the first character after the surrogates", "\xee\x80\x80", U'\ue000', 3},
    {"the last three-byte character", "\xef\xbf\xbf", U'\uffff', 3},
    {"the first four-byte character", "\xf0\x90\x80\x80", U'\U00010000', 4},
    {"the last character", "\xf4\x8f\xbf\xbf", U'\U0010ffff', 4},
    {"only the first character counts", "\xc3\xa9z", U'\u00e9', 2},
    {"no bytes", "", std::nullopt, 0},
    {"a stray continuation byte", "\x80z", std::nullopt, 0},
    {"an overlong two-byte form", "\xc0\x80", std::nullopt, 0},
    {"an overlong two-byte form of the last ASCII", "\xc1\xbf", std::nullopt, 0},
    {"an overlong three-byte form", "\xe0\x9f\xbf", std::nullopt, 0},
    {"an overlong four-byte form", "\xf0\x8f\xbf\xbf", std::nullopt, 0},
    {"the first surrogate", "\xed\xa0\x80", std::nullopt, 0},
    {"the last surrogate", "\xed\xbf\xbf", std::nullopt, 0},
    {"just above U+10FFFF", "\xf4\x90\x80\x80", std::nullopt, 0},
    {"a lead byte past F4", "\xf5\x80\x80\x80", std::nullopt, 0},
    {"the byte FF", "\xff", std::nullopt, 0},
    {"cut short", "\xe2\x82", std::nullopt, 0},
    {"ASCII where a continuation belongs", "\xe2\x82z", std::nullopt, 0},
    {"a lead byte where a continuation belongs", "\xc3\xc3\xa9", std::nullopt, 0},
};

TEST(Utf8, DecodesTheCharacterAtTheStartOfTheBytes) {
    for (const DecodeCase& c : decode_cases) {
        SCOPED_TRACE(c.label);
        const std::optional<core::Utf8Character> decoded = decode_utf8(c.bytes);
        // A mismatch ends the test here, so below this line both optionals hold a value or neither
        // does, and testing decoded alone guards *c.character too.
        ASSERT_EQ(decoded.has_value(), c.character.has_value());
        if (!decoded) continue;
        EXPECT_EQ(static_cast<std::uint32_t>(decoded->character),
                  static_cast<std::uint32_t>(*c.character));
        EXPECT_EQ(decoded->length, c.length);
    }
}

// Fed a byte at a time, the decoder says the same: inside a character until its last byte, or
// an error at the first byte that cannot belong; after that error it starts afresh.
TEST(Utf8, DecodesTheSameAByteAtATimeAndStartsAfreshAfterAnError) {
    for (const DecodeCase& c : decode_cases) {
        // A row without bytes gives no step to judge: neither character nor error would be set,
        // and it would fall through to the checks for a character cut short.
        if (c.bytes.empty()) continue;
        SCOPED_TRACE(c.label);
        Utf8Decoder decoder;
        std::optional<char32_t> character;
        std::size_t fed = 0;
        bool error = false;
        // Stops at the first step that is not inside, so fed counts the bytes up to and including
        // the deciding one. C3 A9 'z' stops at 2 and never feeds the 'z'; E2 82 runs out of bytes
        // with neither a character nor an error.
        for (const char byte : c.bytes) {
            ++fed;
            const Utf8Decoder::Step step = decoder.feed(static_cast<unsigned char>(byte));
            if (step == Utf8Decoder::Step::inside) continue;
            if (step == Utf8Decoder::Step::character) character = decoder.character();
            error = step == Utf8Decoder::Step::error;
            break;
        }
        ASSERT_EQ(character.has_value(), c.character.has_value());
        if (character) {
            EXPECT_EQ(static_cast<std::uint32_t>(*character),
                      static_cast<std::uint32_t>(*c.character));
            EXPECT_EQ(fed, c.length);
            EXPECT_FALSE(decoder.inside());
            continue;
        }
        if (error) {
            EXPECT_FALSE(decoder.inside());
            // The byte that caused the error is used up and opens no new character, even if it is
            // a lead byte: in C3 C3 A9 the second C3 is the error, and 'q' is then a character at
            // once.
            EXPECT_EQ(decoder.feed('q'), Utf8Decoder::Step::character) << "after the error";
            EXPECT_EQ(decoder.character(), U'q');
            continue;
        }
        // Cut off: the decoder waits inside the character until a byte that cannot end it,
        // which is the error, and the byte after that starts afresh.
        EXPECT_TRUE(decoder.inside());
        // Of the rows above only E2 82 gets here. The 'q' is spent on the error and not given back
        // as a character.
        EXPECT_EQ(decoder.feed('q'), Utf8Decoder::Step::error);
        EXPECT_EQ(decoder.feed('r'), Utf8Decoder::Step::character);
    }
}

TEST(Utf8, TellsTheLengthALeadByteAnnounces) {
    // The ranges cover 00 to FF without a gap. Length 0 marks a byte that cannot start a
    // character: continuations, C0 and C1, which could only begin overlong forms, and F5 and up,
    // which would pass U+10FFFF.
    const struct {
        unsigned char from;
        unsigned char to;
        std::size_t length;
    } ranges[] = {
        {0x00, 0x7F, 1}, {0x80, 0xBF, 0}, {0xC0, 0xC1, 0}, {0xC2, 0xDF, 2},
        {0xE0, 0xEF, 3}, {0xF0, 0xF4, 4}, {0xF5, 0xFF, 0},
    };
    for (const auto& range : ranges) {
        // The counter is an int because an unsigned char would wrap from 0xFF to 0 and the last
        // range would never end.
        for (int byte = range.from; byte <= range.to; ++byte) {
            const auto lead = static_cast<unsigned char>(byte);
            EXPECT_EQ(core::utf8_length(lead), range.length) << "byte " << byte;
            EXPECT_EQ(core::is_utf8_continuation(lead), byte >= 0x80 && byte <= 0xBF)
                << "byte " << byte;
        }
    }
}

TEST(Utf8, EveryCharacterComesBackFromItsEncoding) {
    std::string bytes;
    for (std::uint32_t code = 0; code < 0x110000; ++code) {
        // Surrogates have no well-formed encoding, so they cannot come back. That leaves 1,114,112
        // - 2,048 = 1,112,064 characters.
        if (code >= 0xD800 && code <= 0xDFFF) continue;
        // append_utf8 adds to the end, so without this decode_utf8 would see the first character
        // again on every round.
        bytes.clear();
        core::append_utf8(bytes, static_cast<char32_t>(code));
        const std::optional<core::Utf8Character> decoded = decode_utf8(bytes);
        // ASSERT stops at the first bad character instead of reporting up to a million of them.
        ASSERT_TRUE(decoded) << "U+" << std::hex << code;
        ASSERT_EQ(static_cast<std::uint32_t>(decoded->character), code) << "U+" << std::hex << code;
        ASSERT_EQ(decoded->length, bytes.size()) << "U+" << std::hex << code;
    }
}

}  // namespace
