// The one entry of the terminfo module (module.cpp), which the terminal's profile opens with
// dlopen the first time an erase in a colour of the program's own is considered.
#pragma once

// 1 when the description TERM names says an erase fills with the current background ("bce");
// 0 when it says not, or there is no description (TERM unset or unknown).
extern "C" __attribute__((visibility("default"))) int mirt_terminfo_background_colour_erase();

namespace console::terminal::terminfo {

inline constexpr const char* background_colour_erase_entry =
    "mirt_terminfo_background_colour_erase";

}  // namespace console::terminal::terminfo
