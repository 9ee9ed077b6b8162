// The steps every page loop shares: writing an indented line and reading the prompt's answer.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace program {

// The indentation shared by every line of a run, then the line's text; no line end.
void write_indented(std::ostream& out, std::string_view line, std::int16_t howwide);

// Reads the key that answers "more?": a first code of 0 announces a second code, which then
// decides. True when the answer is Escape.
bool answered_escape();

}  // namespace program
