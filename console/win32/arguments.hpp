// The program's command-line arguments on Windows, as UTF-8. The narrow arguments the C runtime
// hands to main are in the ANSI code page, which cannot hold every file name; the wide command
// line holds them all.
#pragma once

#include <string>
#include <vector>

namespace console::win32 {

// The arguments of a command line, the program's name first, split by the system's rules.
std::vector<std::string> arguments_of(const wchar_t* command_line);

// The process's own arguments.
std::vector<std::string> program_arguments();

}  // namespace console::win32
