// What shows a screen model to the user: a terminal, or nothing at all.
#pragma once

#include "console/pc/screen.hpp"

namespace console {

class Display {
public:
    virtual ~Display() = default;
    // Brings what the user sees up to date with the model.
    virtual void show(const Screen& screen) = 0;
};

}  // namespace console
