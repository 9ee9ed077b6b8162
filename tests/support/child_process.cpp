#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "tests/support/child_start.hpp"
#include "tests/support/poll_until.hpp"

namespace testing_support {

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

std::array<int, 2> make_pipe() {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) fail("pipe2");
    return ends;
}

void close_descriptor(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

std::vector<std::string> child_environment(const ChildOptions& options) {
    Environment variables = current_environment();
    for (const auto& [name, value] : options.environment) {
        if (value) {
            set_variable(variables, name, *value);
        } else {
            unset_variable(variables, name);
        }
    }
    return environment_entries(variables);
}

// Everything the child needs, made before the fork: after it the child only makes system calls.
struct Launch {
    char* const* arguments;
    char* const* environment;
    const char* working_directory;  // null to stay where the test runs
    pid_t parent;
    int input, output, error, inherited;
    int exec_failure;  // the child writes its errno here when it cannot start the program
};

[[noreturn]] void give_up(const Launch& launch) {
    const int error = errno;
    const ssize_t ignored = write(launch.exec_failure, &error, sizeof error);
    static_cast<void>(ignored);
    _exit(127);
}

[[noreturn]] void run_child(const Launch& launch) {
    setsid();
    // The program must not outlive a test that crashes.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != launch.parent) _exit(127);
    dup2(launch.input, STDIN_FILENO);
    dup2(launch.output, STDOUT_FILENO);
    dup2(launch.error, STDERR_FILENO);
    if (launch.inherited >= 0) fcntl(launch.inherited, F_SETFD, 0);

    // Ignored signals and the signal mask survive exec; the program starts with neither.

    reset_signals_for_exec();

    if (launch.working_directory != nullptr && chdir(launch.working_directory) != 0) {
        give_up(launch);
    }
    execvpe(launch.arguments[0], launch.arguments, launch.environment);
    give_up(launch);
}

// Reads what the pipe holds; closes it at its end.
void drain(int& fd, std::string& into) {
    std::array<char, 65536> buffer;
    while (fd >= 0) {
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        if (count > 0) {
            into.append(buffer.data(), static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            return;
        } else {
            close_descriptor(fd);
        }
    }
}

}  // namespace

ChildProcess::ChildProcess(const ChildOptions& options) {
    if (options.command.empty()) throw std::invalid_argument("a child process needs a command");
    std::vector<std::string> arguments = options.command;
    std::vector<std::string> environment = child_environment(options);
    const std::vector<char*> argument_pointers = null_terminated(arguments);
    const std::vector<char*> environment_pointers = null_terminated(environment);

    int nothing = open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing < 0) fail("open /dev/null");
    std::array<int, 2> output = make_pipe();
    std::array<int, 2> error = make_pipe();
    std::array<int, 2> exec_failure = make_pipe();
    const Launch launch = {
        argument_pointers.data(),
        environment_pointers.data(),
        options.working_directory.empty() ? nullptr : options.working_directory.c_str(),
        getpid(),
        nothing,
        output[1],
        error[1],
        options.inherited_descriptor,
        exec_failure[1],
    };
    child_ = fork();
    if (child_ == 0) run_child(launch);
    const int fork_error = errno;
    for (int* fd : {&nothing, &output[1], &error[1], &exec_failure[1]}) close_descriptor(*fd);
    output_pipe_ = output[0];
    error_pipe_ = error[0];
    if (child_ < 0) {
        close_descriptor(output_pipe_);
        close_descriptor(error_pipe_);
        close_descriptor(exec_failure[0]);
        errno = fork_error;
        fail("fork");
    }

    for (const int fd : {output_pipe_, error_pipe_}) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }

    // The failure pipe closes without a word when exec succeeds. A child that neither runs the
    // program nor fails to (its working directory hanging) counts as not started.
    int child_error = 0;
    ssize_t count = 0;
    pollfd started = {exec_failure[0], POLLIN, 0};
    while (poll(&started, 1, static_cast<int>(default_wait.count())) < 0 && errno == EINTR) {
    }
    if ((started.revents & (POLLIN | POLLHUP)) == 0) {
        child_error = ETIMEDOUT;
        count = 1;
    } else {
        while ((count = read(exec_failure[0], &child_error, sizeof child_error)) < 0 &&
               errno == EINTR) {
        }
    }
    close_descriptor(exec_failure[0]);
    if (count > 0) {
        kill_and_reap(child_);
        close_descriptor(output_pipe_);
        close_descriptor(error_pipe_);
        throw std::runtime_error("cannot run " + options.command.front() + ": " +
                                 std::strerror(child_error));
    }
}

ChildProcess::~ChildProcess() {
    if (!reaped()) kill_and_reap(child_);
    close_descriptor(output_pipe_);
    close_descriptor(error_pipe_);
}

std::optional<int> ChildProcess::wait_exit(std::chrono::milliseconds timeout) {
    // Looked at often, since a program can end without a last byte of output to wake the wait.
    const auto collect_meanwhile = [this](std::chrono::milliseconds wait) { collect(wait); };
    if (!poll_until([&] { return reaped(); }, timeout, std::chrono::milliseconds(10),
                    collect_meanwhile)) {
        return std::nullopt;
    }
    collect(std::chrono::milliseconds(0));
    return exit_status_;
}

int ChildProcess::stop() {
    if (reaped()) return *exit_status_;
    kill_group(SIGTERM);
    if (const std::optional<int> status = wait_exit()) return *status;
    kill_group(SIGKILL);
    // A killed process ends at once, unless the kernel holds it in a wait nothing interrupts.
    return wait_exit().value_or(128 + SIGKILL);
}

bool ChildProcess::reaped() {
    if (exit_status_) return true;
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) != child_) return false;
    exit_status_ = exit_status(status);
    return true;
}

void ChildProcess::collect(std::chrono::milliseconds wait) {
    std::array<pollfd, 2> watched{};
    nfds_t count = 0;
    for (const int fd : {output_pipe_, error_pipe_}) {
        if (fd >= 0) watched[count++] = {fd, POLLIN, 0};
    }
    if (count == 0) {
        // Nothing to read: the wait is only for the program to end.
        poll(nullptr, 0, static_cast<int>(wait.count()));
        return;
    }
    if (poll(watched.data(), count, static_cast<int>(wait.count())) < 0 && errno != EINTR) {
        fail("poll");
    }
    drain(output_pipe_, output_);
    drain(error_pipe_, error_output_);
}

void ChildProcess::kill_group(int signal_number) const {
    kill(-child_, signal_number);  // the program and whatever it started
    kill(child_, signal_number);   // in case it had not made its own session yet
}

}  // namespace testing_support
