// mirtcwin: pages of randomly drawn verse lines in a text window, 25 lines a page, until
// Escape. Standard output and standard error are the window; after the run the window stays,
// inactive, until the user closes it.
#include <cstdint>
#include <iostream>
#include <string>

#include "console/charset/windows_1252.hpp"
#include "console/console.hpp"
#include "console/start.hpp"
#include "core/draw.hpp"
#include "core/line_store.hpp"
#include "program/command_line.hpp"
#include "program/page.hpp"
#include "program/prep.hpp"

namespace mirtcwin {

// What --help says of this program.
constexpr program::ProgramText text{
    "mirtcwin",
    "Shows pages of 25 verse lines drawn at random from the verse file in a text window of 80"
    " by 25 cells, indented as one block centred in 80 columns: a desktop window when there "
    "is a display, else the terminal. After Escape the window stays, inactive, until it is "
    "closed.",
    "Windows-1252",
    "Keys: any key that gives a character shows the next page; Escape ends the run; Ctrl+C "
    "ends it at once; Alt+F4 closes the window; the arrows, PgUp, PgDn, Home and End move the"
    " view of a terminal smaller than the window.",
    "255 after Ctrl+C or closing a running window",
};

constexpr std::int16_t lines_per_page = 25;

void loop() {
    for (std::int16_t i = 0; i < lines_per_page; ++i) {
        program::write_indented(std::cout, core::drawline(), core::store.howwide);
        std::cout << '\n';
    }
    std::cout << "more?";
    if (program::answered_escape()) core::nomore = 1;
}

int main(const std::string& verse_file) {
    program::prep(verse_file, console::charset::windows_1252_code);
    do {
        console::clrscr();
        loop();
    } while (core::nomore == 0);
    console::clrscr();
    return 0;
}

}  // namespace mirtcwin

int main(int argc, char** argv) {
    // The command line is read before anything touches the terminal or opens a window.
    const std::string verse_file = program::read_command_line(mirtcwin::text, argc, argv);
    // Every write reaches the window at once, so "more?" is on screen when the key wait begins.
    console::start_text_window(console::model::WindowKind::mirtcwin, 0, console::LineEnds::crlf);
    return mirtcwin::main(verse_file);
}
