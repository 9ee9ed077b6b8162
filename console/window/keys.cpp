/*
 * Sorts key presses by key, character and modifiers, keeping nothing between calls. The tests
 * overlap: Escape is both a plain close key and character 27. The order of the tests in
 * WindowConsole::typed therefore decides: close keys, view keys, interrupt, then characters.
 */
#include "console/window/keys.hpp"

#include "console/charset/windows_1252.hpp"
#include "core/control_bytes.hpp"

namespace console::window {

namespace {

constexpr unsigned char ctrl_c = 3;

}  // namespace

std::optional<unsigned char> window_character(const KeyEvent& key) {
    if (key.key != Key::character || key.modifiers.alt) return std::nullopt;
    const std::optional<unsigned char> code = charset::windows_1252_code(key.character);
    // A character Windows-1252 lacks gives an empty code, which does not equal 0 and leaves by the
    // last return, still empty.
    if (code == 0) return std::nullopt;
    return code;
}

bool is_interrupt(const KeyEvent& key) {
    // With Alt held there is no character, and an empty result does not equal 3, so Ctrl+Alt+C is
    // no interrupt.
    return window_character(key) == ctrl_c;
}

bool is_close_shortcut(const KeyEvent& key) {
    return key.key == Key::f4 && key.modifiers.alt;
}

bool is_plain_close_key(const KeyEvent& key) {
    if (key.key != Key::character || key.modifiers.alt || key.modifiers.ctrl) return false;
    return key.character == core::control::escape ||
           key.character == core::control::carriage_return || key.character == U'q' ||
           key.character == U'Q';
}

bool move_view_by_key(model::TextWindow& window, const KeyEvent& key) {
    const int page = window.visible_rows();
    switch (key.key) {
        case Key::up:
            window.move_view(0, -1);
            return true;
        case Key::down:
            window.move_view(0, 1);
            return true;
        case Key::left:
            window.move_view(-1, 0);
            return true;
        case Key::right:
            window.move_view(1, 0);
            return true;
        case Key::page_up:
            window.move_view(0, -page);
            return true;
        case Key::page_down:
            window.move_view(0, page);
            return true;
        case Key::home:
            window.set_view_origin({0, 0});
            return true;
        case Key::end:
            // With 25 rows visible the view starts at height - 25, which puts row height - 1 at
            // the bottom.
            window.set_view_origin({0, model::TextWindow::height - page});
            return true;
        default:
            return false;
    }
}

}  // namespace console::window
