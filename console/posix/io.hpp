// The POSIX system calls the devices share: writing to a descriptor, and where the running
// program's file is.
#pragma once

#include <string>
#include <string_view>

namespace console::posix {

// Writes all the bytes, retrying after interruptions and waiting while a descriptor in
// non-blocking mode has no room. Returns 0, or the error number of the write that failed; the
// rest of the bytes are then lost. Safe inside a signal handler.
int write_all(int fd, std::string_view bytes);

// The running program's file as the system knows it (/proc/self/exe); empty when it cannot tell.
std::string program_file_path();

// A path given from the program's folder, such as a module's, which lies at the same place
// from it in the build tree and when installed; empty when the program's file is unknown.
std::string path_from_program_folder(std::string_view relative);

// The program's name for its messages: its file's own name, or the name it was started under
// when the system does not say, either with its controls made harmless (control_free). The
// name it was started under comes from outside and may hold anything or be empty; empty, the
// result is empty too.
std::string program_name();

}  // namespace console::posix
