// The terminal standing in for a text window, on a pseudo-terminal: what the device sends is
// decoded by a terminal emulator and checked by its effect, and keys typed on the terminal come
// back as the window's events.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/terminal/window_device.hpp"
#include "tests/support/terminal_screen.hpp"

namespace {

using console::KeyEvent;
using console::model::Position;
using console::model::TextWindow;
using console::model::WindowKind;
using console::terminal::ColourMode;
using console::terminal::TerminalWindowDevice;
using testing_support::Rgb;
using testing_support::TerminalScreen;

// The emulator reports each cell's colours as resolved RGB values, so the tests compare what the
// user would see and not which colour sequence the device chose.
constexpr Rgb black{0, 0, 0};
constexpr Rgb white{255, 255, 255};
// The test terminal's own colours.
constexpr Rgb default_foreground{0xAA, 0xAA, 0xAA};
// Equal to black, so a background check cannot tell the terminal's own background from a painted
// black one. It does tell either from the white of mirtcwin's window.
constexpr Rgb default_background{0, 0, 0};
constexpr char32_t box = U'\u25AF';

// A pseudo-terminal whose program side the device uses and whose other side the test reads
// into a terminal emulator and types on.
class Terminal {
public:
    // The size goes both to the emulator and to the pseudo-terminal. The two must agree, because
    // the device asks the pseudo-terminal for its size while the tests look at the emulator's
    // cells.
    Terminal(int columns, int rows) : screen_(columns, rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        if (::openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) {
            ADD_FAILURE() << "openpty: " << std::strerror(errno);
        }
        ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    // A device built on fd() must be gone before this runs, since the slave side is closed here.
    // The tests get that by declaring the Terminal first: locals are destroyed in reverse order.
    ~Terminal() {
        hang_up();
        ::close(slave_);
    }
    // A copy would close the same two descriptors a second time.
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    int fd() const { return slave_; }

    // What the device sent so far, decoded. The device writes before it returns, so all of
    // it is there to read.
    const TerminalScreen& screen() {
        std::array<char, 4096> buffer;
        ssize_t count = 0;
        // The master side is non-blocking, so once everything sent has been read the next read
        // returns -1 and the loop ends instead of waiting. After hang_up() the read fails at once
        // and the emulator keeps its last contents.
        while ((count = ::read(master_, buffer.data(), buffer.size())) > 0) {
            screen_.feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)));
        }
        // This is the one emulator, not a snapshot: a later call to screen() or resize() also
        // changes what an earlier reference shows.
        return screen_;
    }
    // What the user's terminal showed before the program.
    void feed_earlier(std::string_view bytes) { screen_.feed(bytes); }

    // Bytes written to the master side arrive as input on the slave side, just as if a user had
    // pressed the keys. A short write fails the test, because the keys would then be incomplete.
    void type(std::string_view keys) {
        EXPECT_EQ(::write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    }
    void resize(int columns, int rows) {
        // Output sent for the old size is decoded first. Otherwise it would be laid out on an
        // emulator that already has the new size.
        screen();
        screen_.resize(columns, rows);
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(master_, TIOCSWINSZ, &size);
    }
    void hang_up() {
        if (master_ >= 0) ::close(master_);
        // The -1 lets a test hang up early and the destructor call this again without closing a
        // descriptor twice.
        master_ = -1;
    }

private:
    TerminalScreen screen_;
    int master_ = -1;
    int slave_ = -1;
};

// Keeps what pump() reports so that a test can compare it afterwards. Breaks and scrolling are
// dropped because no test here looks at them.
class RecordedEvents final : public console::WindowEvents {
public:
    std::vector<KeyEvent> keys;
    std::vector<std::pair<int, int>> sizes;
    int close_requests = 0;

    void typed(const KeyEvent& key) override { keys.push_back(key); }
    void break_pressed() override {}
    void close_requested() override { ++close_requests; }
    void resized(int columns, int rows) override { sizes.emplace_back(columns, rows); }
    void scrolled_to(Position) override {}
};

