/*
 * Turns SDL key-down and text input events into the console's key events. key_down_event() tries
 * the keys that type a control character first, then the named keys, and returns nothing for the
 * rest, which leaves printable characters to text_input_events(). The functions keep no state
 * between calls, so the caller passes the modifiers with each one.
 */
#include "console/desktop/keys.hpp"

#include <array>
#include <cstddef>
#include <utility>

#include "core/control_bytes.hpp"
#include "core/utf8.hpp"

namespace console::desktop {

namespace {

constexpr char32_t enter = core::control::carriage_return;
constexpr char32_t backspace = core::control::back_space;
constexpr char32_t tab = core::control::tab;
constexpr char32_t escape = core::control::escape;

// Right Alt is dropped for Enter, Tab and Ctrl+letter as well, since key_down_event() uses this
// for each control character.
Modifiers character_modifiers(Uint16 held) {
    return {.shift = (held & KMOD_SHIFT) != 0,
            .ctrl = (held & KMOD_CTRL) != 0,
            .alt = (held & KMOD_LALT) != 0};
}

Modifiers named_key_modifiers(Uint16 held) {
    return {.shift = (held & KMOD_SHIFT) != 0,
            .ctrl = (held & KMOD_CTRL) != 0,
            .alt = (held & KMOD_ALT) != 0};
}

// The keys that SDL never reports as text but that type a character.
std::optional<char32_t> control_character(SDL_Keycode key, Uint16 held) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return enter;
        case SDLK_BACKSPACE:
            return backspace;
        case SDLK_TAB:
            return tab;
        case SDLK_ESCAPE:
            return escape;
        default:
            break;
    }
    if ((held & KMOD_CTRL) != 0 && key >= SDLK_a && key <= SDLK_z) {
        return static_cast<char32_t>(key - SDLK_a + 1);
    }
    return std::nullopt;
}

// F1 to F12 are found by their number.
constexpr std::array<std::pair<SDL_Keycode, Key>, 10> named_keys = {{
    {SDLK_UP, Key::up},
    {SDLK_DOWN, Key::down},
    {SDLK_LEFT, Key::left},
    {SDLK_RIGHT, Key::right},
    {SDLK_HOME, Key::home},
    {SDLK_END, Key::end},
    {SDLK_PAGEUP, Key::page_up},
    {SDLK_PAGEDOWN, Key::page_down},
    {SDLK_INSERT, Key::insert},
    {SDLK_DELETE, Key::del},
}};

// The keypad's second meaning, which it has while Num Lock is off; with Num Lock on its digits
// arrive as text.
constexpr std::array<std::pair<SDL_Keycode, Key>, 10> keypad_keys = {{
    {SDLK_KP_8, Key::up},
    {SDLK_KP_2, Key::down},
    {SDLK_KP_4, Key::left},
    {SDLK_KP_6, Key::right},
    {SDLK_KP_7, Key::home},
    {SDLK_KP_1, Key::end},
    {SDLK_KP_9, Key::page_up},
    {SDLK_KP_3, Key::page_down},
    {SDLK_KP_0, Key::insert},
    {SDLK_KP_PERIOD, Key::del},
}};

// The size is a template parameter so that tables of different lengths can share the search. A key
// that is not in the table gives nothing.
template <std::size_t size>
std::optional<Key> find_key(const std::array<std::pair<SDL_Keycode, Key>, size>& table,
                            SDL_Keycode key) {
    for (const auto& [code, named] : table) {
        if (code == key) return named;
    }
    return std::nullopt;
}

std::optional<Key> named_key_of(SDL_Keycode key, Uint16 held) {
    // SDL numbers F1 to F12 consecutively, so F5 gives 4 + 1 = 5. The keys from F13 on lie in a
    // separate range and find no match here.
    if (key >= SDLK_F1 && key <= SDLK_F12) return function_key(key - SDLK_F1 + 1);
    if (const std::optional<Key> named = find_key(named_keys, key)) return named;
    if ((held & KMOD_NUM) == 0) return find_key(keypad_keys, key);
    return std::nullopt;
}

}  // namespace

std::optional<KeyEvent> key_down_event(SDL_Keycode key, Uint16 modifiers) {
    if (const std::optional<char32_t> character = control_character(key, modifiers)) {
        return character_key(*character, character_modifiers(modifiers));
    }
    if (const std::optional<Key> named = named_key_of(key, modifiers)) {
        return named_key(*named, named_key_modifiers(modifiers));
    }
    return std::nullopt;
}

bool is_break_key(SDL_Keycode key, Uint16 modifiers) {
    // key_down_event() returns nothing for Pause, so the caller learns of the break only by asking
    // here. Either Ctrl key counts.
    return key == SDLK_PAUSE && (modifiers & KMOD_CTRL) != 0;
}

std::vector<KeyEvent> text_input_events(std::string_view utf8, Uint16 modifiers) {
    std::vector<KeyEvent> events;
    // A malformed sequence is passed over a byte at a time.
    for (std::size_t at = 0; at < utf8.size();) {
        // Decoding starts afresh at each position, so one bad byte does not cost the characters
        // after it: 'A', 0xFF, 'B' gives two events, A and B.
        const std::optional<core::Utf8Character> decoded = core::decode_utf8(utf8.substr(at));
        if (!decoded) {
            ++at;
            continue;
        }
        events.push_back(character_key(decoded->character, character_modifiers(modifiers)));
        at += decoded->length;
    }
    return events;
}

}  // namespace console::desktop
