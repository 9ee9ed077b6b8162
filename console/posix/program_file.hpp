// Where the running program's file is, as the system knows it.
#pragma once

#include <string>

namespace console::posix {

// The absolute path of the program's file (/proc/self/exe), links resolved; empty when the
// system does not say.
std::string program_file_path();

// The program's name for its messages: its file's own name, or the name it was started under
// when the system does not say, either with its controls made harmless (control_free). The
// name it was started under comes from outside and may hold anything or be empty; empty, the
// result is empty too.
std::string program_name();

}  // namespace console::posix
