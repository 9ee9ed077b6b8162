// The PC console's start-up on a terminal: the keyboard, the screen model sized to the terminal,
// the display, and a terminal put back as it was on every way out of the process.
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "console/model/attribute.hpp"
#include "console/pc/run.hpp"
#include "console/posix/fd_stream_buf.hpp"
#include "console/posix/io.hpp"
#include "console/start.hpp"
#include "console/terminal/display.hpp"
#include "console/terminal/keys.hpp"
#include "console/terminal/loading_interrupt.hpp"
#include "console/terminal/session.hpp"
#include "console/terminal/signal_wake.hpp"

namespace console {

namespace {

using posix::FdStreamBuf;
using terminal::TerminalDisplay;

// The run, and what the terminal adds to it: the session that gives the terminal back, the key
// source's wait and the display, which repaint after a stop and a resize.
struct PcTerminal {
    std::unique_ptr<terminal::TerminalSession> session;
    // From the start until the program first shows something or reads a key.
    std::optional<terminal::LoadingInterrupt> loading;
    terminal::KeyWait* key_wait = nullptr;
    TerminalDisplay* display = nullptr;
    std::optional<terminal::SignalWake> resized;
    std::optional<pc::PcRun> run;
};

PcTerminal running;
// Made before it is needed: when it is, memory has run out.
std::string out_of_memory_message;

int find_display(bool output_is_terminal) {
    if (output_is_terminal) return STDOUT_FILENO;
    return terminal::open_controlling_terminal();
}

// The last frame goes out before the terminal's modes are put back.
void finish() {
    running.loading.reset();
    running.run->end();
    running.session->restore();
    running.run->release_streams();
}

// A screen as large as the terminal, up to the screen's largest size, can take more memory than
// a limit on it (ulimit -v) leaves: then the program says so and ends with status 1, the
// terminal given back, in place of aborting.
void out_of_memory() {
    running.session->restore();
    posix::write_all(STDERR_FILENO, out_of_memory_message);
    std::_Exit(1);
}

template <typename Keys>
std::unique_ptr<KeySource> read_keys_with() {
    auto keys = std::make_unique<Keys>(STDIN_FILENO);
    running.key_wait = &keys->key_wait();
    return keys;
}

// A key wait is where a stopped program is most often continued: the screen is repainted there
// at once, not at the next key.
void repaint_when_resumed() {
    running.key_wait->wake_on(running.session->resumed_fd(), [] {
        if (!running.session->take_resumed()) return;
        running.display->invalidate();
        running.run->console().refresh();
    });
}

// A resized terminal shows the model again at once, cut at its new edges; the next clear takes
// the new size.
void repaint_when_resized() {
    running.resized.emplace({SIGWINCH});
    running.key_wait->wake_on(running.resized->fd(), [] {
        running.resized->drain();
        if (running.resized->take(SIGWINCH)) running.run->console().refresh();
    });
}

}  // namespace

void start_pc_console(PcOutput pages) {
    // Ignored before the session puts in its handlers, which leave an ignored signal ignored.
    if (pages == PcOutput::standard_output) std::signal(SIGPIPE, SIG_IGN);
    posix::keep_standard_streams();
    const bool keyboard_is_terminal = ::isatty(STDIN_FILENO) != 0;
    const bool output_is_terminal = ::isatty(STDOUT_FILENO) != 0;
    const int display_fd = find_display(output_is_terminal);
    if (display_fd >= 0) terminal::exit_unless_writable(display_fd);
    std::unique_ptr<KeySource> keys = keyboard_is_terminal
                                          ? read_keys_with<terminal::TerminalKeys>()
                                          : read_keys_with<terminal::ByteKeys>();
    running.session = std::make_unique<terminal::TerminalSession>(
        keyboard_is_terminal ? STDIN_FILENO : -1, display_fd);
    out_of_memory_message = posix::program_message("out of memory");
    std::set_new_handler(out_of_memory);
    // Ctrl+C ends a program that is still loading, as it ends any other; at the prompt it is a
    // key. Keys from a pipe leave the terminal's own Ctrl+C as it is.
    if (keyboard_is_terminal) running.loading.emplace(*running.session);
    const auto [columns, rows] =
        display_fd >= 0 ? terminal::terminal_size(display_fd)
                        : std::pair{pc::PcRun::unknown_columns, pc::PcRun::unknown_rows};
    std::unique_ptr<TerminalDisplay> display;
    if (display_fd >= 0) {
        display = std::make_unique<TerminalDisplay>(
            display_fd, terminal::TerminalProfile::from_environment(), running.session.get());
        running.display = display.get();
    }
    pc::PcRun& run = running.run.emplace(columns, rows, model::light_grey_on_black, std::move(keys),
                                         std::move(display));
    run.console().when_first_used([] { running.loading.reset(); });
    // Keys from a pipe wait on it the same way, the screen being the controlling terminal. A
    // terminal only cleared shows blanks at any size, and one never taken has no stop to come
    // back from: both wait for the session to take it.
    if (running.display != nullptr) {
        running.session->when_taken([] {
            repaint_when_resumed();
            repaint_when_resized();
        });
    }
    // An error stream on the screen's terminal reaches it through the console device, as every
    // other output does; one elsewhere gets the bytes as written.
    const bool error_on_screen = running.display != nullptr && ::isatty(STDERR_FILENO) != 0;
    run.bind_error_stream(error_on_screen ? nullptr
                                          : std::make_unique<FdStreamBuf>(STDERR_FILENO, 0));
    if (pages == PcOutput::standard_output) {
        run.bind_output_stream(
            output_is_terminal
                ? nullptr
                : std::make_unique<FdStreamBuf>(STDOUT_FILENO, pc::PcRun::file_buffer_size));
    }
    std::atexit(finish);
}

int standard_output_error() {
    return running.run->output_error();
}

}  // namespace console
