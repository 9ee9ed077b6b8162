/*
 * Checks the two directions of the Windows-1252 conversion, first each against a table of boundary
 * cases, then one against the other over all 256 bytes. The directions are not mirror images:
 * control bytes have no character, while control characters below 0x80 do have a code.
 */
#include "console/charset/windows_1252.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace {

using console::charset::windows_1252_character;
using console::charset::windows_1252_code;

// Besides controls, the unassigned bytes 81, 8D, 8F, 90 and 9D give nothing.
TEST(Windows1252, CharactersOfBytes) {
    const struct {
        unsigned char byte;
        std::optional<char32_t> character;
    } cases[] = {
        {0x00, std::nullopt}, {0x1F, std::nullopt}, {0x7F, std::nullopt}, {0x20, U' '},
        {0x41, U'A'},         {0x7E, U'~'},         {0x80, U'\u20AC'},    {0x81, std::nullopt},
        {0x8A, U'\u0160'},    {0x8D, std::nullopt}, {0x8F, std::nullopt}, {0x90, std::nullopt},
        {0x91, U'\u2018'},    {0x9D, std::nullopt}, {0x9F, U'\u0178'},    {0xA0, U'\u00A0'},
        {0xE9, U'\u00E9'},    {0xFF, U'\u00FF'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "byte " << int{c.byte});
        EXPECT_EQ(windows_1252_character(c.byte), c.character);
    }
}

// U+0080 has no code although byte 0x80 is assigned: that byte belongs to U+20AC.
TEST(Windows1252, CodesOfCharacters) {
    const struct {
        char32_t character;
        std::optional<unsigned char> code;
    } cases[] = {
        {U'\0', 0x00},
        {U'\x1B', 0x1B},
        {U'a', 0x61},
        {U'\x7F', 0x7F},
        {U'\u0080', std::nullopt},
        {U'\u0081', std::nullopt},
        {U'\u009F', std::nullopt},
        {U'\u00A0', 0xA0},
        {U'\u00FC', 0xFC},
        {U'\u00FF', 0xFF},
        {U'\u0100', std::nullopt},
        {U'\u20AC', 0x80},
        {U'\u2122', 0x99},
        {U'\u0178', 0x9F},
        {U'\u4E00', std::nullopt},
        {U'\U0001F600', std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c.character));
        EXPECT_EQ(windows_1252_code(c.character), c.code);
    }
}

TEST(Windows1252, EveryCharacterComesBackAsItsByte) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte) {
        const auto character = windows_1252_character(static_cast<unsigned char>(byte));
        if (!character) continue;
        // An empty result equals no byte, so a lost character fails here too.
        EXPECT_EQ(windows_1252_code(*character), byte) << byte;
    }
}

}  // namespace
