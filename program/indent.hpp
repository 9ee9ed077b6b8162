// The indentation shared by every page line: a one-space string right-aligned in a field wide
// enough to centre the widest stored line in 80 columns. A field of 1 or less still writes the
// space, so every line starts with at least one.
#pragma once

#include <cstdint>

namespace program {

inline constexpr int centring_width = 80;

// (80 - howwide) / 2 in 16-bit arithmetic, truncated toward zero; negative for wide stores.
inline std::int16_t indent_field_width(std::int16_t howwide) {
    return static_cast<std::int16_t>((centring_width - howwide) / 2);
}

}  // namespace program
