// The POSIX system calls the devices share: writing to a descriptor, and where the running
// program's file is.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace console::posix {

// Opens /dev/null on each of standard input, output and error that the caller left closed, so
// that no file the program opens later takes its number: a closed input then reads as an input
// at its end, a closed output takes what is written and drops it.
void keep_standard_streams();

// Writes all the bytes, retrying after interruptions and waiting while a descriptor in
// non-blocking mode has no room. Returns 0, or the error number of the write that failed; the
// rest of the bytes are then lost. Safe inside a signal handler.
int write_all(int fd, std::string_view bytes);

// Opens the file behind fd again for writing, with a non-blocking mode of its own, so that a
// wait for room can be bounded without changing a descriptor shared with other processes (a
// terminal's). -1 when it cannot.
int reopen_non_blocking(int fd);

// Writes the bytes to fd, a descriptor in non-blocking mode, waiting while it has no room for at
// most bound_ms in all; what is not written by then is lost. Returns 0, or the error number of
// the write that failed, ETIMEDOUT when the time ran out. Safe inside a signal handler.
int write_within(int fd, std::string_view bytes, int bound_ms);

// Writes all the bytes to fd, a descriptor in non-blocking mode, waiting while it has no room,
// unless `stop` says to give up: asked before every wait, and a readable wake_fd ends a wait to
// ask it again. Returns 0, or the error number of the write that failed, ECANCELED when it gave
// up; what is not written then is lost.
int write_unless(int fd, std::string_view bytes, int wake_fd, const std::function<bool()>& stop);

// The running program's file as the system knows it (/proc/self/exe); empty when it cannot tell.
std::string program_file_path();

// A path given from the program's folder, such as a module's, which lies at the same place
// from it in the build tree and when installed; empty when the program's file is unknown.
std::string path_from_program_folder(std::string_view relative);

// A line for standard error: the program's name, a colon and `text`. The name is the program
// file's own, or the name it was started under when the system does not say, either with its
// controls made harmless (control_free). The name it was started under comes from outside and
// may hold anything or be empty; empty, the line is `text` alone.
std::string program_message(std::string_view text);

}  // namespace console::posix
