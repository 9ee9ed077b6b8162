// The program's command-line arguments as UTF-8, the program's name first. A POSIX system hands
// them to main as they are; Windows keeps them in UTF-16, and the narrow ones main gets there are
// in the ANSI code page, which cannot hold every file name. Each platform builds this from its
// own folder: console/posix/, console/win32/.
#pragma once

#include <string>
#include <vector>

namespace console {

// argc and argv as main got them.
std::vector<std::string> program_arguments(int argc, const char* const* argv);

}  // namespace console
