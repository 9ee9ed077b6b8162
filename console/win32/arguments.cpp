#include "console/win32/arguments.hpp"

#include <windows.h>
// shellapi.h uses the types windows.h declares, so it comes second.
#include <shellapi.h>

#include "console/arguments.hpp"
#include "console/win32/wide_text.hpp"

namespace console::win32 {

std::vector<std::string> arguments_of(const wchar_t* command_line) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(command_line, &count);
    if (wide == nullptr) return {};
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int index = 0; index < count; ++index) arguments.push_back(utf8_of_wide(wide[index]));
    ::LocalFree(wide);
    return arguments;
}

}  // namespace console::win32

// The narrow arguments are left aside: the wide command line is the one the system keeps.
std::vector<std::string> console::program_arguments(int, const char* const*) {
    return win32::arguments_of(::GetCommandLineW());
}
