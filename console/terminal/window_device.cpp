#include "console/terminal/window_device.hpp"

#include <poll.h>

#include <algorithm>
#include <array>
#include <csignal>

#include "console/posix/io.hpp"
#include "console/terminal/control_sequences.hpp"
#include "console/terminal/display.hpp"
#include "console/terminal/frame_writer.hpp"
#include "console/window/console.hpp"
#include "core/control_free.hpp"

namespace console::terminal {

namespace {

constexpr std::string_view enter_window_screen = enter_alternate_screen;
// The shell's screen comes back in its own colours.
const std::string leave_window_screen =
    std::string(default_pen) + std::string(leave_alternate_screen);

// The title as an OSC 2 sequence. A program's path may hold any byte; the control characters
// among them, which could end the sequence or start another, become '?', as does anything the
// terminal's character set cannot carry. The terminal's set is the locale's guess: a character
// with a byte that some terminal reads as a control becomes '?' whatever set it reads.
std::string title_sequence(std::string_view title, const GlyphEncoder& encoder) {
    std::string bytes(title_start);
    encoder.append_text(bytes, core::control_free(title));
    bytes += title_end;
    return bytes;
}

std::pair<int, int> window_cells_in(std::pair<int, int> terminal) {
    return {std::min(terminal.first, model::TextWindow::width),
            std::min(terminal.second, model::TextWindow::height)};
}

}  // namespace

TerminalWindowDevice::TerminalWindowDevice(int keyboard_fd, int display_fd, TerminalProfile profile)
    : keyboard_fd_(keyboard_fd),
      display_fd_(display_fd),
      session_(keyboard_fd, display_fd, push_title, pop_title),
      keys_(keyboard_fd),
      encoder_(profile.encoder),
      renderer_(std::move(profile)) {
    // After the session, whose handler would end the process on a hang-up: here a hang-up
    // closes the window instead.
    signals_.emplace({SIGWINCH, SIGHUP});
    // Ctrl+C ends the program as it does in the window, also before the window is there.
    loading_interrupt_.emplace(session_, window::WindowConsole::stopped_status);
}

TerminalWindowDevice::~TerminalWindowDevice() {
    restore();
}

std::pair<int, int> TerminalWindowDevice::visible_cells() const {
    return window_cells_in(terminal_size(display_fd_));
}

void TerminalWindowDevice::create(const model::TextWindow& window) {
    loading_interrupt_.reset();
    window_ = &window;
    session_.set_extras(std::string(push_title) + std::string(enter_window_screen),
                        leave_window_screen + std::string(pop_title));
    terminal_size_ = terminal_size(display_fd_);
    reported_visible_ = {window.visible_columns(), window.visible_rows()};
    renderer_.invalidate();
    present(window, enter_window_screen);
}

void TerminalWindowDevice::show(const model::TextWindow& window) {
    if (window.state() == model::WindowState::closed) {
        take_down();
        return;
    }
    if (window_ == nullptr || repaint_if_resumed()) return;
    // A key wait beginning, a new title or a new state is shown at once; output is paced.
    if (window.reading_key() || window.title() != shown_title_ ||
        window.state() != model::WindowState::open) {
        present(window);
        return;
    }
    if (pacer_.changed()) present(window);
}

void TerminalWindowDevice::beep() {
    if (window_ == nullptr) {
        posix::write_all(display_fd_, bell_code(1));
        return;
    }
    present(*window_, {}, 1);
}

void TerminalWindowDevice::pump(WindowEvents& events, bool wait) {
    for (;;) {
        repaint_if_resumed();
        if (signals_) signals_->drain();
        bool reported = follow_terminal_size(events);
        while (const std::optional<KeyEvent> key = keys_.typed_event()) {
            events.typed(*key);
            reported = true;
        }
        if (keys_.ended() || (signals_ && signals_->seen(SIGHUP))) {
            events.close_requested();
            return;
        }
        if (reported || !wait) return;
        present_due_frame();
        wait_for_input();
    }
}

void TerminalWindowDevice::restore() {
    loading_interrupt_.reset();
    window_ = nullptr;
    signals_.reset();
    session_.restore();
}

// The title and the changed cells go out in one write.
void TerminalWindowDevice::present(const model::TextWindow& window, std::string_view before,
                                   std::uint64_t bells) {
    std::string bytes(before);
    const std::string title = window.title();
    if (shown_title_ != title) {
        bytes += title_sequence(title, encoder_);
        shown_title_ = title;
    }
    const auto [columns, rows] = terminal_size(display_fd_);
    bytes += renderer_.frame(window, columns, rows, bells);
    if (!bytes.empty()) posix::write_all(display_fd_, bytes);
    pacer_.shown();
}

// After a stop the terminal shows the shell's text, or whatever it was left with: the title and
// every cell go out again.
bool TerminalWindowDevice::repaint_if_resumed() {
    if (!session_.take_resumed() || window_ == nullptr) return false;
    renderer_.invalidate();
    shown_title_.reset();
    present(*window_);
    return true;
}

void TerminalWindowDevice::present_due_frame() {
    if (pacer_.behind() && window_ != nullptr) present(*window_);
}

void TerminalWindowDevice::take_down() {
    if (window_ == nullptr) return;
    window_ = nullptr;
    posix::write_all(display_fd_, leave_window_screen + std::string(pop_title));
    session_.set_extras({}, {});
}

bool TerminalWindowDevice::follow_terminal_size(WindowEvents& events) {
    const std::pair<int, int> size = terminal_size(display_fd_);
    if (size == terminal_size_) return false;
    terminal_size_ = size;
    bool reported = false;
    if (const std::pair<int, int> visible = window_cells_in(size); visible != reported_visible_) {
        reported_visible_ = visible;
        events.resized(visible.first, visible.second);
        reported = true;
    }
    // Drawn again at once, also when the window's view stays: a terminal of a new size may
    // have moved or dropped what it showed.
    if (window_ != nullptr) present(*window_);
    return reported;
}

// Until a byte arrives, the terminal hangs up, a signal wakes us or the terminal is ours again
// after a stop.
void TerminalWindowDevice::wait_for_input() {
    std::array<pollfd, 3> watched = {{
        {keyboard_fd_, POLLIN, 0},
        {signals_ ? signals_->fd() : -1, POLLIN, 0},
        {session_.resumed_fd(), POLLIN, 0},
    }};
    ::poll(watched.data(), watched.size(), -1);
}

}  // namespace console::terminal
