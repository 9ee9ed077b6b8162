// A program the tests start as a plain child process, as a desktop starts one: no terminal, its
// standard input /dev/null, its standard output and error collected, in a session of its own.
// It is killed when the test process goes, and every wait has a timeout, so a program that
// hangs fails its test instead of outliving it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/pty_session.hpp"

namespace testing_support {

struct ChildOptions {
    // The program, looked up on PATH when it has no slash, and its arguments.
    std::vector<std::string> command;
    std::string working_directory;  // empty: where the test runs
    // Set on top of the test's own environment; a variable without a value is removed.
    std::vector<std::pair<std::string, std::optional<std::string>>> environment;
    // A descriptor the program inherits under its own number, -1 for none.
    int inherited_descriptor = -1;
};

class ChildProcess {
public:
    // Throws std::runtime_error, with the reason, when the program cannot be started.
    explicit ChildProcess(const ChildOptions& options);
    // Kills the program and its process group if it still runs, and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status, 128 + the signal number when a signal ended the program, or nothing
    // when it still runs at the timeout. Its output keeps being collected meanwhile.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = default_wait);
    // Asks the program to end with SIGTERM and waits for it; SIGKILL if it does not end.
    int stop();

    pid_t pid() const { return child_; }
    // What the program wrote so far, as far as a wait has collected it.
    const std::string& output() const { return output_; }
    const std::string& error_output() const { return error_output_; }

private:
    bool reaped();
    // Collects what is waiting in the output pipes, waiting up to `wait` for some.
    void collect(std::chrono::milliseconds wait);
    void kill_group(int signal_number) const;

    pid_t child_ = -1;
    std::optional<int> exit_status_;
    int output_pipe_ = -1;
    int error_pipe_ = -1;
    std::string output_;
    std::string error_output_;
};

}  // namespace testing_support
