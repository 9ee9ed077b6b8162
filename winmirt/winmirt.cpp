// winmirt: pages of randomly drawn verse lines in a text window, read by its own 80-column
// reader, until Escape.
#include <cstdint>
#include <iostream>
#include <string_view>

#include "console/conio.hpp"
#include "console/window/start.hpp"
#include "core/control_bytes.hpp"
#include "program/page.hpp"
#include "winmirt/verse.hpp"

namespace winmirt {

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

int main() {
    loadverse();
    do {
        showpage();
    } while (!nomore);
    console::clrscr();
    return 0;
}

}  // namespace winmirt

int main() {
    console::window::start_text_window(console::WindowKind::eighty_column,
                                       winmirt::output_buffer_size, console::LineEnds::as_written);
    return winmirt::main();
}
