// What a written byte does on the PC text screen. Two writers reach the screen: the console
// library, which places cells in the current attribute, and the operating system's console
// device behind the standard streams, which keeps the attribute of the cells it writes into.
#pragma once

#include <string_view>

#include "console/model/screen.hpp"

namespace console::model {

void write_library(Screen& screen, unsigned char byte);
void write_device(Screen& screen, unsigned char byte);

}  // namespace console::model
