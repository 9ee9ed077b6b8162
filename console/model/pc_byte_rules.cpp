#include "console/model/pc_byte_rules.hpp"

#include "core/control_bytes.hpp"

namespace console::model {

namespace {

using namespace core::control;

// The control bytes both writers treat alike. False for a byte that is placed in a cell.
bool apply_control(Screen& screen, unsigned char byte) {
    switch (byte) {
        case carriage_return:
            screen.carriage_return();
            return true;
        case line_feed:
            screen.line_feed();
            return true;
        case back_space:
            screen.back_space();
            return true;
        case bell:
            screen.ring();
            return true;
        default:
            return false;
    }
}

}  // namespace

void write_library(Screen& screen, unsigned char byte) {
    if (!apply_control(screen, byte)) screen.place(byte);
}

// The console device expands a tab into blanks up to the next tab stop, at least one.
void write_device(Screen& screen, unsigned char byte) {
    if (apply_control(screen, byte)) return;
    if (byte != tab) {
        screen.place_keeping_attribute(byte);
        return;
    }
    do {
        screen.place_keeping_attribute(' ');
    } while (screen.cursor().column % tab_width != 0);
}

}  // namespace console::model
