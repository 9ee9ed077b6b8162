#include "console/web/run_end.hpp"

#include <utility>

namespace console::web {

namespace {

void (*run_end)(int status) = nullptr;

}  // namespace

void at_run_end(void (*finish)(int status)) {
    run_end = finish;
}

}  // namespace console::web

// The link makes every call of exit() come here (the linker's --wrap=exit), and the real exit
// is the C runtime's.
extern "C" [[noreturn]] void __real_exit(int status);

extern "C" [[noreturn]] void __wrap_exit(int status) {
    // An exit from the ending itself (a second Ctrl+C, say) goes straight on.
    if (void (*const finish)(int) = std::exchange(console::web::run_end, nullptr)) finish(status);
    __real_exit(status);
}
