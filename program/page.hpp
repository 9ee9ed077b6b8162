// The steps every page loop shares: writing an indented line and reading the prompt's answer.
// Every line of a run has the same indentation: a one-space string right-aligned in a field wide
// enough to centre the widest stored line in 80 columns. A field of 1 or less still writes the
// space, so every line starts with at least one.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>

namespace program {

inline constexpr int centring_width = 80;

// (80 - howwide) / 2 in 16-bit arithmetic, truncated toward zero; negative for wide stores.
inline std::int16_t indent_field_width(std::int16_t howwide) {
    return static_cast<std::int16_t>((centring_width - howwide) / 2);
}

// The indentation shared by every line of a run, then the line's text; no line end.
void write_indented(std::ostream& out, std::string_view line, std::int16_t howwide);

// Reads the key that answers "more?": a first code of 0 announces a second code, which then
// decides. True when the answer is Escape.
bool answered_escape();

}  // namespace program
