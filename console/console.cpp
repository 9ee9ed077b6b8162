#include "console/console.hpp"

#include <cassert>

namespace console {

namespace {

Console* installed = nullptr;

Console& active() {
    assert(installed != nullptr && "a console must be installed before it is used");
    return *installed;
}

}  // namespace

void install(Console& console) {
    installed = &console;
}

void clrscr() {
    active().clrscr();
}

int getch() {
    return active().getch();
}

}  // namespace console
