// Text from outside the program, such as a file's name from the command line, written where the
// program's messages go, with every control in it made harmless ('?'). The text is UTF-8, or
// bytes of no known encoding. A screen that shows the program's own character set (the PC
// screen, the text window) gets its characters in that set, by the rule a verse file is read
// by, so that it reads as the user wrote it; there only the controls its console device obeys
// need replacing. A file, a pipe or another program's console gets the bytes as they are, but for
// every character a terminal could obey as a control (control_free).
#pragma once

#include <ostream>
#include <string_view>

#include "core/verse_encoding.hpp"

namespace console {

struct OutsideText {
    std::string_view text;
    // The program's character set.
    core::CharacterCode code;
};

std::ostream& operator<<(std::ostream& out, const OutsideText& outside);

}  // namespace console
