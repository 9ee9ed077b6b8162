/*
 * Waits with a single poll call on one input descriptor and up to two wake descriptors. A normal
 * wait includes the registered wakes, while look uses a temporary object with none and a zero
 * timeout.
 */
#include "console/terminal/key_wait.hpp"

#include <poll.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <utility>

namespace console::terminal {

namespace {

// The most descriptors besides the input that wake a key wait.
constexpr std::size_t most_wakes = 2;

}  // namespace

void KeyWait::wake_on(int fd, std::function<void()> on_wake) {
    assert(wakes_.size() < most_wakes);
    wakes_.push_back({fd, std::move(on_wake)});
}

Readiness KeyWait::wait(int fd, int timeout_ms) {
    return poll_for(fd, timeout_ms, wakes_.size());
}

Readiness KeyWait::look(int fd) {
    return KeyWait{}.poll_for(fd, 0, 0);
}

Readiness KeyWait::poll_for(int fd, int timeout_ms, std::size_t wakes) {
    std::array<pollfd, 1 + most_wakes> watched{};
    watched[0] = {fd, POLLIN, 0};
    for (std::size_t index = 0; index < most_wakes; ++index) {
        // poll skips a negative descriptor and leaves its revents 0, so unused slots never report
        // anything.
        watched[index + 1] = {index < wakes ? wakes_[index].fd : -1, POLLIN, 0};
    }
    for (;;) {
        const int ready = ::poll(watched.data(), watched.size(), timeout_ms);
        // Wakes go before input that is ready too; the unread input makes the next wait return at
        // once.
        for (std::size_t index = 0; ready > 0 && index < wakes; ++index) {
            if (watched[index + 1].revents == 0) continue;
            wakes_[index].on_wake();
            return Readiness::woken;
        }
        // POLLIN decides first, so bytes left after a hang-up are still read.
        if (ready > 0)
            return (watched[0].revents & POLLIN) != 0 ? Readiness::data : Readiness::hang_up;
        if (ready == 0) return Readiness::timeout;
        // An interrupted poll starts again with the full timeout.
        if (errno != EINTR) return Readiness::hang_up;
    }
}

}  // namespace console::terminal
