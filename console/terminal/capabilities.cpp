// The terminfo read has a file of its own: term.h defines macros named like everyday words
// (columns, lines, carriage_return) that would rewrite any header included after it.
#include <curses.h>
#include <pthread.h>
#include <sys/resource.h>
#include <term.h>

#include <array>
#include <cstddef>

#include "console/terminal/profile.hpp"

namespace console::terminal {

namespace {

TerminalCapabilities read_capabilities() {
    TerminalCapabilities capabilities;
    int error = 0;
    // The description is only read: no descriptor is needed, and nothing is sent.
    if (::setupterm(nullptr, -1, &error) != OK) return capabilities;
    std::array<char, 4> bce_name = {'b', 'c', 'e', '\0'};
    capabilities.background_colour_erase = ::tigetflag(bce_name.data()) > 0;
    ::del_curterm(cur_term);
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
