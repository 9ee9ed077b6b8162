// What the kernel shows of a program under test that no output announces: its children, whether
// it is stopped, which files it has open. A shell's job and a loading program are watched so.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// The children of a process, as the kernel lists them.
std::vector<pid_t> children_of(pid_t parent);

// Whether the process is stopped, from the state the kernel shows for it.
bool is_stopped(pid_t pid);

// Whether the process runs `program` (its path) and has `path` open: a program loading from a
// file. Until the program runs, the process is a copy of its starter, which holds files of its
// own.
bool has_open(pid_t pid, const std::string& program, const std::string& path);

// Whether a process other than this one has `path` open, such as a program that runs under
// another's name (an emulator's loader) loading from it.
bool opened_by_another_process(const std::string& path);

// The whole of a small file, or nothing when there is none yet.
std::string contents_of(const std::string& path);

// A pipe named `path` whose writer, the descriptor returned (-1 when it cannot be made), never
// writes: a program that opens it finds a writer there and waits for verse for ever.
int silent_pipe_at(const std::string& path);

}  // namespace testing_support
