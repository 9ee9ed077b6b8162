/*
 * Rings by calling beep on the page's run object, Module.mirt.
 */
#include "console/web/page_bell.hpp"

#include <emscripten.h>

EM_JS(void, mirt_beep, (), { Module["mirt"].beep(); });

namespace console::web {

void ring_page_bell() {
    mirt_beep();
}

}  // namespace console::web
