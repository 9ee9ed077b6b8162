#include "console/pc/key_codes.hpp"

#include <optional>
#include <string_view>

#include "console/charset/cp437.hpp"
#include "core/control_bytes.hpp"

namespace console::pc {

namespace {

PcKeyCodes character_code(std::uint8_t code) {
    return {{code, 0}, 1};
}

PcKeyCodes extended_code(std::uint8_t scan_code) {
    return {{0, scan_code}, 2};
}

// Scan codes of a key without a character: alone, with Shift, with Ctrl, with Alt.
struct ScanCodes {
    std::uint8_t plain, shifted, with_ctrl, with_alt;
};

// Indexed by Key, from Key::up on.
constexpr auto named_scan_codes = std::to_array<ScanCodes>({
    {72, 72, 141, 152},    // up
    {80, 80, 145, 160},    // down
    {75, 75, 115, 155},    // left
    {77, 77, 116, 157},    // right
    {71, 71, 119, 151},    // home
    {79, 79, 117, 159},    // end
    {73, 73, 132, 153},    // page up
    {81, 81, 118, 161},    // page down
    {82, 82, 146, 162},    // insert
    {83, 83, 147, 163},    // delete
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
});
static_assert(named_scan_codes.size() == static_cast<std::size_t>(Key::f12));

std::uint8_t named_scan_code(Key key, Modifiers modifiers) {
    const ScanCodes& codes = named_scan_codes[static_cast<std::size_t>(key) - 1];
    if (modifiers.alt) return codes.with_alt;
    if (modifiers.ctrl) return codes.with_ctrl;
    if (modifiers.shift) return codes.shifted;
    return codes.plain;
}

// The rows of letter keys, each with the scan code of its first key.
struct LetterRow {
    std::string_view letters;
    std::uint8_t first_scan_code;
};

constexpr std::array<LetterRow, 3> letter_rows = {{
    {"qwertyuiop", 16},
    {"asdfghjkl", 30},
    {"zxcvbnm", 44},
}};

char32_t lower_case(char32_t character) {
    return character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
}

std::optional<std::uint8_t> alt_scan_code(char32_t character) {
    const char32_t lower = lower_case(character);
    for (const LetterRow& row : letter_rows) {
        for (std::size_t index = 0; index < row.letters.size(); ++index) {
            if (static_cast<char32_t>(row.letters[index]) == lower) {
                return static_cast<std::uint8_t>(row.first_scan_code + index);
            }
        }
    }
    if (character >= U'1' && character <= U'9') {
        return static_cast<std::uint8_t>(120 + (character - U'1'));
    }
    if (character == U'0') return 129;
    if (character == U'-') return 130;
    if (character == U'=') return 131;
    // The keys that type a control character: Alt makes them a scan code too, so Alt+Escape
    // is no Escape.
    if (character == core::control::escape) return 1;
    if (character == core::control::back_space) return 14;
    if (character == core::control::carriage_return) return 28;
    if (character == core::control::tab) return 165;
    return std::nullopt;
}

bool is_letter(char32_t character) {
    const char32_t lower = lower_case(character);
    return lower >= U'a' && lower <= U'z';
}

constexpr char32_t tab = core::control::tab;
constexpr std::uint8_t shift_tab_scan_code = 15;
// Ctrl+@ types the character 0, which a PC program would take for the start of a scan code.
constexpr std::uint8_t nul_scan_code = 3;

PcKeyCodes character_codes(char32_t character, Modifiers modifiers) {
    if (modifiers.alt) {
        if (const auto scan_code = alt_scan_code(character)) return extended_code(*scan_code);
    }
    if (character == 0) return extended_code(nul_scan_code);
    if (character == tab && modifiers.shift) return extended_code(shift_tab_scan_code);
    if (modifiers.ctrl && is_letter(character)) {
        return character_code(static_cast<std::uint8_t>(lower_case(character) - U'a' + 1));
    }
    if (const auto code = charset::cp437_code(character)) return character_code(*code);
    return {};
}

}  // namespace

PcKeyCodes pc_key_codes(const KeyEvent& event) {
    if (event.key == Key::character) return character_codes(event.character, event.modifiers);
    return extended_code(named_scan_code(event.key, event.modifiers));
}

}  // namespace console::pc
