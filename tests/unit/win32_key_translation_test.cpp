// Windows console key events turned into the codes a PC program reads.
#include <gtest/gtest.h>

#include <vector>

#include "console/pc/key_codes.hpp"
#include "console/win32/key_translation.hpp"

namespace {

// Builds Windows key records from tables and checks the codes that come out, along two paths.
// codes_of translates one record with key_event_of and pc_key_codes, while the KeyEventCodes tests
// feed records to take and draw the codes with next, which adds repeat counts and state between
// events. Each row starts as an EventCase, which key_down turns into a press.
struct EventCase {
    const char* label;
    WORD virtual_key;
    WORD scan_code;
    wchar_t character;
    DWORD state;
    std::vector<int> codes;  // empty: no key at all
};

// The press has a repeat count of one, which callers may overwrite on the returned record. The
// label and the expected codes are not read here, so rows used just for their record leave them
// empty.
KEY_EVENT_RECORD key_down(const EventCase& c) {
    KEY_EVENT_RECORD record{};
    record.bKeyDown = TRUE;
    record.wRepeatCount = 1;
    record.wVirtualKeyCode = c.virtual_key;
    record.wVirtualScanCode = c.scan_code;
    record.uChar.UnicodeChar = c.character;
    record.dwControlKeyState = c.state;
    return record;
}

// A record that is no key and a key that has no codes both come back as an empty vector, so a test
// that must tell them apart asks key_event_of itself.
std::vector<int> codes_of(const KEY_EVENT_RECORD& record) {
    const auto event = console::win32::key_event_of(record);
    if (!event) return {};
    const console::pc::PcKeyCodes result = console::pc::pc_key_codes(*event);
    // Just the first count entries of the fixed storage belong to this key.
    return {result.codes.begin(), result.codes.begin() + static_cast<long>(result.count)};
}

void expect_codes(const std::vector<EventCase>& cases) {
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(codes_of(key_down(c)), c.codes);
    }
}

TEST(Win32KeyTranslation, CharactersGiveTheirCodePage437Code) {
    // Expected values are code page 437 numbers rather than Unicode: e acute is U+00E9 (233) but
    // gives 130. Shift+Tab has the same character as Tab, so the Shift state alone must turn 9
    // into the pair 0, 15.
    expect_codes({
        {"letter", 'A', 30, L'a', 0, {97}},
        {"capital", 'A', 30, L'A', SHIFT_PRESSED, {65}},
        {"Enter", VK_RETURN, 28, L'\r', 0, {13}},
        {"Backspace", VK_BACK, 14, L'\b', 0, {8}},
        {"Tab", VK_TAB, 15, L'\t', 0, {9}},
        {"Shift+Tab", VK_TAB, 15, L'\t', SHIFT_PRESSED, {0, 15}},
        {"Ctrl+A", 'A', 30, 1, LEFT_CTRL_PRESSED, {1}},
        {"Ctrl+C", 'C', 46, 3, RIGHT_CTRL_PRESSED, {3}},
        {"e acute", 0, 0, L'\u00e9', 0, {130}},
        {"pound sign", 0, 0, L'\u00a3', 0, {156}},
        {"euro sign, not in the code page", 0, 0, L'\u20ac', 0, {}},
    });
}

TEST(Win32KeyTranslation, EscapeIsKnownByItsVirtualKey) {
    // The second row has a zero character, so 27 has to come from the virtual key; going by the
    // character alone would make it a key with a scan code.
    expect_codes({
        {"with its character", VK_ESCAPE, 1, 27, 0, {27}},
        {"without a character", VK_ESCAPE, 1, 0, 0, {27}},
    });
}

TEST(Win32KeyTranslation, KeysWithoutACharacterGiveZeroAndTheirScanCode) {
    // The second code is the scan code for plain keys, but not throughout: F11 arrives with 87 and
    // gives 133, and a modifier picks another code, as Shift+F1 turns 59 into 84 and Ctrl+Left
    // turns 75 into 115.
    expect_codes({
        {"up", VK_UP, 72, 0, ENHANCED_KEY, {0, 72}},
        {"down", VK_DOWN, 80, 0, ENHANCED_KEY, {0, 80}},
        {"left", VK_LEFT, 75, 0, ENHANCED_KEY, {0, 75}},
        {"right", VK_RIGHT, 77, 0, ENHANCED_KEY, {0, 77}},
        {"Home", VK_HOME, 71, 0, ENHANCED_KEY, {0, 71}},
        {"End", VK_END, 79, 0, ENHANCED_KEY, {0, 79}},
        {"PgUp", VK_PRIOR, 73, 0, ENHANCED_KEY, {0, 73}},
        {"PgDn", VK_NEXT, 81, 0, ENHANCED_KEY, {0, 81}},
        {"Insert", VK_INSERT, 82, 0, ENHANCED_KEY, {0, 82}},
        {"Delete, whose character some consoles give", VK_DELETE, 83, 127, ENHANCED_KEY, {0, 83}},
        {"F1", VK_F1, 59, 0, 0, {0, 59}},
        {"F10", VK_F10, 68, 0, 0, {0, 68}},
        {"F11, reported with scan code 87", VK_F11, 87, 0, 0, {0, 133}},
        {"F12, reported with scan code 88", VK_F12, 88, 0, 0, {0, 134}},
        {"Shift+F1", VK_F1, 59, 0, SHIFT_PRESSED, {0, 84}},
        {"Ctrl+Left", VK_LEFT, 75, 0, LEFT_CTRL_PRESSED | ENHANCED_KEY, {0, 115}},
        {"Alt+F12", VK_F12, 88, 0, LEFT_ALT_PRESSED, {0, 140}},
    });
}

