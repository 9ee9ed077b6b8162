#include "console/desktop/x11_errors.hpp"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace console::desktop {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);

ErrorHandler previous_handler = nullptr;
DisplayLost on_display_lost = nullptr;

int handle_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

int handle_io_error(Display*) {
    on_display_lost();
    return 0;
}

// Xlib is there already when SDL was built to draw through X11; this only looks it up.
template <typename Function>
Function* xlib_function(const char* name) {
    void* const xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return nullptr;
    auto* const function = reinterpret_cast<Function*>(::dlsym(xlib, name));
    ::dlclose(xlib);
    return function;
}

}  // namespace

void ignore_wakeups_to_closed_windows() {
    // Once per process, so that the handler never comes to stand before itself.
    static bool installed = false;
    if (installed) return;
    if (auto* set = xlib_function<ErrorHandler(ErrorHandler)>("XSetErrorHandler")) {
        previous_handler = set(&handle_error);
        installed = true;
    }
}

void end_process_when_display_is_lost(DisplayLost display_lost) {
    if (on_display_lost != nullptr) return;
    if (auto* set = xlib_function<IoErrorHandler(IoErrorHandler)>("XSetIOErrorHandler")) {
        on_display_lost = display_lost;
        set(&handle_io_error);
    }
}

}  // namespace console::desktop
