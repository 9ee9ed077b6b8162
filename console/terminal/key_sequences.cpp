#include "console/terminal/key_sequences.hpp"

#include <array>
#include <cstddef>
#include <span>

namespace console::terminal {

namespace {

// Enough for every key sequence we know; longer lists belong to sequences we do not.
constexpr std::size_t max_parameters = 3;
constexpr int max_parameter_value = 999;

struct Parameters {
    std::array<int, max_parameters> values{};
    std::size_t count = 0;
};

// Numbers separated by ';', an empty one counting as 0. Private markers, sub-parameters and
// intermediate bytes are not part of any key sequence, so they make the sequence unknown.
std::optional<Parameters> parse_parameters(std::string_view text) {
    Parameters parameters;
    if (text.empty()) return parameters;
    parameters.count = 1;
    for (const char byte : text) {
        int& value = parameters.values[parameters.count - 1];
        if (byte == ';') {
            if (parameters.count == max_parameters) return std::nullopt;
            ++parameters.count;
        } else if (byte >= '0' && byte <= '9') {
            value = value * 10 + (byte - '0');
            if (value > max_parameter_value) return std::nullopt;
        } else {
            return std::nullopt;
        }
    }
    return parameters;
}

// The xterm modifier parameter: 1 plus a bit mask of Shift 1, Alt 2, Ctrl 4 and Meta 8;
// Meta is the PC's Alt.
Modifiers modifiers_of(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return {.shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 10) != 0};
}

// The modifier parameter of a key named by its final byte: CSI 1;5A, or the older SS3 5A.
Modifiers final_modifiers(const Parameters& parameters) {
    if (parameters.count >= 2) return modifiers_of(parameters.values[1]);
    if (parameters.count == 1) return modifiers_of(parameters.values[0]);
    return {};
}

KeyEvent with_modifiers(KeyEvent key, Modifiers modifiers) {
    key.modifiers = key.modifiers | modifiers;
    return key;
}

struct FinalKey {
    char final_byte;
    KeyEvent key;
};

constexpr auto cursor_and_function_finals = std::to_array<FinalKey>({
    {'A', named_key(Key::up)},
    {'B', named_key(Key::down)},
    {'C', named_key(Key::right)},
    {'D', named_key(Key::left)},
    {'H', named_key(Key::home)},
    {'F', named_key(Key::end)},
    {'P', named_key(Key::f1)},
    {'Q', named_key(Key::f2)},
    {'R', named_key(Key::f3)},
    {'S', named_key(Key::f4)},
});

constexpr auto csi_only_finals = std::to_array<FinalKey>({
    {'Z', character_key(9, modifier::shift)},
    // rxvt's shifted arrows.
    {'a', named_key(Key::up, modifier::shift)},
    {'b', named_key(Key::down, modifier::shift)},
    {'c', named_key(Key::right, modifier::shift)},
    {'d', named_key(Key::left, modifier::shift)},
});

constexpr auto ss3_only_finals = std::to_array<FinalKey>({
    // rxvt's arrows with Ctrl.
    {'a', named_key(Key::up, modifier::ctrl)},
    {'b', named_key(Key::down, modifier::ctrl)},
    {'c', named_key(Key::right, modifier::ctrl)},
    {'d', named_key(Key::left, modifier::ctrl)},
    // The keypad in application mode, which a terminal may have been left in.
    {'M', character_key(13)},
    {'X', character_key(U'=')},
    {'j', character_key(U'*')},
    {'k', character_key(U'+')},
    {'l', character_key(U',')},
    {'m', character_key(U'-')},
    {'n', character_key(U'.')},
    {'o', character_key(U'/')},
    {'p', character_key(U'0')},
    {'q', character_key(U'1')},
    {'r', character_key(U'2')},
    {'s', character_key(U'3')},
    {'t', character_key(U'4')},
    {'u', character_key(U'5')},
    {'v', character_key(U'6')},
    {'w', character_key(U'7')},
    {'x', character_key(U'8')},
    {'y', character_key(U'9')},
});

std::optional<KeyEvent> find_final(std::span<const FinalKey> table, char final_byte) {
    for (const FinalKey& entry : table) {
        if (entry.final_byte == final_byte) return entry.key;
    }
    return std::nullopt;
}

struct NumberedKey {
    int number;
    KeyEvent key;
};

// CSI number ~. 1/4 are Home/End of the Linux console and tmux, 7/8 those of rxvt; rxvt and
// the Linux console send Shift+F1/F2 as F11/F12 and Shift+F3 to Shift+F10 as 25 to 34.
constexpr auto numbered_keys = std::to_array<NumberedKey>({
    {1, named_key(Key::home)},
    {2, named_key(Key::insert)},
    {3, named_key(Key::del)},
    {4, named_key(Key::end)},
    {5, named_key(Key::page_up)},
    {6, named_key(Key::page_down)},
    {7, named_key(Key::home)},
    {8, named_key(Key::end)},
    {11, named_key(Key::f1)},
    {12, named_key(Key::f2)},
    {13, named_key(Key::f3)},
    {14, named_key(Key::f4)},
    {15, named_key(Key::f5)},
    {17, named_key(Key::f6)},
    {18, named_key(Key::f7)},
    {19, named_key(Key::f8)},
    {20, named_key(Key::f9)},
    {21, named_key(Key::f10)},
    {23, named_key(Key::f11)},
    {24, named_key(Key::f12)},
    {25, named_key(Key::f3, modifier::shift)},
    {26, named_key(Key::f4, modifier::shift)},
    {28, named_key(Key::f5, modifier::shift)},
    {29, named_key(Key::f6, modifier::shift)},
    {31, named_key(Key::f7, modifier::shift)},
    {32, named_key(Key::f8, modifier::shift)},
    {33, named_key(Key::f9, modifier::shift)},
    {34, named_key(Key::f10, modifier::shift)},
});

std::optional<KeyEvent> find_numbered(int number) {
    for (const NumberedKey& entry : numbered_keys) {
        if (entry.number == number) return entry.key;
    }
    return std::nullopt;
}

// The final byte of a numbered key: '~' in xterm style, where a second parameter gives the
// modifiers; rxvt ends it in '$' for Shift, '^' for Ctrl and '@' for both.
std::optional<Modifiers> numbered_final_modifiers(char final_byte) {
    switch (final_byte) {
        case '~':
            return Modifiers{};
        case '$':
            return modifier::shift;
        case '^':
            return modifier::ctrl;
        case '@':
            return modifier::ctrl | modifier::shift;
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<KeyEvent> csi_key(std::string_view parameters, char final_byte) {
    const auto parsed = parse_parameters(parameters);
    if (!parsed) return std::nullopt;
    if (const auto suffix = numbered_final_modifiers(final_byte)) {
        if (parsed->count == 0) return std::nullopt;
        const auto key = find_numbered(parsed->values[0]);
        if (!key) return std::nullopt;
        const Modifiers extra = parsed->count >= 2 ? modifiers_of(parsed->values[1]) : Modifiers{};
        return with_modifiers(*key, *suffix | extra);
    }
    auto key = find_final(cursor_and_function_finals, final_byte);
    if (!key) key = find_final(csi_only_finals, final_byte);
    if (!key) return std::nullopt;
    return with_modifiers(*key, final_modifiers(*parsed));
}

std::optional<KeyEvent> ss3_key(std::string_view parameters, char final_byte) {
    const auto parsed = parse_parameters(parameters);
    if (!parsed) return std::nullopt;
    if (const auto key = find_final(cursor_and_function_finals, final_byte)) {
        return with_modifiers(*key, final_modifiers(*parsed));
    }
    if (parsed->count != 0) return std::nullopt;
    return find_final(ss3_only_finals, final_byte);
}

std::optional<KeyEvent> linux_console_key(char final_byte) {
    if (final_byte < 'A' || final_byte > 'E') return std::nullopt;
    return named_key(function_key(final_byte - 'A' + 1));
}

}  // namespace console::terminal
