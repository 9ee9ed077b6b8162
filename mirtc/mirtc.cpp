// mirtc: pages of randomly drawn verse lines through standard output, in the screen's own
// colours, until Escape. With keys piped in and the pages redirected it is a batch tool.
#include <cstdint>
#include <iostream>

#include "console/conio.hpp"
#include "console/pc_start.hpp"
#include "core/draw.hpp"
#include "core/line_store.hpp"
#include "program/page.hpp"
#include "program/prep.hpp"

namespace mirtc {

constexpr std::int16_t lines_per_page = 24;

void loop() {
    console::clrscr();
    for (std::int16_t i = 0; i < lines_per_page; ++i) {
        program::write_indented(std::cout, core::drawline(), core::store.howwide);
        std::cout << std::endl;
    }
    std::cout << "more?";
    if (program::answered_escape()) core::nomore = 1;
}

int main() {
    program::prep();
    do {
        loop();
    } while (core::nomore == 0);
    console::clrscr();
    return 0;
}

}  // namespace mirtc

int main() {
    console::start_pc_console();
    console::bind_standard_output();
    return mirtc::main();
}
