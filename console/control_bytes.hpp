// The control bytes whose meaning the screens and windows define.
#pragma once

namespace console::control {

inline constexpr unsigned char bell = 7;
inline constexpr unsigned char back_space = 8;
inline constexpr unsigned char tab = 9;
inline constexpr unsigned char line_feed = 10;
inline constexpr unsigned char carriage_return = 13;

// Tab stops stand at every multiple of this many columns, counted from 0.
inline constexpr int tab_width = 8;

}  // namespace console::control
