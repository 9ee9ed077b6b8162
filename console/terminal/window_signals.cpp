/*
 * Turns SIGWINCH and SIGHUP into bytes on a non-blocking pipe, so that a poll on its read end
 * wakes. The constructor opens the pipe before it installs the handler, drain() empties it, and
 * the destructor restores the saved actions. Handler and object meet only in file-level variables,
 * hence one object at a time.
 */
#include "console/terminal/window_signals.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstddef>

namespace console::terminal {

namespace {

constexpr std::array<int, 2> window_signals = {SIGWINCH, SIGHUP};

// What the handler needs, set up before it goes in: it only writes a byte and sets a flag.
int wake_fd = -1;
volatile std::sig_atomic_t hang_up_seen = 0;
std::array<struct sigaction, window_signals.size()> previous_actions{};
std::array<bool, window_signals.size()> handled{};

extern "C" void on_window_signal(int signal_number) {
    const int saved_errno = errno;
    if (signal_number == SIGHUP) hang_up_seen = 1;
    const char wake = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(wake_fd, &wake, 1);
    // The handler may run between a failed call and the check of its errno, so the write above
    // must not change it.
    errno = saved_errno;
}

}  // namespace

WindowSignals::WindowSignals() {
    assert(wake_fd < 0 && "one set of window signals per process");
    std::array<int, 2> ends{};
    // Without a pipe no handler goes in, and read_end_ stays -1, which poll skips and the
    // destructor takes as nothing to undo.
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_end_ = ends[0];
    wake_fd = ends[1];
    hang_up_seen = 0;
    struct sigaction action {};
    action.sa_handler = on_window_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t index = 0; index < window_signals.size(); ++index) {
        ::sigaction(window_signals[index], nullptr, &previous_actions[index]);
        handled[index] = previous_actions[index].sa_handler != SIG_IGN;
        if (handled[index]) ::sigaction(window_signals[index], &action, nullptr);
    }
}

WindowSignals::~WindowSignals() {
    if (read_end_ < 0) return;
    // Handlers come out before the pipe closes, or a late signal would write to a closed or reused
    // descriptor.
    for (std::size_t index = 0; index < window_signals.size(); ++index) {
        if (handled[index]) ::sigaction(window_signals[index], &previous_actions[index], nullptr);
    }
    ::close(wake_fd);
    ::close(read_end_);
    wake_fd = -1;
}

void WindowSignals::drain() {
    std::array<char, 64> bytes;
    while (read_end_ >= 0 && ::read(read_end_, bytes.data(), bytes.size()) > 0) {
    }
}

bool WindowSignals::hung_up() const {
    return hang_up_seen != 0;
}

}  // namespace console::terminal
