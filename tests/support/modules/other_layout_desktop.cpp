// A desktop module as another build of the programs would leave it beside them: the same entry
// points under another interface stamp. Entering it is the fault the stamp prevents, so its
// entry points end the process at once.
#include <cstdlib>

#include "console/desktop/module.hpp"

std::uint64_t mirt_desktop_interface() noexcept {
    return console::desktop::interface_stamp + 1;
}

console::WindowDevice* mirt_desktop_open_device(std::uint64_t, void (*)()) noexcept {
    std::abort();
}

bool mirt_desktop_show_error_box(std::uint64_t, const char*, const char*) noexcept {
    std::abort();
}
