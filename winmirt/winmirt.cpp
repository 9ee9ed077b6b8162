// winmirt: pages of randomly drawn verse lines in a text window, read by its own 80-column
// reader, until Escape.
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/start.hpp"
#include "core/control_bytes.hpp"
#include "program/command_line.hpp"
#include "program/page.hpp"
#include "winmirt/verse.hpp"

namespace winmirt {

// What --help says of this program.
constexpr program::ProgramText text{
    "winmirt",
    "Shows pages of 24 verse lines drawn at random from the verse file in a text window, "
    "indented as one block centred in 80 columns: a desktop window when there is a display, "
    "else the terminal. Its own reader keeps up to 100 lines of up to 80 characters, each "
    "ending at a carriage return. Without the verse file the window says File not found. "
    "After Escape the window stays, inactive, until it is closed.",
    "Windows-1252",
    "Keys: any key that gives a character shows the next page; Escape ends the run; Ctrl+C "
    "ends it at once; Alt+F4 closes the window; the arrows, PgUp, PgDn, Home and End move the"
    " view of a terminal smaller than the window.",
    "255 after Ctrl+C or closing a running window; the error number after a runtime error "
    "report",
};

constexpr std::int16_t rows_per_page = 24;
// Output reaches the window at the end of every statement, and whenever this much is waiting.
// Bytes go out as written: a stored line feed is text, and a line end is written as CR LF.
constexpr std::size_t output_buffer_size = 128;
constexpr std::string_view line_end = "\r\n";

void showpage() {
    console::clrscr();
    for (std::int16_t row = 1; row <= rows_per_page; ++row) {
        const auto drawn = generator.draw_below(static_cast<std::uint16_t>(lines.lncntr - 1));
        const int slot = drawn + 1;
        program::write_indented(std::cout, lines.text(slot), lines.howwide);
        std::cout << line_end << std::flush;
    }
    std::cout << "more?" << std::flush;
    if (console::getch() == core::control::escape) nomore = true;
}

int main(const std::string& verse_file) {
    loadverse(verse_file);
    do {
        showpage();
    } while (!nomore);
    console::clrscr();
    return 0;
}

}  // namespace winmirt

int main(int argc, char** argv) {
    // The command line is read before anything touches the terminal or opens a window.
    const std::string verse_file = program::read_command_line(winmirt::text, argc, argv);
    console::start_text_window(console::model::WindowKind::winmirt, winmirt::output_buffer_size,
                               console::LineEnds::as_written);
    return winmirt::main(verse_file);
}
