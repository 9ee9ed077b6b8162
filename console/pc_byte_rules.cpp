/*
 * Applies one output byte to the screen model under one of two sets of rules. Both act on carriage
 * return, line feed, back space and bell. They part over the tab and over which placing call the
 * other bytes go through.
 */
#include "console/pc_byte_rules.hpp"

namespace console {

namespace {

constexpr unsigned char bell = 7;
constexpr unsigned char back_space = 8;
constexpr unsigned char tab = 9;
constexpr unsigned char line_feed = 10;
constexpr unsigned char carriage_return = 13;
constexpr int tab_width = 8;

}  // namespace

void write_library(Screen& screen, unsigned char byte) {
    switch (byte) {
        case carriage_return:
            screen.carriage_return();
            break;
        case line_feed:
            screen.line_feed();
            break;
        case back_space:
            screen.back_space();
            break;
        case bell:
            screen.ring();
            break;
        // A tab lands here too and is placed like a printable byte.
        default:
            screen.place(byte);
            break;
    }
}

void write_device(Screen& screen, unsigned char byte) {
    switch (byte) {
        case carriage_return:
            screen.carriage_return();
            break;
        case line_feed:
            screen.line_feed();
            break;
        case back_space:
            screen.back_space();
            break;
        case bell:
            screen.ring();
            break;
        case tab:
            // Places at least one space, then goes on to a multiple of 8: column 5 takes three
            // spaces, column 8 takes eight.
            do {
                screen.place_keeping_attribute(' ');
            } while (screen.cursor().column % tab_width != 0);
            break;
        default:
            screen.place_keeping_attribute(byte);
            break;
    }
}

void write_line_end(Screen& screen) {
    screen.carriage_return();
    screen.line_feed();
}

}  // namespace console
