// mirtc: pages of randomly drawn verse lines through standard output, in the screen's own
// colours, until Escape. With keys piped in and the pages redirected it is a batch tool.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>

#include "console/charset/cp437.hpp"
#include "console/console.hpp"
#include "console/start.hpp"
#include "core/draw.hpp"
#include "core/line_store.hpp"
#include "program/command_line.hpp"
#include "program/page.hpp"
#include "program/prep.hpp"

namespace mirtc {

// What --help says of this program.
constexpr program::ProgramText text{
    "mirtc",
    "Writes pages of 24 verse lines drawn at random from the verse file through standard "
    "output, indented as one block centred in 80 columns, in the terminal's own colours. Each"
    " page ends with the prompt more?. With keys piped in and the pages redirected it is a "
    "batch tool: printf 'ab\\033' | mirtc > pages.txt",
    "code page 437",
    "Keys: any key at the prompt shows the next page; Escape ends the run, and so does the "
    "end of the keyboard's input (the end of piped keys).",
    "1 also when a write to standard output failed (a reader that stopped reading is not a "
    "failure)",
};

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

int main(const std::string& verse_file) {
    program::prep(verse_file, console::charset::cp437_code);
    do {
        loop();
    } while (core::nomore == 0);
    console::clrscr();
    return 0;
}

}  // namespace mirtc

// A reader that stops reading (mirtc | head) is a write error like any other while the pages
// go on; at the end it is the one failure not reported, as the reader wanted no more.
int main(int argc, char** argv) {
    // The command line is read before anything touches the terminal or opens a window.
    const std::string verse_file = program::read_command_line(mirtc::text, argc, argv);
    console::start_pc_console(console::PcOutput::standard_output);
    const int status = mirtc::main(verse_file);
    const int error = console::standard_output_error();
    if (error == 0 || error == EPIPE) return status;
    std::cerr << "mirtc: write error: " << std::strerror(error) << std::endl;
    return 1;
}
