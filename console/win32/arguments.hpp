// The command line on Windows: the wide one holds every argument, which the program reads as
// UTF-8 (console/arguments.hpp).
#pragma once

#include <string>
#include <vector>

namespace console::win32 {

// The arguments of a command line, the program's name first, split by the system's rules.
std::vector<std::string> arguments_of(const wchar_t* command_line);

}  // namespace console::win32
