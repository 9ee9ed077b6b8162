// mirtc: pages of randomly drawn verse lines through standard output, in the screen's own
// colours, until Escape. With keys piped in and the pages redirected it is a batch tool.
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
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

// A reader that stops reading (mirtc | head) is a write error like any other while the pages
// go on, not a signal that ends the run; at the end it is the one failure not reported, as the
// reader wanted no more.
int main() {
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
    console::start_pc_console();
    console::bind_standard_output();
    const int status = mirtc::main();
    const int error = console::standard_output_error();
    if (error == 0 || error == EPIPE) return status;
    std::cerr << "mirtc: write error: " << std::strerror(error) << std::endl;
    return 1;
}
