// What a written byte does in a text window. The two window programs treat control bytes
// differently: mirtcwin's window acts as a console device (tabs, control glyphs), winmirt's
// window keeps only the line end, back space and bell and drops the other control bytes.
#pragma once

#include <cstdint>

#include "console/model/screen.hpp"

namespace console::model {

// Whose window it is: the two programs' windows differ in their byte rules and their colours.
enum class WindowKind : std::uint8_t {
    mirtcwin,
    winmirt,
};

void write_window_byte(Screen& screen, WindowKind kind, unsigned char byte);

}  // namespace console::model
