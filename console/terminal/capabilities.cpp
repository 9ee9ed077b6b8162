// What the terminal can do, from the terminfo module beside the program: the terminfo library
// is mapped only by a program that asks, and only when it asks.
#include <dlfcn.h>

#include <string>

#include "console/posix/io.hpp"
#include "console/terminal/profile.hpp"
#include "console/terminal/terminfo/module.hpp"

namespace console::terminal {

namespace {

// The module lies at the same place from the program's folder in the build tree and when
// installed (MIRT_TERMINFO_MODULE, from the build).
void* terminfo_module() {
    const std::string path = posix::path_from_program_folder(MIRT_TERMINFO_MODULE);
    return path.empty() ? nullptr : ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

// Without the module the terminal is taken to have none of the capabilities, as one without a
// description is: the output then works on any terminal. The module stays loaded, as the
// library's own state does.
TerminalCapabilities terminal_capabilities() {
    TerminalCapabilities capabilities;
    void* const module = terminfo_module();
    if (module == nullptr) return capabilities;
    auto* const erases = reinterpret_cast<decltype(mirt_terminfo_background_colour_erase)*>(
        ::dlsym(module, terminfo::background_colour_erase_entry));
    capabilities.background_colour_erase = erases != nullptr && erases() != 0;
    return capabilities;
}

}  // namespace console::terminal
