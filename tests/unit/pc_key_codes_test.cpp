// The PC key codes of key presses: a character's code, or 0 and a scan code.
#include <gtest/gtest.h>

#include <vector>

#include "console/key_event.hpp"
#include "console/pc/key_codes.hpp"

namespace {

using console::character_key;
using console::Key;
using console::KeyEvent;
using console::named_key;
namespace modifier = console::modifier;

// One key press and the codes it must give, in reading order: one code for a character, 0 and a
// scan code for other keys, or an empty list for a press that gives nothing.
struct CodeCase {
    const char* label;
    KeyEvent key;
    std::vector<int> codes;
};

// Turns the result into a vector that can be compared and printed. Only the first count entries
// are codes, so the copy stops there, and a count of 0 gives an empty vector. The cast makes the
// offset signed, as iterator arithmetic expects.
std::vector<int> codes_of(const KeyEvent& key) {
    const console::pc::PcKeyCodes result = console::pc::pc_key_codes(key);
    return {result.codes.begin(), result.codes.begin() + static_cast<long>(result.count)};
}

// Shared by all the tests here. A mismatch does not stop the loop, so one run reports every wrong
// row, each under its label.
void expect_codes(const std::vector<CodeCase>& cases) {
    for (const CodeCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(codes_of(c.key), c.codes);
    }
}

// Ctrl maps a letter to its place in the alphabet whatever its case: z gives 26, and both A and
// the ready-made character 1 give 1. Other characters are looked up by Unicode value in code page
// 437, so U+00E9 gives 0x82. U+263A gives nothing, although the code page draws byte 1 with that
// glyph, because a 1 would read as Ctrl+A. Character 0 becomes 0 and 3, since a lone 0 announces a
// scan code.
TEST(PcKeyCodes, CharactersGiveTheirCode) {
    expect_codes({
        {"letter", character_key('a'), {97}},
        {"Enter", character_key(13), {13}},
        {"Escape", character_key(27), {27}},
        {"Backspace", character_key(8), {8}},
        {"Ctrl+A", character_key(1), {1}},
        {"Ctrl with a letter", character_key('z', modifier::ctrl), {26}},
        {"Ctrl with a capital", character_key('A', modifier::ctrl), {1}},
        {"Shift+Tab", character_key(9, modifier::shift), {0, 15}},
        {"Ctrl+@", character_key(0), {0, 3}},
        {"e acute", character_key(0xE9), {0x82}},
        {"pound sign", character_key(0xA3), {0x9C}},
        {"shade block", character_key(0x2591), {0xB0}},
        {"no-break space", character_key(0xA0), {0xFF}},
        {"euro sign is not in the code page", character_key(0x20AC), {}},
        {"a C1 control is not in the code page", character_key(0x85), {}},
        {"a glyph of a control byte is not typed as one", character_key(0x263A), {}},
    });
}

// The scan codes follow the rows of the keyboard, not the alphabet: Q to P run from 16 to 25, A to
// L from 30 to 38 and Z to M from 44 to 50. The digits run from 120 for 1 to 129 for 0, which
// comes last as it does on the keyboard. A capital gives the code of its key, as F does with 33. A
// character without an Alt code, such as the comma, falls back to its plain code, so the press is
// not lost.
TEST(PcKeyCodes, AltWithCharacters) {
    expect_codes({
        {"Alt+Q", character_key('q', modifier::alt), {0, 16}},
        {"Alt+P", character_key('p', modifier::alt), {0, 25}},
        {"Alt+A", character_key('a', modifier::alt), {0, 30}},
        {"Alt+L", character_key('l', modifier::alt), {0, 38}},
        {"Alt+Z", character_key('z', modifier::alt), {0, 44}},
        {"Alt+M", character_key('m', modifier::alt), {0, 50}},
        {"Alt+Shift+F", character_key('F', modifier::alt), {0, 33}},
        {"Alt+1", character_key('1', modifier::alt), {0, 120}},
        {"Alt+9", character_key('9', modifier::alt), {0, 128}},
        {"Alt+0", character_key('0', modifier::alt), {0, 129}},
        {"Alt+-", character_key('-', modifier::alt), {0, 130}},
        {"Alt+=", character_key('=', modifier::alt), {0, 131}},
        {"Alt+Escape", character_key(27, modifier::alt), {0, 1}},
        {"Alt+Backspace", character_key(8, modifier::alt), {0, 14}},
        {"Alt+Enter", character_key(13, modifier::alt), {0, 28}},
        {"Alt+Tab", character_key(9, modifier::alt), {0, 165}},
        {"Alt with other characters keeps the character", character_key(',', modifier::alt), {','}},
        {"Alt with a code page character", character_key(0xE9, modifier::alt), {0x82}},
    });
}

// F1 to F10 are consecutive, 59 to 68, but F11 and F12 are 133 and 134, so a single offset from F1
// would go wrong after F10. Shift has no codes of its own for the cursor keys, and Shift+Up must
// equal Up.
TEST(PcKeyCodes, KeysWithoutCharacterGiveZeroAndScanCode) {
    expect_codes({
        {"Up", named_key(Key::up), {0, 72}},
        {"Down", named_key(Key::down), {0, 80}},
        {"Left", named_key(Key::left), {0, 75}},
        {"Right", named_key(Key::right), {0, 77}},
        {"Home", named_key(Key::home), {0, 71}},
        {"End", named_key(Key::end), {0, 79}},
        {"PgUp", named_key(Key::page_up), {0, 73}},
        {"PgDn", named_key(Key::page_down), {0, 81}},
        {"Insert", named_key(Key::insert), {0, 82}},
        {"Delete", named_key(Key::del), {0, 83}},
        {"F1", named_key(Key::f1), {0, 59}},
        {"F5", named_key(Key::f5), {0, 63}},
        {"F10", named_key(Key::f10), {0, 68}},
        {"F11", named_key(Key::f11), {0, 133}},
        {"F12", named_key(Key::f12), {0, 134}},
        {"Shift keeps cursor keys as they are", named_key(Key::up, modifier::shift), {0, 72}},
    });
}

// For F1 to F10 each modifier shifts the plain code by a fixed amount: 25 for Shift, 35 for Ctrl
// and 45 for Alt, so Alt+F4 is 62 + 45 = 107. F11 and F12 go up in steps of 2 instead: F11 is 133
// plain, then 135, 137 and 139. Only one modifier can count, and the last two rows fix the order:
// Alt before Ctrl before Shift.
TEST(PcKeyCodes, FunctionKeysWithModifiers) {
    expect_codes({
        {"Shift+F1", named_key(Key::f1, modifier::shift), {0, 84}},
        {"Shift+F10", named_key(Key::f10, modifier::shift), {0, 93}},
        {"Ctrl+F1", named_key(Key::f1, modifier::ctrl), {0, 94}},
        {"Ctrl+F10", named_key(Key::f10, modifier::ctrl), {0, 103}},
        {"Alt+F1", named_key(Key::f1, modifier::alt), {0, 104}},
        {"Alt+F4", named_key(Key::f4, modifier::alt), {0, 107}},
        {"Alt+F10", named_key(Key::f10, modifier::alt), {0, 113}},
        {"Shift+F11", named_key(Key::f11, modifier::shift), {0, 135}},
        {"Shift+F12", named_key(Key::f12, modifier::shift), {0, 136}},
        {"Ctrl+F11", named_key(Key::f11, modifier::ctrl), {0, 137}},
        {"Ctrl+F12", named_key(Key::f12, modifier::ctrl), {0, 138}},
        {"Alt+F11", named_key(Key::f11, modifier::alt), {0, 139}},
        {"Alt+F12", named_key(Key::f12, modifier::alt), {0, 140}},
        {"Alt wins over Ctrl", named_key(Key::f4, modifier::ctrl | modifier::alt), {0, 107}},
        {"Ctrl wins over Shift", named_key(Key::f1, modifier::ctrl | modifier::shift), {0, 94}},
    });
}

// With Alt, each code listed is the plain one plus 80: Home goes from 71 to 151 and Delete from 83
// to 163. With Ctrl no single offset fits, as Left goes from 75 to 115 but Right from 77 to 116,
// so those codes have to be checked one by one.
TEST(PcKeyCodes, CursorKeysWithCtrlAndAlt) {
    expect_codes({
        {"Ctrl+Left", named_key(Key::left, modifier::ctrl), {0, 115}},
        {"Ctrl+Right", named_key(Key::right, modifier::ctrl), {0, 116}},
        {"Ctrl+End", named_key(Key::end, modifier::ctrl), {0, 117}},
        {"Ctrl+PgDn", named_key(Key::page_down, modifier::ctrl), {0, 118}},
        {"Ctrl+Home", named_key(Key::home, modifier::ctrl), {0, 119}},
        {"Ctrl+PgUp", named_key(Key::page_up, modifier::ctrl), {0, 132}},
        {"Ctrl+Up", named_key(Key::up, modifier::ctrl), {0, 141}},
        {"Ctrl+Down", named_key(Key::down, modifier::ctrl), {0, 145}},
        {"Ctrl+Insert", named_key(Key::insert, modifier::ctrl), {0, 146}},
        {"Ctrl+Delete", named_key(Key::del, modifier::ctrl), {0, 147}},
        {"Alt+Home", named_key(Key::home, modifier::alt), {0, 151}},
        {"Alt+Up", named_key(Key::up, modifier::alt), {0, 152}},
        {"Alt+PgUp", named_key(Key::page_up, modifier::alt), {0, 153}},
        {"Alt+Left", named_key(Key::left, modifier::alt), {0, 155}},
        {"Alt+Right", named_key(Key::right, modifier::alt), {0, 157}},
        {"Alt+End", named_key(Key::end, modifier::alt), {0, 159}},
        {"Alt+Down", named_key(Key::down, modifier::alt), {0, 160}},
        {"Alt+PgDn", named_key(Key::page_down, modifier::alt), {0, 161}},
        {"Alt+Insert", named_key(Key::insert, modifier::alt), {0, 162}},
        {"Alt+Delete", named_key(Key::del, modifier::alt), {0, 163}},
    });
}

}  // namespace
