// The POSIX system calls the devices share: writing to a descriptor, and where the running
// program's file is.
#pragma once

#include <string>
#include <string_view>

namespace console::posix {

// Writes all the bytes, retrying after interruptions; gives up quietly on an error.
void write_all(int fd, std::string_view bytes);

// The running program's file as the system knows it (/proc/self/exe); empty when it cannot tell.
std::string program_file_path();

}  // namespace console::posix
