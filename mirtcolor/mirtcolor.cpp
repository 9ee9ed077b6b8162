// mirtcolor: pages of randomly drawn verse lines on the PC text screen, each page in a new
// colour pair, until Escape.
#include <cstdint>
#include <string>

#include "console/charset/cp437.hpp"
#include "console/model/attribute.hpp"
#include "console/pc/stream.hpp"
#include "console/start.hpp"
#include "core/draw.hpp"
#include "core/line_store.hpp"
#include "program/command_line.hpp"
#include "program/page.hpp"
#include "program/prep.hpp"

namespace mirtcolor {

// What --help says of this program.
constexpr program::ProgramText text{
    "mirtcolor",
    "Fills the terminal, page after page, with 25 verse lines drawn at random from the verse "
    "file, indented as one block centred in 80 columns, every page in a new colour pair. Each"
    " page ends with the prompt more?",
    "code page 437",
    "Keys: any key at the prompt shows the next page; Escape ends the run, and so does the "
    "end of the keyboard's input.",
    "",
};

namespace pc = console::pc;
using console::model::Colour;
using pc::scrn;

constexpr int lines_per_page = 25;

// Picks a page's colours: a background from 0 to 7 and a foreground from 0 to 14, drawn again
// while the two are the same colour.
void setcolors() {
    pc::text_info ti{};
    do {
        const std::int16_t bg = core::random(8);
        const std::int16_t fg = core::random(15);
        scrn << pc::setclr{fg} << pc::setbk{bg};
        pc::gettextinfo(&ti);
    } while ((ti.attribute & 0x0F) == (ti.attribute >> 4));
}

void loop() {
    setcolors();
    scrn << pc::clrscr;
    for (int line = 0; line < lines_per_page; ++line) {
        program::write_indented(scrn, core::drawline(), core::store.howwide);
        scrn << '\n';
    }
    scrn << "more?";
    if (program::answered_escape()) core::nomore = 1;
}

int main(const std::string& verse_file) {
    program::prep(verse_file, console::charset::cp437_code);
    do {
        loop();
    } while (core::nomore == 0);
    scrn << pc::setbk{Colour::black} << pc::setclr{Colour::light_grey};
    scrn << pc::clrscr;
    return 0;
}

}  // namespace mirtcolor

int main(int argc, char** argv) {
    // The command line is read before anything touches the terminal or opens a window.
    const std::string verse_file = program::read_command_line(mirtcolor::text, argc, argv);
    console::start_pc_console(console::PcOutput::scrn);
    return mirtcolor::main(verse_file);
}
