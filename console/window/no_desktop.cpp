// A build without the desktop libraries: the text window always appears in the terminal.
#include "console/window/desktop_device.hpp"

namespace console::window {

std::unique_ptr<WindowDevice> open_desktop_device() {
    return nullptr;
}

bool show_error_box(std::string_view, std::string_view) {
    return false;
}

}  // namespace console::window
