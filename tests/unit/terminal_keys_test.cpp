// The key sources of the PC console: a terminal's keys as PC codes, and raw bytes from a pipe.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>
#include <vector>

#include "console/key_event.hpp"
#include "console/terminal/keys.hpp"

namespace {

using console::end_of_input;
using console::KeySource;
using console::terminal::ByteKeys;
using console::terminal::TerminalKeyReader;
using console::terminal::TerminalKeys;

// Two connected descriptors: the keyboard side a test types into and the side the program
// reads. Either may be closed early to end the input.
class Connection {
public:
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        close_keyboard();
        if (program_ >= 0) ::close(program_);
    }

    static Connection pipe() {
        int fds[2] = {-1, -1};
        EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        return Connection(fds[1], fds[0]);
    }

    // A pseudo-terminal in raw mode, as the program's terminal is while it reads keys.
    static Connection pseudo_terminal() {
        int master = -1, slave = -1;
        EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios mode{};
        EXPECT_EQ(::tcgetattr(slave, &mode), 0);
        ::cfmakeraw(&mode);
        EXPECT_EQ(::tcsetattr(slave, TCSANOW, &mode), 0);
        return Connection(master, slave);
    }

    void type(std::string_view bytes) {
        EXPECT_EQ(::write(keyboard_, bytes.data(), bytes.size()),
                  static_cast<ssize_t>(bytes.size()));
    }
    void close_keyboard() {
        if (keyboard_ >= 0) ::close(keyboard_);
        keyboard_ = -1;
    }
    int program() const { return program_; }

private:
    Connection(int keyboard, int program) : keyboard_(keyboard), program_(program) {}
    int keyboard_;
    int program_;
};

std::vector<int> read_codes(KeySource& keys, std::size_t count) {
    std::vector<int> codes;
    for (std::size_t index = 0; index < count; ++index) codes.push_back(keys.read_code());
    return codes;
}

TEST(TerminalKeys, TypedAheadKeysComeInOrder) {
    Connection terminal = Connection::pseudo_terminal();
    TerminalKeys keys(terminal.program());
    terminal.type(
        "a\x1b[D\r\x1bOP\x1b"
        "x\x7f");
    EXPECT_EQ(read_codes(keys, 9), (std::vector<int>{'a', 0, 75, 13, 0, 59, 0, 45, 8}));
}

TEST(TerminalKeys, ArrowGivesZeroThenScanCode) {
    Connection terminal = Connection::pseudo_terminal();
    TerminalKeys keys(terminal.program());
    terminal.type("\x1b[A");
    EXPECT_EQ(read_codes(keys, 2), (std::vector<int>{0, 72}));
}

TEST(TerminalKeys, LoneEscapeAfterAPauseIsEscape) {
    Connection terminal = Connection::pseudo_terminal();
    TerminalKeys keys(terminal.program());
    terminal.type("\x1b");
    EXPECT_EQ(keys.read_code(), 27);
    // The bytes after the pause are keys of their own, not the rest of a sequence.
    terminal.type("[A");
    EXPECT_EQ(read_codes(keys, 2), (std::vector<int>{'[', 'A'}));
}

TEST(TerminalKeys, KeysWithoutPcCodeArePassedOver) {
    Connection terminal = Connection::pseudo_terminal();
    TerminalKeys keys(terminal.program());
    terminal.type("\xe2\x82\xac\x1b[200~b");
    EXPECT_EQ(keys.read_code(), 'b');
}

// Reads the keys typed on a terminal that then goes away, and one more.
void read_past_the_end(bool ignore_hang_up) {
    if (ignore_hang_up) ::signal(SIGHUP, SIG_IGN);
    Connection terminal = Connection::pseudo_terminal();
    TerminalKeys keys(terminal.program());
    terminal.type("q\x1b");
    terminal.close_keyboard();
    if (keys.read_code() == 'q' && keys.read_code() == 27) keys.read_code();
    std::exit(0);
}

// A terminal whose input ends is gone: the keys typed before still count, then the process ends
// as the terminal's hang-up ends it, also where no hang-up signal comes, as from a terminal that
// is not the controlling one; where the signal is ignored, with its status all the same.
TEST(TerminalKeysDeathTest, ATerminalWhoseInputEndsEndsTheProcessAsItsHangUpDoes) {
    EXPECT_EXIT(read_past_the_end(false), testing::KilledBySignal(SIGHUP), "");
    EXPECT_EXIT(read_past_the_end(true), testing::ExitedWithCode(128 + SIGHUP), "");
}

TEST(TerminalKeyReader, GivesKeyEvents) {
    Connection pipe = Connection::pipe();
    TerminalKeyReader reader(pipe.program());
    pipe.type("\x1b[1;5C\x1b[24~");
    pipe.close_keyboard();
    using console::Key;
    using console::named_key;
    EXPECT_EQ(reader.next_event(), named_key(Key::right, console::modifier::ctrl));
    EXPECT_EQ(reader.next_event(), named_key(Key::f12));
    EXPECT_EQ(reader.next_event(), std::nullopt);
    EXPECT_EQ(reader.next_event(), std::nullopt);
}

TEST(ByteKeys, EveryByteIsAKeyCode) {
    Connection pipe = Connection::pipe();
    ByteKeys keys(pipe.program());
    pipe.type(std::string_view("a\0\x1b[A\x7f\xff", 7));
    pipe.close_keyboard();
    EXPECT_EQ(read_codes(keys, 9),
              (std::vector<int>{'a', 0, 27, '[', 'A', 127, 255, end_of_input, end_of_input}));
}

// A wake descriptor readable while the pipe has no byte is answered at once, and the wait for
// the byte goes on: here the answer types the next key, or ends the input.
TEST(ByteKeys, AWakeWhileNoByteHasComeIsAnsweredAndTheWaitGoesOn) {
    const struct {
        const char* label;
        std::string_view typed_on_wake;
        bool close_on_wake;
        int code;
    } cases[] = {
        {"a key typed after the wake", "k", false, 'k'},
        {"the input ended after the wake", "", true, end_of_input},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Connection pipe = Connection::pipe();
        Connection wake = Connection::pipe();
        ByteKeys keys(pipe.program());
        int wakes = 0;
        keys.key_wait().wake_on(wake.program(), [&] {
            char byte = 0;
            EXPECT_EQ(::read(wake.program(), &byte, 1), 1);
            ++wakes;
            pipe.type(c.typed_on_wake);
            if (c.close_on_wake) pipe.close_keyboard();
        });
        wake.type("w");
        EXPECT_EQ(keys.read_code(), c.code);
        EXPECT_EQ(wakes, 1);
    }
}

}  // namespace
