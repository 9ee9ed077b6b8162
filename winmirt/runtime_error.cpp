#include "winmirt/runtime_error.hpp"

#include <cstdio>
#include <cstdlib>

#include "console/start.hpp"

namespace winmirt {

std::string runtime_error_text(int error_number, LoadStep step, std::uint64_t position) {
    char text[64];
    std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", error_number % 1000,
                  static_cast<unsigned>(step), static_cast<unsigned>(position & 0xFFFF));
    return text;
}

void runtime_error(int error_number, LoadStep step, std::uint64_t position) {
    const std::string text = runtime_error_text(error_number, step, position);
    // The report goes past the text window, which does not exist yet and must not appear.
    console::report_without_window("Error", text);
    std::exit(error_number);
}

}  // namespace winmirt