// A window whose every cell tells where it is: row r, column c holds 'A' + (r + c) % 26. The
// last cell stays blank, since writing it would scroll.
void fill_with_pattern(TextWindow& window) {
    // The text is written as one run without line ends: filling the last column already moves the
    // cursor to the next row. Row 3, column 5 holds 'A' + 8, an 'I', so a view that is off by one
    // row or one column shows the wrong letter everywhere.
    std::string bytes;
    for (int row = 0; row < TextWindow::height; ++row) {
        for (int column = 0; column < TextWindow::width; ++column) {
            // This leaves only the inner loop, but it happens on the last row, so the outer loop
            // ends as well.
            if (row == TextWindow::height - 1 && column == TextWindow::width - 1) break;
            bytes += static_cast<char>('A' + (row + column) % 26);
        }
    }
    window.write(bytes);
}

TEST(TerminalWindowDevice, ShowsCellsAsWindows1252CharactersAndNoByteRaw) {
    Terminal terminal(80, 25);
    TerminalWindowDevice device(terminal.fd(), terminal.fd(), ColourMode::sixteen);
    TextWindow window(WindowKind::mirtcwin);
    window.open();
    // These 14 bytes fill columns 0 to 13, one cell each, because mirtcwin's window stores control
    // bytes such as Escape as cells. The X therefore stands at column 13, after the box, the
    // bracket, "31" and "m".
    window.write("A\x80\xE9\x93\xFF\x01\x7F\x81\x1b[31mX");
    device.create(window);

    struct Case {
        int column;
        char32_t expected;
        const char* label;
    };
    const Case cases[] = {
        {0, U'A', "ASCII"},
        {1, U'\u20AC', "0x80 is the euro sign"},
        {2, U'\u00E9', "0xE9 is e acute"},
        {3, U'\u201C', "0x93 is a left double quotation mark"},
        {4, U' ', "255 is placed as a blank in mirtcwin's window"},
        {5, box, "a control byte shows as a box"},
        {6, box, "DEL shows as a box"},
        {7, box, "an unassigned byte shows as a box"},
        {8, box, "Escape shows as a box, so it starts no sequence"},
        {9, U'[', "the rest of the would-be sequence is text"},
        {13, U'X', "and changes no colour"},
    };
    const TerminalScreen& screen = terminal.screen();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(screen.cell(c.column, 0).character, c.expected) << screen.dump();
    }
    // A raw Escape would have turned "[31m" into a colour change and made the X red.
    EXPECT_EQ(screen.cell(13, 0).foreground, black);
}

TEST(TerminalWindowDevice, ColoursAreBlackOnWhiteForMirtcwinAndTheTerminalsOwnForWinmirt) {
    struct Case {
        const char* label;
        WindowKind kind;
        ColourMode mode;
        Rgb foreground, background;
    };
    // Both colour modes must end in the same RGB values, so the choice of mode does not alter how
    // mirtcwin's window looks.
    const Case cases[] = {
        {"mirtcwin, 16 colours", WindowKind::mirtcwin, ColourMode::sixteen, black, white},
        {"mirtcwin, 24-bit", WindowKind::mirtcwin, ColourMode::true_colour, black, white},
        {"winmirt", WindowKind::winmirt, ColourMode::sixteen, default_foreground,
         default_background},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Larger than the window: around it the terminal keeps its own colours.
        Terminal terminal(90, 30);
        TerminalWindowDevice device(terminal.fd(), terminal.fd(), c.mode);
        TextWindow window(c.kind);
        window.open();
        window.write("text");
        device.create(window);
        const TerminalScreen& screen = terminal.screen();
        // Opposite corners of the 80 by 25 window. The second was never written to, so this also
        // checks that blank cells are painted in the window's colours.
        for (const Position cell : {Position{0, 0}, Position{79, 24}}) {
            EXPECT_EQ(screen.cell(cell.column, cell.row).foreground, c.foreground);
            EXPECT_EQ(screen.cell(cell.column, cell.row).background, c.background);
        }
        // The first cell to the right of the window and the first one below it.
        for (const Position outside : {Position{80, 0}, Position{0, 25}}) {
            EXPECT_EQ(screen.cell(outside.column, outside.row).background, default_background);
        }
    }
}

