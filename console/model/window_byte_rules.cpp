#include "console/model/window_byte_rules.hpp"

#include "core/control_bytes.hpp"

namespace console::model {

namespace {

using namespace core::control;

constexpr unsigned char first_printable = 32;
constexpr unsigned char blank_in_mirtcwin = 255;

// The bytes both windows treat alike; false for any other byte.
bool write_common(Screen& screen, unsigned char byte) {
    switch (byte) {
        // A carriage return alone ends the line; the line feed of a CR LF pair is ignored.
        case carriage_return:
            screen.carriage_return();
            screen.line_feed();
            return true;
        case line_feed:
            return true;
        case back_space:
            screen.back_space();
            screen.blank_cursor_cell();
            return true;
        case bell:
            screen.ring();
            return true;
        default:
            return false;
    }
}

void write_mirtcwin(Screen& screen, unsigned char byte) {
    switch (byte) {
        // Tab stops every 8 columns counted from 0; a tab in the last column wraps first.
        case tab:
            do {
                screen.place(' ');
            } while (screen.cursor().column % tab_width != 0);
            break;
        case blank_in_mirtcwin:
            screen.place(' ');
            break;
        default:
            screen.place(byte);
            break;
    }
}

void write_winmirt(Screen& screen, unsigned char byte) {
    if (byte >= first_printable) screen.place(byte);
}

}  // namespace

void write_window_byte(Screen& screen, WindowKind kind, unsigned char byte) {
    if (write_common(screen, byte)) return;
    switch (kind) {
        case WindowKind::mirtcwin:
            write_mirtcwin(screen, byte);
            break;
        case WindowKind::winmirt:
            write_winmirt(screen, byte);
            break;
    }
}

}  // namespace console::model
