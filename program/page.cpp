/*
 * Pads page lines through the stream's field width and tests prompt answers for Escape.
 */
#include "program/page.hpp"

#include <iomanip>

#include "console/console.hpp"
#include "core/control_bytes.hpp"

namespace program {

namespace {

constexpr int extended_key = 0;

}  // namespace

void write_indented(std::ostream& out, std::string_view line, std::int16_t howwide) {
    // setw pads only the space, so howwide 20 starts the line after 30 columns.
    out << std::setw(indent_field_width(howwide)) << " " << line;
}

bool answered_escape() {
    int ch = console::getch();
    if (ch == extended_key) ch = console::getch();
    return ch == core::control::escape;
}

}  // namespace program
