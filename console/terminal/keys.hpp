// Key sources of the PC console on Linux: the terminal, whose key sequences are decoded, and
// a standard input that is not a terminal, where every byte is a key code.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "console/device.hpp"
#include "console/key_event.hpp"
#include "console/pc/key_codes.hpp"
#include "console/terminal/key_decoder.hpp"
#include "console/terminal/key_wait.hpp"

namespace console::terminal {

// Reads key presses from a terminal already in raw mode. The descriptor stays the caller's.
class TerminalKeyReader {
public:
    explicit TerminalKeyReader(int fd) : fd_(fd) {}
    // Waits for the next key press; nothing once the terminal has no more input (end of file,
    // an I/O error or a hang-up), and nothing on every call after that.
    std::optional<KeyEvent> next_event();
    // The next key press already typed, without waiting for one; nothing when none is. Only
    // the rest of a key sequence that has begun is waited for, as briefly as next_event does.
    std::optional<KeyEvent> typed_event();
    // True once the terminal has no more input and every key typed before that was taken.
    bool ended() const { return ended_ && decoded_.empty(); }
    // What wakes a wait for the next key press.
    KeyWait& key_wait() { return wait_; }

private:
    // Reads what the terminal has and decodes it, waiting for the rest of a key sequence.
    void read_more();
    void end_input();
    std::optional<KeyEvent> take_decoded();

    int fd_;
    KeyDecoder decoder_;
    std::deque<KeyEvent> decoded_;  // keys typed ahead, in order
    bool ended_ = false;
    KeyWait wait_;
};

// The terminal's key presses as the PC key codes a program reads.
class TerminalKeys final : public KeySource {
public:
    explicit TerminalKeys(int fd) : reader_(fd) {}
    int read_code() override;
    KeyWait& key_wait() { return reader_.key_wait(); }

private:
    TerminalKeyReader reader_;
    pc::PcKeyCodes codes_;
    std::size_t next_code_ = 0;
};

// A standard input that is not a terminal: one byte is one key code, without decoding. Only
// the byte read is taken from the input, so what follows the last key stays unread.
class ByteKeys final : public KeySource {
public:
    explicit ByteKeys(int fd) : fd_(fd) {}
    int read_code() override;
    // What wakes a wait for the next byte.
    KeyWait& key_wait() { return wait_; }

private:
    int fd_;
    bool ended_ = false;
    KeyWait wait_;
};

}  // namespace console::terminal
