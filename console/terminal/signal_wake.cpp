/*
 * Turns signals into bytes on a non-blocking pipe, so that a poll can wait for them beside other
 * input. The handler marks the signal in file-level tables, which it shares with the object
 * because it receives nothing but a signal number, and then writes a byte. A woken caller should
 * drain() before it calls take(): a signal landing between the two then leaves its byte for the
 * next poll.
 */
#include "console/terminal/signal_wake.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstddef>

namespace console::terminal {

namespace {

constexpr std::size_t most_signals = 4;

// What the handler needs, set up before it goes in: it only writes a byte and sets flags.
int wake_fd = -1;
std::size_t watched_count = 0;
std::array<int, most_signals> watched{};
std::array<volatile std::sig_atomic_t, most_signals> pending{};
// Unlike pending, not cleared by take(), so seen() stays true afterwards.
std::array<volatile std::sig_atomic_t, most_signals> ever{};
std::array<struct sigaction, most_signals> previous_actions{};
std::array<bool, most_signals> handled{};

extern "C" void on_wake_signal(int signal_number) {
    const int saved_errno = errno;
    for (std::size_t index = 0; index < watched_count; ++index) {
        if (watched[index] != signal_number) continue;
        // Marked before the write, so whoever the byte wakes finds the flag set.
        pending[index] = 1;
        ever[index] = 1;
    }
    const char wake = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(wake_fd, &wake, 1);
    errno = saved_errno;
}

std::size_t index_of(int signal_number) {
    for (std::size_t index = 0; index < watched_count; ++index) {
        if (watched[index] == signal_number) return index;
    }
    // One past the last valid index, so callers must compare before indexing.
    return most_signals;
}

}  // namespace

SignalWake::SignalWake(std::initializer_list<int> signals) {
    assert(wake_fd < 0 && "one set of waking signals per process");
    assert(signals.size() <= most_signals);
    std::array<int, 2> ends{};
    // Without a pipe no handler goes in: the signals keep their actions, and fd() stays -1.
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) return;
    read_end_ = ends[0];
    wake_fd = ends[1];
    watched_count = 0;
    for (const int signal_number : signals) {
        pending[watched_count] = 0;
        ever[watched_count] = 0;
        watched[watched_count++] = signal_number;
    }
    struct sigaction action {};
    action.sa_handler = on_wake_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t index = 0; index < watched_count; ++index) {
        ::sigaction(watched[index], nullptr, &previous_actions[index]);
        handled[index] = previous_actions[index].sa_handler != SIG_IGN;
        if (handled[index]) ::sigaction(watched[index], &action, nullptr);
    }
}

SignalWake::~SignalWake() {
    if (read_end_ < 0) return;
    for (std::size_t index = 0; index < watched_count; ++index) {
        // Handlers go before the pipe closes, or a late signal would write to a closed or reused
        // descriptor.
        if (handled[index]) ::sigaction(watched[index], &previous_actions[index], nullptr);
    }
    ::close(wake_fd);
    ::close(read_end_);
    wake_fd = -1;
    watched_count = 0;
}

void SignalWake::drain() {
    std::array<char, 64> bytes;
    // An empty pipe makes read() fail instead of block, which ends the loop: 100 waiting bytes
    // take reads of 64 and 36, then a failing one.
    while (read_end_ >= 0 && ::read(read_end_, bytes.data(), bytes.size()) > 0) {
    }
}

bool SignalWake::take(int signal_number) {
    const std::size_t index = index_of(signal_number);
    if (index == most_signals || pending[index] == 0) return false;
    // Several arrivals before this point count as one.
    pending[index] = 0;
    return true;
}

bool SignalWake::seen(int signal_number) const {
    const std::size_t index = index_of(signal_number);
    return index != most_signals && ever[index] != 0;
}

}  // namespace console::terminal
