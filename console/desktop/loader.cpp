// The desktop device from its module, loaded only when the environment names a display. Without
// one, nothing of SDL is mapped into the process; without the module (a build without the
// desktop libraries) or when it cannot be loaded, there is no desktop and the window stays in the
// terminal.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "console/desktop/device.hpp"
#include "console/desktop/module.hpp"
#include "console/posix/io.hpp"
#include "core/control_free.hpp"

namespace console::desktop {

namespace {

bool is_set(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// A desktop session names its display; without one the window belongs in the terminal.
bool display_available() {
    return is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
}

// What is said names the module's path, which holds the program's folder: names from outside,
// made harmless like the program's own.
void say(const std::string& what) {
    posix::write_all(STDERR_FILENO, posix::program_message(core::control_free(what) +
                                                           "; the window appears in the terminal"));
}

// A module entered with another layout than its own would misread every call, so it is taken
// only when its stamp is the program's.
bool built_for_this_program(void* module) {
    auto* stamp =
        reinterpret_cast<decltype(mirt_desktop_interface)*>(::dlsym(module, interface_entry));
    return stamp != nullptr && stamp() == interface_stamp;
}

// The module lies at the same place from the program's folder in the build tree and when
// installed (MIRT_DESKTOP_MODULE, from the build), so the program's own file is what finds it.
void* load_module() {
    const std::string path = posix::path_from_program_folder(MIRT_DESKTOP_MODULE);
    if (path.empty()) return nullptr;
    void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // A module that is there but does not load (a library of its own missing) is a broken
    // installation the user should hear of; no module at all is a build without the desktop.
    if (module == nullptr) {
        if (::access(path.c_str(), F_OK) == 0) {
            const char* const reason = ::dlerror();
            say("the desktop window cannot be loaded (" + (reason != nullptr ? reason : path) +
                ")");
        }
        return nullptr;
    }
    if (!built_for_this_program(module)) {
        say("the desktop window's module " + path + " was built for another version");
        ::dlclose(module);
        return nullptr;
    }
    return module;
}

// Loaded once, and never unloaded: the devices it made run its code until the process ends.
void* desktop_module() {
    static void* const module = load_module();
    return module;
}

template <typename Entry>
Entry* module_entry(const char* name) {
    void* const module = desktop_module();
    if (module == nullptr) return nullptr;
    return reinterpret_cast<Entry*>(::dlsym(module, name));
}

}  // namespace

std::unique_ptr<WindowDevice> open_desktop_device(void (*display_lost)()) {
    if (!display_available()) return nullptr;
    auto* open = module_entry<decltype(mirt_desktop_open_device)>(open_device_entry);
    if (open == nullptr) return nullptr;
    return std::unique_ptr<WindowDevice>(open(interface_stamp, display_lost));
}

bool show_error_box(std::string_view title, std::string_view message) {
    if (!display_available()) return false;
    auto* show = module_entry<decltype(mirt_desktop_show_error_box)>(show_error_box_entry);
    return show != nullptr &&
           show(interface_stamp, std::string(title).c_str(), std::string(message).c_str());
}

}  // namespace console::desktop
