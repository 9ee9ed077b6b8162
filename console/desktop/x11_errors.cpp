#include "console/desktop/x11_errors.hpp"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace console::desktop {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

ErrorHandler previous_handler = nullptr;

int handle_error(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void ignore_wakeups_to_closed_windows() {
    // Once per process, so that the handler never comes to stand before itself.
    static bool installed = false;
    if (installed) return;
    // Xlib is there already when SDL was built to draw through X11; this only looks it up.
    void* const xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (xlib == nullptr) return;
    if (auto* set = reinterpret_cast<SetErrorHandler>(::dlsym(xlib, "XSetErrorHandler"))) {
        previous_handler = set(&handle_error);
        installed = true;
    }
    ::dlclose(xlib);
}

}  // namespace console::desktop
