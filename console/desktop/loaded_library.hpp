// A function of a library that is mapped into the process already, because SDL links it (Xlib,
// xcb, the Wayland client library): looked up without loading anything.
#pragma once

#include <dlfcn.h>

namespace console::desktop {

// Null when the library is not loaded or has no such function.
template <typename Function>
Function* loaded_function(const char* library, const char* name) {
    void* const handle = ::dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr) return nullptr;
    auto* const function = reinterpret_cast<Function*>(::dlsym(handle, name));
    // The library stays mapped: SDL holds it.
    ::dlclose(handle);
    return function;
}

}  // namespace console::desktop
