// The state of the text console as the programs can ask for it, one byte a field.
#pragma once

#include <cstdint>

#include "console/model/screen.hpp"

namespace console::pc {

struct text_info {
    // The console window, 1-based; on this console it is the whole screen.
    std::uint8_t window_left;
    std::uint8_t window_top;
    std::uint8_t window_right;
    std::uint8_t window_bottom;
    std::uint8_t attribute;
    std::uint8_t normal_attribute;
    std::uint8_t mode;
    std::uint8_t screen_height;
    std::uint8_t screen_width;
    // The cursor, 1-based within the window.
    std::uint8_t cursor_column;
    std::uint8_t cursor_row;
};

// The colour text mode of 80 columns, the one a PC screen is normally found in.
inline constexpr std::uint8_t colour_80_mode = 3;

text_info describe(const model::Screen& screen, model::Attribute normal);

}  // namespace console::pc
