#include "bench/pty_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "tests/support/child_start.hpp"

namespace bench {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// After the fork only system calls: the arguments are ready before it.
[[noreturn]] void run_child(int terminal, char* const* arguments) {
    setsid();
    ioctl(terminal, TIOCSCTTY, 0);
    for (const int standard_fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        dup2(terminal, standard_fd);
    }
    // The driver's own signal settings must not reach the program.
    testing_support::reset_signals_for_exec();
    execvp(arguments[0], arguments);
    _exit(127);
}

}  // namespace

PtyProgram::PtyProgram(const std::vector<std::string>& command, int columns, int rows) {
    std::vector<std::string> words = command;
    std::vector<char*> arguments;
    for (std::string& word : words) arguments.push_back(word.data());
    arguments.push_back(nullptr);

    winsize size = {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    int terminal = -1;
    if (openpty(&master_, &terminal, nullptr, nullptr, &size) != 0) fail("openpty");
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(terminal, F_SETFD, FD_CLOEXEC);
    pid_ = fork();
    if (pid_ == 0) run_child(terminal, arguments.data());
    close(terminal);
    if (pid_ < 0) fail("fork");
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    // The C library's own declaration is not usable from C++ everywhere yet.
    process_fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (process_fd_ < 0) fail("pidfd_open");
}

PtyProgram::~PtyProgram() {
    if (!reaped_) {
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
    close(process_fd_);
    close(master_);
}

void PtyProgram::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(master_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
        } else if (written < 0 && errno == EAGAIN) {
            pollfd writable{master_, POLLOUT, 0};
            poll(&writable, 1, 100);
        } else if (written < 0 && errno != EINTR) {
            fail("typing on the terminal");
        }
    }
}

PtyProgram::Event PtyProgram::wait(std::chrono::milliseconds timeout, std::string& output) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (!ended_) {
        std::array<pollfd, 2> watched = {{{process_fd_, POLLIN, 0}, {master_, POLLIN, 0}}};
        const nfds_t count = output_closed_ ? 1 : 2;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const int ready = poll(watched.data(), count, static_cast<int>(std::max(left.count(), 0L)));
        if (ready < 0 && errno != EINTR) fail("poll");
        if (ready == 0) return Event::timeout;
        if (ready < 0) continue;
        if (watched[0].revents != 0) {
            ended_ = true;
            end_time_ = Clock::now();
            drain_output(output);
            return Event::ended;
        }
        if (watched[1].revents != 0 && read_output(output)) return Event::output;
    }
    return Event::ended;
}

// Reads what the terminal holds; true when any bytes came. The end of the output (every copy of
// the terminal closed) stops the watching of it.
bool PtyProgram::read_output(std::string& output) {
    bool received = false;
    std::array<char, 65536> buffer;
    while (!output_closed_) {
        const ssize_t count = read(master_, buffer.data(), buffer.size());
        if (count > 0) {
            output.append(buffer.data(), static_cast<std::size_t>(count));
            received = true;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            break;
        } else {
            output_closed_ = true;
        }
    }
    return received;
}

// The terminal passes on what was written to it a moment later, so output the program wrote
// just before its end may still be on the way.
void PtyProgram::drain_output(std::string& output) {
    constexpr int last_output_wait_ms = 100;
    pollfd readable{master_, POLLIN, 0};
    while (!output_closed_ && poll(&readable, 1, last_output_wait_ms) > 0) read_output(output);
}

int PtyProgram::reap() {
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0) {
        if (errno != EINTR) fail("waitpid");
    }
    reaped_ = true;
    if (!ended_) {
        ended_ = true;
        end_time_ = Clock::now();
    }
    return testing_support::exit_status(status);
}

}  // namespace bench
