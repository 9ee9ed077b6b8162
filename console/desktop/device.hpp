// The text window as a real window on the user's desktop.
#pragma once

#include <memory>
#include <string_view>

#include "console/device.hpp"

namespace console::desktop {

// The desktop device, when a display is available (DISPLAY or WAYLAND_DISPLAY) and the toolkit
// starts on it; null otherwise, and always in a build without the desktop libraries. The
// device calls display_lost when its connection to the display is lost; that call ends the
// process and does not return.
std::unique_ptr<WindowDevice> open_desktop_device(void (*display_lost)());

// Shows a modal error message box with a stop icon and waits until the user dismisses it.
// False when there is no desktop to show it on.
bool show_error_box(std::string_view title, std::string_view message);

}  // namespace console::desktop