TEST(TerminalWindowDevice, TheTitleIsTheWindowsAndTheUsersComesBackWhenTheWindowCloses) {
    Terminal terminal(80, 25);
    // The terminal starts with "older" already saved on its title stack and "the user's" as the
    // current title. A device that restored the title once too often would bring "older" back.
    terminal.feed_earlier("\x1b]2;older\a\x1b[22;2t\x1b]2;the user's\ashell output");
    {
        TerminalWindowDevice device(terminal.fd(), terminal.fd(), ColourMode::sixteen);
        TextWindow window(WindowKind::mirtcwin);
        // The path carries an Escape and a BEL. Sent raw inside a title sequence, the BEL would
        // end it early, and the rest would land on the screen as text.
        window.set_program_path("/bin/a\x1b]2;x\ab");
        EXPECT_EQ(terminal.screen().title(), "the user's") << "nothing shown before first use";
        EXPECT_EQ(terminal.screen().row_text(0), "shell output");
        window.open();
        device.create(window);
        EXPECT_EQ(terminal.screen().title(), "/bin/a?]2;x?b") << "control bytes never raw";
        EXPECT_EQ(terminal.screen().row_text(0), "") << "the window has a screen of its own";

        // Changes made to the window after create() reach the terminal with the next show().
        window.end_program();
        device.show(window);
        EXPECT_EQ(terminal.screen().title(), "(Inactive /bin/a?]2;x?b)");

        // The title and the shell's screen return at this show(), while the device still exists,
        // so its destructor has nothing left to give back.
        window.close();
        device.show(window);
        EXPECT_EQ(terminal.screen().title(), "the user's");
        EXPECT_EQ(terminal.screen().row_text(0), "shell output");
    }
    // The device has been destroyed by now. A second restore in its destructor would show "older"
    // here.
    EXPECT_EQ(terminal.screen().title(), "the user's") << "given back once, not twice";
}

