// The control bytes whose meaning this system defines, in one place for all its layers: the
// verse readers end lines and the data with them, the screens and windows move the cursor and
// ring with them, and Escape is the key code that ends a run. They live in core, the layer every
// other one may include.
#pragma once

namespace core::control {

inline constexpr unsigned char bell = 7;
inline constexpr unsigned char back_space = 8;
inline constexpr unsigned char tab = 9;
inline constexpr unsigned char line_feed = 10;
inline constexpr unsigned char carriage_return = 13;
// Ctrl-Z: the text ends here, whatever follows it.
inline constexpr unsigned char end_of_file = 26;
inline constexpr unsigned char escape = 27;

// Tab stops stand at every multiple of this many columns, counted from 0.
inline constexpr int tab_width = 8;

}  // namespace core::control
