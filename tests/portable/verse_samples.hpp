// Verse files of the tests' own: "verse 1001", "verse 1002", ..., every line ten characters wide
// and distinct, so pages differ and every page row reads "<35 spaces>verse NNNN".
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

// Lines with LF line ends read the same in the three programs of the shared reader; winmirt's
// reader takes CR LF (or CR) as its line end.
inline std::string numbered_verse(int count, std::string_view line_end = "\n") {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        text += "verse " + std::to_string(1000 + i);
        text += line_end;
    }
    return text;
}

}  // namespace testing_support
