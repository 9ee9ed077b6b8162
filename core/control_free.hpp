// Text from outside (a file's path, a program's name) made safe to show on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace core {

// The text with every character a terminal could obey as a control, in whatever encoding it
// reads, replaced by '?': the C0 controls and DEL, every byte 0x80 to 0x9F (the C1 controls of
// an 8-bit terminal), and a whole UTF-8 character when one of its bytes is such a byte (the C1
// controls in UTF-8 among them). Everything else is kept as it is.
std::string control_free(std::string_view text);

}  // namespace core
