#include "console/terminal/keys.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <span>
#include <vector>

namespace console::terminal {

namespace {

// How long a pending Escape or an unfinished sequence waits for its next byte. A terminal
// sends a key's sequence in one go; a person pressing Escape and then another key is slower.
constexpr int sequence_wait_ms = 25;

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
           (decoder_.waiting() || KeyWait::look(fd_) != Readiness::timeout)) {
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
    switch (wait_.wait(fd_, decoder_.waiting() ? sequence_wait_ms : -1)) {
        case Readiness::woken:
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
        codes_ = pc::pc_key_codes(*event);
        next_code_ = 0;
    }
    return codes_.codes[next_code_++];
}

// The byte is read only once the input has one (or has ended), so a wake-up while none has come
// is answered at once. A non-blocking input that has none after all is waited for again.
int ByteKeys::read_code() {
    if (ended_) return end_of_input;
    unsigned char byte = 0;
    for (;;) {
        if (wait_.wait(fd_, -1) == Readiness::woken) continue;
        const ssize_t got = ::read(fd_, &byte, 1);
        if (got == 1) return byte;
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        ended_ = true;
        return end_of_input;
    }
}

}  // namespace console::terminal
