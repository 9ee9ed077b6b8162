// What the terminal can do, from the terminfo module beside the program: the terminfo library
// is mapped only by a program that asks, and only when it asks.
#include <dlfcn.h>
#include <pthread.h>
#include <sys/resource.h>

#include <cstddef>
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

// Without the module the terminal is taken to have none of the capabilities, as one without a
// description is: the output then works on any terminal. The module stays loaded, as the
// library's own state does.
TerminalCapabilities read_capabilities() {
    TerminalCapabilities capabilities;
    void* const module = terminfo_module();
    if (module == nullptr) return capabilities;
    auto* const erases = reinterpret_cast<decltype(mirt_terminfo_background_colour_erase)*>(
        ::dlsym(module, terminfo::background_colour_erase_entry));
    capabilities.background_colour_erase = erases != nullptr && erases() != 0;
    return capabilities;
}

// The terminfo reader keeps a whole description on its stack, some 70 KB with its own callers:
// more than a small stack limit (ulimit -s 64) leaves. There it runs on a thread whose stack is
// as large as it needs.
constexpr rlim_t small_stack = 1024 * 1024;
constexpr std::size_t reader_stack = 256 * 1024;

bool stack_is_small() {
    rlimit limit{};
    return ::getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
           limit.rlim_cur < small_stack;
}

extern "C" void* read_into(void* capabilities) {
    *static_cast<TerminalCapabilities*>(capabilities) = read_capabilities();
    return nullptr;
}

}  // namespace

// Without the thread, the terminal is taken to have none of the capabilities.
TerminalCapabilities terminal_capabilities() {
    if (!stack_is_small()) return read_capabilities();
    TerminalCapabilities capabilities;
    pthread_attr_t attributes;
    if (::pthread_attr_init(&attributes) != 0) return capabilities;
    pthread_t reader{};
    if (::pthread_attr_setstacksize(&attributes, reader_stack) == 0 &&
        ::pthread_create(&reader, &attributes, read_into, &capabilities) == 0) {
        ::pthread_join(reader, nullptr);
    }
    ::pthread_attr_destroy(&attributes);
    return capabilities;
}

}  // namespace console::terminal
