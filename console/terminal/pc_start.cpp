#include "console/terminal/pc_start.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>

#include "console/pc/console.hpp"
#include "console/pc/stream.hpp"
#include "console/posix/fd_stream_buf.hpp"
#include "console/terminal/display.hpp"
#include "console/terminal/keys.hpp"
#include "console/terminal/pc_renderer.hpp"
#include "console/terminal/session.hpp"
#include "console/terminal/signal_wake.hpp"

namespace console::terminal {

namespace {

struct PcTerminal {
    int display_fd = -1;
    std::unique_ptr<KeySource> keys;
    // What wakes the key source's wait, a terminal's or a pipe's.
    KeyWait* key_wait = nullptr;
    std::unique_ptr<TerminalSession> session;
    std::unique_ptr<model::Screen> screen;
    std::unique_ptr<TerminalDisplay> display;
    std::unique_ptr<pc::PcConsole> console;
    std::optional<SignalWake> resized;
    std::unique_ptr<std::streambuf> error_stream;
    std::streambuf* original_error_stream = nullptr;
    pc::StandardOutput output;
};

PcTerminal* running = nullptr;

int find_display() {
    if (::isatty(STDOUT_FILENO)) return STDOUT_FILENO;
    return open_controlling_terminal();
}

// The last frame goes out before the terminal's modes are put back. The error stream gets its
// own buffer back, since ours is gone before the standard streams are flushed for the last time.
void finish() {
    std::cout.flush();
    running->console->present();
    running->session->restore();
    std::cerr.rdbuf(running->original_error_stream);
    running->output.release();
}

template <typename Keys>
void read_keys_with(PcTerminal& terminal) {
    auto keys = std::make_unique<Keys>(STDIN_FILENO);
    terminal.key_wait = &keys->key_wait();
    terminal.keys = std::move(keys);
}

// A key wait is where a stopped program is most often continued: the screen is repainted there
// at once, not at the next key.
void repaint_when_resumed(PcTerminal& terminal) {
    terminal.key_wait->wake_on(terminal.session->resumed_fd(), [&terminal] {
        if (!terminal.session->take_resumed()) return;
        terminal.display->invalidate();
        terminal.console->present();
    });
}

// A resized terminal shows the model again at once, cut at its new edges; the next clear takes
// the new size.
void repaint_when_resized(PcTerminal& terminal) {
    terminal.resized.emplace({SIGWINCH});
    terminal.key_wait->wake_on(terminal.resized->fd(), [&terminal] {
        terminal.resized->drain();
        if (terminal.resized->take(SIGWINCH)) terminal.console->present();
    });
}

constexpr std::size_t file_buffer_size = 4096;

}  // namespace

void start_pc_terminal() {
    static PcTerminal terminal;
    running = &terminal;
    const bool keyboard_is_terminal = ::isatty(STDIN_FILENO) != 0;
    terminal.display_fd = find_display();
    if (keyboard_is_terminal) {
        read_keys_with<TerminalKeys>(terminal);
    } else {
        read_keys_with<ByteKeys>(terminal);
    }
    terminal.session = std::make_unique<TerminalSession>(keyboard_is_terminal ? STDIN_FILENO : -1,
                                                         terminal.display_fd);
    const auto [columns, rows] =
        terminal.display_fd >= 0 ? terminal_size(terminal.display_fd) : std::pair{80, 25};
    terminal.screen = std::make_unique<model::Screen>(columns, rows, model::light_grey_on_black);
    if (terminal.display_fd >= 0) {
        terminal.display = std::make_unique<TerminalDisplay>(
            terminal.display_fd, TerminalProfile::from_environment(), terminal.session.get());
    }
    terminal.console =
        std::make_unique<pc::PcConsole>(*terminal.screen, *terminal.keys, terminal.display.get());
    // Keys from a pipe wait on it the same way, the screen being the controlling terminal.
    if (terminal.display) {
        repaint_when_resumed(terminal);
        repaint_when_resized(terminal);
    }
    pc::use_pc_console(*terminal.console);
    // An error stream on the screen's terminal reaches it through the console device, as every
    // other output does; one elsewhere gets the bytes as written.
    if (terminal.display && ::isatty(STDERR_FILENO)) {
        terminal.error_stream = std::make_unique<pc::ConsoleDeviceBuf>(*terminal.console);
    } else {
        terminal.error_stream = std::make_unique<posix::FdStreamBuf>(STDERR_FILENO, 0);
    }
    terminal.original_error_stream = std::cerr.rdbuf(terminal.error_stream.get());
    std::atexit(finish);
}

void bind_standard_output() {
    std::unique_ptr<TextStreamBuf> file;
    if (!::isatty(STDOUT_FILENO)) {
        file = std::make_unique<posix::FdStreamBuf>(STDOUT_FILENO, file_buffer_size);
    }
    running->output.bind(*running->console, std::move(file));
}

int standard_output_error() {
    return running->output.first_error();
}

}  // namespace console::terminal
