#include "console/terminal/display.hpp"

#include <sys/ioctl.h>

#include <cerrno>
#include <csignal>
#include <optional>
#include <string>

#include "console/posix/io.hpp"

namespace console::terminal {

namespace {

std::optional<std::pair<int, int>> window_size(int fd) {
    winsize size{};
    // The call can succeed and still report 0 columns or rows; that counts as unknown, so callers
    // use their fallback.
    if (::ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return std::nullopt;
    }
    return std::pair<int, int>{size.ws_col, size.ws_row};
}

}  // namespace

// The size is asked every frame, so a resized terminal shows the model again from its corner.
// The terminal is taken at the first frame that draws more than a clear in its own colours,
// which changes none of its modes.
void TerminalDisplay::show(const model::Screen& screen) {
    // A terminal that is gone takes nothing more: its hang-up, which a terminal that is not the
    // controlling one never signals, ends the process.
    if (hung_up_) return;
    const auto [columns, rows] =
        window_size(fd_).value_or(std::pair<int, int>{screen.width(), screen.height()});
    if (session_ != nullptr && session_->take_resumed()) renderer_.invalidate();
    const bool before_first_clear = screen.clears() == 0;
    const std::string frame = before_first_clear ? inline_renderer_.frame(screen, columns)
                                                 : renderer_.frame(screen, columns, rows);
    if (session_ != nullptr && !session_->holds() &&
        (before_first_clear || !renderer_.showed_only_terminal_blanks())) {
        session_->take();
    }
    if (posix::write_all(fd_, frame) == EIO) {
        hung_up_ = true;
        ::raise(SIGHUP);
    }
}

std::optional<std::pair<int, int>> TerminalDisplay::size() const {
    return window_size(fd_);
}

std::pair<int, int> terminal_size(int fd) {
    return window_size(fd).value_or(std::pair<int, int>{80, 25});
}

}  // namespace console::terminal
