#include "console/terminal/display.hpp"

#include <sys/ioctl.h>

#include <optional>

#include "console/posix/io.hpp"

namespace console::terminal {

namespace {

std::optional<std::pair<int, int>> window_size(int fd) {
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return std::nullopt;
    }
    return std::pair<int, int>{size.ws_col, size.ws_row};
}

}  // namespace

// The size is asked every frame, so a resized terminal shows the model again from its corner.
void TerminalDisplay::show(const model::Screen& screen) {
    const auto [columns, rows] =
        window_size(fd_).value_or(std::pair<int, int>{screen.width(), screen.height()});
    if (session_ != nullptr && session_->take_resumed()) renderer_.invalidate();
    if (screen.clears() == 0) {
        posix::write_all(fd_, inline_renderer_.frame(screen, columns));
        return;
    }
    posix::write_all(fd_, renderer_.frame(screen, columns, rows));
}

std::optional<std::pair<int, int>> TerminalDisplay::size() const {
    return window_size(fd_);
}

std::pair<int, int> terminal_size(int fd) {
    return window_size(fd).value_or(std::pair<int, int>{80, 25});
}

}  // namespace console::terminal
