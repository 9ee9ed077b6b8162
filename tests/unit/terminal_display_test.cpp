// The terminal display on a pseudo-terminal: frames sized to the terminal, and the size asked
// of a descriptor.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>

#include "console/model/screen.hpp"
#include "console/terminal/display.hpp"
#include "tests/support/terminal_screen.hpp"

namespace {

using console::model::Screen;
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
    // No output processing, as in a terminal session, so a frame arrives as it was written.
    void make_raw() const {
        termios modes{};
        ::tcgetattr(slave, &modes);
        ::cfmakeraw(&modes);
        ::tcsetattr(slave, TCSANOW, &modes);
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
    pty.make_raw();

    Screen model(20, 5);
    // Cleared, as every page begins: the screen is the model's from then on.
    model.clear();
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

// Before its first clear the model holds only what was written since the start: it goes out
// from where the shell left the cursor, wrapped as the model wraps it, and the shell's text
// stays. The first clear makes the screen the model's.
TEST(TerminalDisplay, TextBeforeTheFirstClearStandsWhereTheShellLeftTheCursor) {
    Pty pty(10, 4);
    pty.make_raw();
    testing_support::TerminalScreen terminal(10, 4);
    terminal.feed("$ shell\r\n");

    Screen model(10, 4);
    TerminalDisplay display(pty.slave, ColourMode::sixteen);
    write_text(model, "Could not ");
    display.show(model);
    write_text(model, "open");
    display.show(model);
    terminal.feed(pty.output());
    EXPECT_EQ(terminal.row_text(0), "$ shell");
    EXPECT_EQ(terminal.row_text(1), "Could not");
    EXPECT_EQ(terminal.row_text(2), "open");
    EXPECT_EQ(terminal.cursor_row(), 2);
    EXPECT_EQ(terminal.cursor_column(), 4);

    // Two more rows: the terminal scrolls the shell's text away, as the model needs no scroll.
    for (const char* text : {"x", "y"}) {
        model.carriage_return();
        model.line_feed();
        write_text(model, text);
    }
    display.show(model);
    terminal.feed(pty.output());
    EXPECT_EQ(terminal.row_text(0), "Could not");
    EXPECT_EQ(terminal.row_text(1), "open");
    EXPECT_EQ(terminal.row_text(2), "x");
    EXPECT_EQ(terminal.row_text(3), "y");

    model.clear();
    write_text(model, "page");
    display.show(model);
    terminal.feed(pty.output());
    EXPECT_EQ(terminal.row_text(0), "page");
    for (int row = 1; row < 4; ++row) EXPECT_EQ(terminal.row_text(row), "") << "row " << row;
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
