// The terminal display on a pseudo-terminal: frames sized to the terminal, and the size asked
// of a descriptor.
#include "console/terminal/display.hpp"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "console/pc/screen.hpp"
#include "tests/support/terminal_screen.hpp"

namespace {

using console::Screen;
using console::terminal::ColourMode;
using console::terminal::TerminalDisplay;

struct Pty {
    int master = -1;
    int slave = -1;
    Pty(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        if (::openpty(&master, &slave, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "openpty";
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    // Everything written to the terminal so far.
    std::string output() const {
        std::string bytes;
        pollfd readable{master, POLLIN, 0};
        while (::poll(&readable, 1, 200) == 1) {
            char buffer[4096];
            const ssize_t count = ::read(master, buffer, sizeof buffer);
            if (count <= 0) break;
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
        return bytes;
    }
};

void write_text(Screen& screen, std::string_view text) {
    for (const char byte : text) screen.place(static_cast<unsigned char>(byte));
}

// The display asks the terminal's size for every frame and cuts the model to it.
TEST(TerminalDisplay, ShowsTheModelCutToTheTerminalsSize) {
    Pty pty(10, 3);
    // No output processing, as in a terminal session, so the frame arrives as it was written.
    termios modes{};
    ::tcgetattr(pty.slave, &modes);
    ::cfmakeraw(&modes);
    ::tcsetattr(pty.slave, TCSANOW, &modes);

    Screen model(20, 5);
    write_text(model, "first row is long enough");  // rows of 20: "ough" on the second
    TerminalDisplay display(pty.slave, ColourMode::sixteen);
    display.show(model);
    testing_support::TerminalScreen terminal(10, 3);
    terminal.feed(pty.output());
    EXPECT_EQ(terminal.row_text(0), "first row");
    EXPECT_EQ(terminal.row_text(1), "ough");

    winsize larger{};
    larger.ws_col = 20;
    larger.ws_row = 5;
    ASSERT_EQ(::ioctl(pty.master, TIOCSWINSZ, &larger), 0);
    terminal.resize(20, 5);
    display.show(model);
    terminal.feed(pty.output());
    EXPECT_EQ(terminal.row_text(0), "first row is long en");
    EXPECT_EQ(terminal.row_text(1), "ough");
    EXPECT_EQ(terminal.cursor_column(), 4);
    EXPECT_EQ(terminal.cursor_row(), 1);
}

TEST(TerminalDisplay, TerminalSizeIsEightyByTwentyFiveWhenUnknown) {
    Pty pty(132, 43);
    EXPECT_EQ(console::terminal::terminal_size(pty.slave), (std::pair{132, 43}));
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    EXPECT_EQ(console::terminal::terminal_size(pipe_ends[0]), (std::pair{80, 25}));
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    Pty unsized(0, 0);
    EXPECT_EQ(console::terminal::terminal_size(unsized.slave), (std::pair{80, 25}));
}

}  // namespace