TEST(Win32KeyTranslation, AltWithALetterGivesItsAltCodeAndAltGrTypesACharacter) {
    // Windows reports AltGr as right Alt together with left Ctrl, so that pair must yield the
    // typed character. Right Alt without Ctrl counts as Alt, and the character '1' in the record
    // is then ignored in favour of 0, 120.
    expect_codes({
        {"Alt+x", 'X', 45, L'x', LEFT_ALT_PRESSED, {0, 45}},
        {"right Alt+1", '1', 2, L'1', RIGHT_ALT_PRESSED, {0, 120}},
        {"AltGr+Q typing @", 'Q', 16, L'@', RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED, {64}},
        {"AltGr+e typing e acute",
         'E',
         18,
         L'\u00e9',
         RIGHT_ALT_PRESSED | LEFT_CTRL_PRESSED,
         {130}},
    });
}

TEST(Win32KeyTranslation, ReleasesAndModifiersAloneAreNoKey) {
    expect_codes({
        {"Shift alone", VK_SHIFT, 42, 0, SHIFT_PRESSED, {}},
        {"Ctrl alone", VK_CONTROL, 29, 0, LEFT_CTRL_PRESSED, {}},
        {"Caps Lock", VK_CAPITAL, 58, 0, CAPSLOCK_ON, {}},
        {"an unknown key", 0, 0, 0, 0, {}},
    });
    // The same record as a press gives 97 in the letter row above, so the missing event can come
    // from nothing but the cleared key-down flag.
    KEY_EVENT_RECORD release = key_down({"", 'A', 30, L'a', 0, {}});
    release.bKeyDown = FALSE;
    EXPECT_FALSE(console::win32::key_event_of(release).has_value());
}

// Draws codes until next has none left, so the caller's object is empty afterwards.
std::vector<int> all_codes(console::win32::KeyEventCodes& codes) {
    std::vector<int> taken;
    while (const auto code = codes.next()) taken.push_back(*code);
    return taken;
}

TEST(Win32KeyEventCodes, EventsGiveTheirCodesOneAtATimeAndRepeatsArePresses) {
    struct Case {
        const char* label;
        EventCase event;
        WORD repeat_count;
        std::vector<int> codes;
    };
    // A repeated two-code key must give whole pairs, 0, 80, 0, 80 for two presses, because a
    // program reads the zero as the announcement of the code after it.
    const std::vector<Case> cases = {
        {"a letter", {"", 'A', 30, L'a', 0, {}}, 1, {97}},
        {"a letter held for three", {"", 'A', 30, L'a', 0, {}}, 3, {97, 97, 97}},
        {"a repeat count of 0 is one press", {"", 'A', 30, L'a', 0, {}}, 0, {97}},
        {"an arrow held for two", {"", VK_DOWN, 80, 0, ENHANCED_KEY, {}}, 2, {0, 80, 0, 80}},
        {"a modifier held", {"", VK_SHIFT, 42, 0, SHIFT_PRESSED, {}}, 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        console::win32::KeyEventCodes codes;
        KEY_EVENT_RECORD record = key_down(c.event);
        record.wRepeatCount = c.repeat_count;
        codes.take(record);
        EXPECT_EQ(all_codes(codes), c.codes);
        EXPECT_FALSE(codes.next().has_value()) << "used up";
    }
}

TEST(Win32KeyEventCodes, AReleaseBetweenKeysChangesNothing) {
    console::win32::KeyEventCodes codes;
    // F11 gives two codes, and both are drawn before the release arrives; the release must then
    // neither repeat them nor block the Escape that follows.
    codes.take(key_down({"", VK_F11, 87, 0, 0, {}}));
    EXPECT_EQ(codes.next(), 0);
    EXPECT_EQ(codes.next(), 133);
    KEY_EVENT_RECORD release = key_down({"", VK_F11, 87, 0, 0, {}});
    release.bKeyDown = FALSE;
    codes.take(release);
    EXPECT_FALSE(codes.next().has_value());
    codes.take(key_down({"", VK_ESCAPE, 1, 0, 0, {}}));
    EXPECT_EQ(all_codes(codes), std::vector<int>{27});
}

}  // namespace
