// The text window's start-up on a POSIX system: the desktop window where a display is named and
// answers, else the terminal standing in for the window.
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/console.hpp"
#include "console/desktop/device.hpp"
#include "console/model/text_window.hpp"
#include "console/posix/io.hpp"
#include "console/start.hpp"
#include "console/terminal/profile.hpp"
#include "console/terminal/session.hpp"
#include "console/terminal/window_device.hpp"
#include "console/window/console.hpp"
#include "console/window/run.hpp"

namespace console {

namespace {

std::optional<window::WindowRun> run;
// The run's device when it is the terminal, which has to be given back at the end.
terminal::TerminalWindowDevice* terminal_device = nullptr;

// The terminal's keyboard and display: standard input and output where they are terminals,
// the controlling terminal for the one that is not.
std::optional<std::pair<int, int>> find_terminal() {
    int controlling = -1;
    const auto terminal_for = [&](int standard_fd) {
        if (::isatty(standard_fd)) return standard_fd;
        if (controlling < 0) controlling = terminal::open_controlling_terminal();
        return controlling;
    };
    const int keyboard = terminal_for(STDIN_FILENO);
    const int display = terminal_for(STDOUT_FILENO);
    if (keyboard < 0 || display < 0) return std::nullopt;
    return std::pair{keyboard, display};
}

// The desktop's connection went away with the window on it. Before the console is there, no
// window can have been shown, and the process ends as a closed window ends a running program.
void display_lost() {
    if (!run->bound()) std::_Exit(window::WindowConsole::stopped_status);
    run->console().display_lost();
}

std::unique_ptr<WindowDevice> open_device(model::TextWindow& window) {
    if (std::unique_ptr<WindowDevice> desktop = desktop::open_desktop_device(&display_lost)) {
        return desktop;
    }
    const std::optional<std::pair<int, int>> terminal = find_terminal();
    if (!terminal) {
        std::cerr << posix::program_message("no display and no terminal for the text window");
        std::exit(1);
    }
    terminal::exit_unless_writable(terminal->second);
    auto device = std::make_unique<terminal::TerminalWindowDevice>(
        terminal->first, terminal->second, terminal::TerminalProfile::from_environment());
    terminal_device = device.get();
    // A terminal smaller than the window shows part of it from the start, so the view follows
    // the cursor already during the first output.
    const auto [columns, rows] = device->visible_cells();
    window.set_visible(columns, rows);
    return device;
}

// What is still in the streams reaches the window before it turns inactive. The streams get
// their own buffers back, since ours are gone before they are flushed for the last time.
void finish(int status, void*) {
    run->end(status);
    if (terminal_device != nullptr) terminal_device->restore();
    run->release_streams();
}

}  // namespace

void start_text_window(model::WindowKind kind, std::size_t output_capacity,
                       LineEnds output_line_ends) {
    assert(!run && "one text window per process");
    posix::keep_standard_streams();
    window::WindowRun& started = run.emplace(kind, posix::program_file_path());
    started.bind(open_device(started.window()), output_capacity, output_line_ends);
    // Run at exit with the status the process ends with, which a lost display still ends with.
    ::on_exit(finish, nullptr);
}

void report_without_window(std::string_view title, std::string_view text) {
    if (!desktop::show_error_box(title, text)) {
        posix::write_all(STDERR_FILENO, std::string(text) + "\r\n");
    }
}

}  // namespace console
