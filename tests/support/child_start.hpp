// What every driver of a child program does alike: its environment, the argument vectors exec
// takes, the signal settings it must not inherit, and the status it ends with.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

// The variables of this process, name and value.
using Environment = std::vector<std::pair<std::string, std::string>>;
Environment current_environment();
void unset_variable(Environment& variables, std::string_view name);
void set_variable(Environment& variables, const std::string& name, const std::string& value);
// NAME=value entries, as exec takes them.
std::vector<std::string> environment_entries(const Environment& variables);

// Pointers to the strings, closed by a null, for exec; valid while the strings are.
std::vector<char*> null_terminated(std::vector<std::string>& strings);

// In a forked child before exec: an empty signal mask and every signal at its default, since
// both would survive exec. Only system calls, so it is safe after fork.
void reset_signals_for_exec();

// The status a shell would show: the exit status, or 128 + the signal that ended the program.
int exit_status(int wait_status);

// Kills the child and its process group and reaps it. A killed process ends at once, unless
// the kernel holds it in a wait that nothing interrupts; such a one is left behind after a few
// seconds rather than holding the test for ever.
void kill_and_reap(pid_t child);

}  // namespace testing_support
