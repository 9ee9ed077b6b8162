// One character cell of a text screen.
#pragma once

#include "console/pc/attribute.hpp"

namespace console {

struct Cell {
    unsigned char byte = ' ';
    Attribute attribute;

    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace console