// The view of a terminal smaller than the window: the cells from the view origin, cut at the
// terminal's edges.
TEST(TerminalWindowDevice, ASmallTerminalShowsTheViewOfTheWindow) {
    struct Case {
        const char* label;
        Position origin;
        bool visible_reported;
    };
    // With 40 by 10 cells visible the farthest origin is 80 - 40 = 40 and 25 - 10 = 15, so the
    // last case shows the window's bottom right corner, its blank last cell included.
    const Case cases[] = {
        {"the window not yet told: cut at the terminal's edges", {0, 0}, false},
        {"the view from its origin", {5, 3}, true},
        {"the view at the bottom right", {40, 15}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Terminal terminal(40, 10);
        TerminalWindowDevice device(terminal.fd(), terminal.fd(), ColourMode::sixteen);
        EXPECT_EQ(device.visible_cells(), (std::pair{40, 10}));
        TextWindow window(WindowKind::mirtcwin);
        window.open();
        fill_with_pattern(window);
        // This comes before the origin is set, because the window clamps an origin against its
        // visible area.
        if (c.visible_reported) window.set_visible(40, 10);
        window.set_view_origin(c.origin);
        device.create(window);
        const TerminalScreen& screen = terminal.screen();
        for (int row = 0; row < 10; ++row) {
            for (int column = 0; column < 40; ++column) {
                // The pattern holds only capital letters and a blank, whose byte values equal
                // their Unicode values, so byte and character compare directly.
                const unsigned char byte =
                    window.byte_at(c.origin.column + column, c.origin.row + row);
                if (screen.cell(column, row).character != byte) {
                    ADD_FAILURE() << "cell " << column << "," << row << "\n" << screen.dump();
                    // One wrong cell usually means many, so the test ends at the first instead of
                    // printing the screen for each.
                    return;
                }
            }
        }
    }
}

TEST(TerminalWindowDevice, TheCaretIsTheCursorAndShowsOnlyWhileAKeyIsAwaited) {
    struct Case {
        const char* label;
        bool reading_key;
        Position origin;
        bool visible;
        // Counted in the terminal's cells, not the window's.
        Position at;
    };
    // The cursor stands at column 5 of row 24, after "more?".
    const Case cases[] = {
        {"awaiting a key", true, {0, 15}, true, {5, 9}},
        {"no key awaited", false, {0, 15}, false, {}},
        {"awaiting a key, the cursor out of view", true, {0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Terminal terminal(40, 10);
        TerminalWindowDevice device(terminal.fd(), terminal.fd(), ColourMode::sixteen);
        TextWindow window(WindowKind::mirtcwin);
        window.set_visible(40, 10);
        window.open();
        // Each CR moves down one row, so 24 of them reach the bottom row without scrolling.
        window.write(std::string(24, '\r') + "more?");
        device.create(window);
        window.set_view_origin(c.origin);
        window.set_reading_key(c.reading_key);
        device.show(window);
        const TerminalScreen& screen = terminal.screen();
        EXPECT_EQ(screen.cursor_visible(), c.visible);
        if (c.visible) {
            EXPECT_EQ(screen.cursor_column(), c.at.column);
            EXPECT_EQ(screen.cursor_row(), c.at.row);
        }
    }
}

TEST(TerminalWindowDevice, AResizedTerminalRepaintsAndReportsWhatTheWindowShowsNow) {
    Terminal terminal(80, 25);
    TerminalWindowDevice device(terminal.fd(), terminal.fd(), ColourMode::sixteen);
    TextWindow window(WindowKind::mirtcwin);
    window.open();
    window.write("top left");
    device.create(window);
    RecordedEvents events;

    struct Case {
        int columns, rows;
        std::vector<std::pair<int, int>> reported;
    };
    // The cases build on each other: each size follows the one before on the same device. Going
    // from 100 by 40 to 90 by 30 reports nothing, since both are cut to the window's 80 by 25.
    const Case cases[] = {
        {40, 10, {{40, 10}}},
        {100, 40, {{80, 25}}},
        {90, 30, {}},  // the window's view stays 80 by 25
        {80, 8, {{80, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << " by " << c.rows);
        terminal.resize(c.columns, c.rows);
        // Only what this step reports is compared, not the sizes of earlier steps.
        events.sizes.clear();
        device.pump(events, false);
        EXPECT_EQ(events.sizes, c.reported);
        EXPECT_EQ(terminal.screen().row_text(0), "top left") << "drawn again";
    }
}

TEST(TerminalWindowDevice, KeysTypedOnTheTerminalAreTheWindowsKeys) {
    Terminal terminal(80, 25);
    TerminalWindowDevice device(terminal.fd(), terminal.fd(), ColourMode::sixteen);
    TextWindow window(WindowKind::mirtcwin);
    window.open();
    device.create(window);
    RecordedEvents events;

    device.pump(events, false);
    EXPECT_TRUE(events.keys.empty()) << "nothing typed, and no wait";

    // In order: a letter, the cursor-up sequence, Ctrl+C as byte 3, and F4 with modifier parameter
    // 3, which is 1 plus 2 for Alt. No line end follows, so the keys arrive only if the terminal
    // hands over each byte at once, and byte 3 only if it is not taken as an interrupt.
    terminal.type("a\x1b[A\x03\x1b[1;3S");
    device.pump(events, true);
    const std::vector<KeyEvent> expected = {
        console::character_key(U'a'),
        console::named_key(console::Key::up),
        console::character_key(3),
        console::named_key(console::Key::f4, console::modifier::alt),
    };
    EXPECT_EQ(events.keys, expected);
    // Ctrl+C is passed on as a key and does not ask the window to close.
    EXPECT_EQ(events.close_requests, 0);

    terminal.hang_up();
    // Waiting is allowed here, yet the call must return: a closed master side ends the wait on the
    // slave side.
    device.pump(events, true);
    EXPECT_EQ(events.close_requests, 1) << "a hung-up terminal closes the window";
}

TEST(TerminalWindowDevice, ABeepIsTheTerminalsBell) {
    Terminal terminal(80, 25);
    TerminalWindowDevice device(terminal.fd(), terminal.fd(), ColourMode::sixteen);
    // No window was created, so the bell does not depend on one being shown. Two beeps must give
    // two bells, not one merged bell.
    device.beep();
    device.beep();
    EXPECT_EQ(terminal.screen().bells(), 2);
}

}  // namespace
