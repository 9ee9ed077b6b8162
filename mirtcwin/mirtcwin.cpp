// mirtcwin: pages of randomly drawn verse lines in a text window, 25 lines a page, until
// Escape. Standard output and standard error are the window; after the run the window stays,
// inactive, until the user closes it.
#include <cstdint>
#include <iostream>

#include "console/conio.hpp"
#include "console/window/start.hpp"
#include "core/draw.hpp"
#include "core/line_store.hpp"
#include "program/page.hpp"
#include "program/prep.hpp"

namespace mirtcwin {

constexpr std::int16_t lines_per_page = 25;

void loop() {
    for (std::int16_t i = 0; i < lines_per_page; ++i) {
        program::write_indented(std::cout, core::drawline(), core::store.howwide);
        std::cout << '\n';
    }
    std::cout << "more?";
    if (program::answered_escape()) core::nomore = 1;
}

int main() {
    program::prep();
    do {
        console::clrscr();
        loop();
    } while (core::nomore == 0);
    console::clrscr();
    return 0;
}

}  // namespace mirtcwin

int main() {
    // Every write reaches the window at once, so "more?" is on screen when the key wait begins.
    console::window::start_text_window(console::WindowKind::console_stream, 0,
                                       console::LineEnds::crlf);
    return mirtcwin::main();
}
