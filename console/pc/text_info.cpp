/*
 * Packs the screen's size, cursor and attributes into one-byte fields, turning the model's 0-based
 * cursor into a 1-based one.
 */
#include "console/pc/text_info.hpp"

#include <algorithm>

namespace console::pc {

namespace {

// Clamps rather than wraps: 300 columns read as 255, where a bare cast would give 44.
std::uint8_t as_byte(int value) {
    return static_cast<std::uint8_t>(std::clamp(value, 0, 255));
}

}  // namespace

text_info describe(const model::Screen& screen, model::Attribute normal) {
    return text_info{
        .window_left = 1,
        .window_top = 1,
        .window_right = as_byte(screen.width()),
        .window_bottom = as_byte(screen.height()),
        .attribute = screen.attribute().value(),
        .normal_attribute = normal.value(),
        .mode = colour_80_mode,
        .screen_height = as_byte(screen.height()),
        .screen_width = as_byte(screen.width()),
        .cursor_column = as_byte(screen.cursor().column + 1),
        .cursor_row = as_byte(screen.cursor().row + 1),
    };
}

}  // namespace console::pc
