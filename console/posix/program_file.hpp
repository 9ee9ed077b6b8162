// Where the running program's file is, as the system knows it.
#pragma once

#include <string>

namespace console::posix {

// The absolute path of the program's file (/proc/self/exe), links resolved; empty when the
// system does not say.
std::string program_file_path();

}  // namespace console::posix
