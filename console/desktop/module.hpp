// The desktop device's module, which the windowed programs load only where there is a desktop:
// SDL and the libraries it brings are mapped into a process only when a window can appear. These
// are the module's two entry points, the only names it shows; the loader looks them up by name,
// and both sides include this header, so their signatures cannot drift apart.
#pragma once

#include "console/device.hpp"

extern "C" {

// The desktop device on the display the environment names; null when no desktop's video driver
// or the font can start there. The caller owns the device. Its code is the module's, so the
// module stays loaded for as long as the process runs. When the connection to the display is
// lost, wherever that is found, the device calls display_lost, which must end the process.
[[gnu::visibility("default")]] console::WindowDevice* mirt_desktop_open_device(
    void (*display_lost)()) noexcept;

// Shows a modal error message box with a stop icon and waits until the user dismisses it; false
// when it cannot be shown.
[[gnu::visibility("default")]] bool mirt_desktop_show_error_box(const char* title,
                                                                const char* message) noexcept;
}

namespace console::desktop {

inline constexpr char open_device_entry[] = "mirt_desktop_open_device";
inline constexpr char show_error_box_entry[] = "mirt_desktop_show_error_box";

}  // namespace console::desktop
