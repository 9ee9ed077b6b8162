#include "console/terminal/keys.hpp"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <span>
#include <utility>
#include <vector>

namespace console::terminal {

namespace {

// How long a pending Escape or an unfinished sequence waits for its next byte. A terminal
// sends a key's sequence in one go; a person pressing Escape and then another key is slower.
constexpr int sequence_wait_ms = 25;

enum class Readiness { data, timeout, hang_up, woken };

// The most descriptors besides the keyboard that wake a key wait.
constexpr std::size_t most_wakes = 2;

// Waits for input, -1 meaning without a time limit, or until one of wake_fds is readable; which
// one goes to `woken`.
Readiness wait_for_input(int fd, int timeout_ms, std::span<const int> wake_fds = {},
                         std::size_t* woken = nullptr) {
    std::array<pollfd, 1 + most_wakes> watched{};
    watched[0] = {fd, POLLIN, 0};
    for (std::size_t index = 0; index < most_wakes; ++index) {
        watched[index + 1] = {index < wake_fds.size() ? wake_fds[index] : -1, POLLIN, 0};
    }
    for (;;) {
        const int ready = ::poll(watched.data(), watched.size(), timeout_ms);
        for (std::size_t index = 0; ready > 0 && index < wake_fds.size(); ++index) {
            if (watched[index + 1].revents == 0) continue;
            if (woken != nullptr) *woken = index;
            return Readiness::woken;
        }
        if (ready > 0)
            return (watched[0].revents & POLLIN) != 0 ? Readiness::data : Readiness::hang_up;
        if (ready == 0) return Readiness::timeout;
        if (errno != EINTR) return Readiness::hang_up;
    }
}

// Reads what is there; 0 bytes at end of file or on an error such as EIO after a hang-up, -1
// when a terminal in non-blocking mode has nothing after all.
ssize_t read_some(int fd, std::span<unsigned char> buffer) {
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got >= 0) return got;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
        if (errno != EINTR) return 0;
    }
}

}  // namespace

std::optional<KeyEvent> TerminalKeyReader::next_event() {
    while (decoded_.empty() && !ended_) read_more();
    return take_decoded();
}

std::optional<KeyEvent> TerminalKeyReader::typed_event() {
    while (decoded_.empty() && !ended_ &&
           (decoder_.waiting() || wait_for_input(fd_, 0) != Readiness::timeout)) {
        read_more();
    }
    return take_decoded();
}

std::optional<KeyEvent> TerminalKeyReader::take_decoded() {
    if (decoded_.empty()) return std::nullopt;
    const KeyEvent event = decoded_.front();
    decoded_.pop_front();
    return event;
}

void TerminalKeyReader::read_more() {
    std::vector<KeyEvent> keys;
    std::array<int, most_wakes> wake_fds{};
    for (std::size_t index = 0; index < wakes_.size(); ++index) wake_fds[index] = wakes_[index].fd;
    std::size_t woken = 0;
    switch (wait_for_input(fd_, decoder_.waiting() ? sequence_wait_ms : -1,
                           std::span(wake_fds.data(), wakes_.size()), &woken)) {
        case Readiness::woken:
            wakes_[woken].on_wake();
            return;
        case Readiness::timeout:
            decoder_.timeout(keys);
            break;
        case Readiness::hang_up:
            end_input();
            return;
        case Readiness::data: {
            std::array<unsigned char, 256> buffer;
            const ssize_t got = read_some(fd_, buffer);
            if (got == 0) return end_input();
            if (got < 0) return;
            for (ssize_t index = 0; index < got; ++index) {
                decoder_.feed(buffer[static_cast<std::size_t>(index)], keys);
            }
            break;
        }
    }
    decoded_.insert(decoded_.end(), keys.begin(), keys.end());
}

void TerminalKeyReader::wake_on(int fd, std::function<void()> on_wake) {
    assert(wakes_.size() < most_wakes);
    wakes_.push_back({fd, std::move(on_wake)});
}

void TerminalKeyReader::end_input() {
    // A last Escape still counts as the key.
    std::vector<KeyEvent> keys;
    decoder_.timeout(keys);
    decoded_.insert(decoded_.end(), keys.begin(), keys.end());
    ended_ = true;
}

int TerminalKeys::read_code() {
    while (next_code_ == codes_.count) {
        const std::optional<KeyEvent> event = reader_.next_event();
        if (!event) return end_of_input;
        // A key the PC has no code for gives no codes and is passed over.
        codes_ = pc_key_codes(*event);
        next_code_ = 0;
    }
    return codes_.codes[next_code_++];
}

int ByteKeys::read_code() {
    if (ended_) return end_of_input;
    unsigned char byte = 0;
    for (;;) {
        const ssize_t got = ::read(fd_, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && errno == EINTR) continue;
        // An input in non-blocking mode has no byte yet: wait for one.
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd readable{fd_, POLLIN, 0};
            if (::poll(&readable, 1, -1) >= 0 || errno == EINTR) continue;
        }
        ended_ = true;
        return end_of_input;
    }
}

}  // namespace console::terminal
