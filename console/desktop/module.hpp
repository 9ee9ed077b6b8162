// The desktop device's module, which the windowed programs load only where there is a desktop:
// SDL and the libraries it brings are mapped into a process only when a window can appear. These
// are the module's entry points, the only names it shows; the loader looks them up by name, and
// both sides include this header, so their signatures cannot drift apart. A module and a program
// built from different sources may still meet (an old module left installed beside a new
// program): both sides compare their interface stamps first, and a module built for another
// layout is never entered.
#pragma once

#include <cstdint>

#include "console/device.hpp"
#include "console/key_event.hpp"
#include "console/model/text_window.hpp"

namespace console::desktop {

// Raised whenever the entry points or the device interface change in a way that sizes alone do
// not show.
inline constexpr std::uint32_t interface_version = 1;

// The version and the sizes of what crosses between program and module: the window model the
// device shows and the key events it reports.
inline constexpr std::uint64_t interface_stamp = (std::uint64_t{interface_version} << 32) ^
                                                 (std::uint64_t{sizeof(model::TextWindow)} << 8) ^
                                                 std::uint64_t{sizeof(KeyEvent)};

}  // namespace console::desktop

extern "C" {

// The module's interface stamp, which the loader compares with its own before anything else.
[[gnu::visibility("default")]] std::uint64_t mirt_desktop_interface() noexcept;

// The desktop device on the display the environment names; null when no desktop's video driver
// or the font can start there, or when the program's stamp is not the module's. The caller owns
// the device. Its code is the module's, so the module stays loaded for as long as the process
// runs. When the connection to the display is lost, wherever that is found, the device calls
// display_lost, which must end the process.
[[gnu::visibility("default")]] console::WindowDevice* mirt_desktop_open_device(
    std::uint64_t program_interface, void (*display_lost)()) noexcept;

// Shows a modal error message box with a stop icon and waits until the user dismisses it; false
// when it cannot be shown or the program's stamp is not the module's.
[[gnu::visibility("default")]] bool mirt_desktop_show_error_box(std::uint64_t program_interface,
                                                                const char* title,
                                                                const char* message) noexcept;
}

namespace console::desktop {

inline constexpr char interface_entry[] = "mirt_desktop_interface";
inline constexpr char open_device_entry[] = "mirt_desktop_open_device";
inline constexpr char show_error_box_entry[] = "mirt_desktop_show_error_box";

}  // namespace console::desktop
