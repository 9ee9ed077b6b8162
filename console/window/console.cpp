#include "console/window/console.hpp"

#include <cstdlib>

#include "console/window/keys.hpp"

namespace console::window {

WindowConsole::WindowConsole(model::TextWindow& window, WindowDevice& device,
                             ExitProcess exit_process, ExitProcess end_at_once)
    : window_(window), device_(device), exit_process_(exit_process), end_at_once_(end_at_once) {}

void WindowConsole::exit_now(int status) {
    std::exit(status);
}

void WindowConsole::end_now(int status) {
    std::_Exit(status);
}

void WindowConsole::write(std::string_view bytes) {
    open_on_first_use();
    window_.write(bytes);
    window_.follow_cursor();
    present();
    if (window_.kind() == model::WindowKind::winmirt) handle_events(false);
}

void WindowConsole::clrscr() {
    open_on_first_use();
    window_.clear();
    present();
}

int WindowConsole::getch() {
    open_on_first_use();
    window_.follow_cursor();
    window_.set_reading_key(true);
    // What arrived meanwhile comes first, so an interrupt pressed during output is not answered
    // by a character typed before it; the key wait is shown after it, in one frame with what
    // those events changed (the focus, a part of the window to show again).
    handle_events(false);
    while (!window_.has_keys()) handle_events(true);
    window_.set_reading_key(false);
    return *window_.take();
}

void WindowConsole::run_inactive_phase(std::optional<int> status) {
    if (status) ending_status_ = status;
    if (window_.state() == model::WindowState::prepared ||
        window_.state() == model::WindowState::closed)
        return;
    window_.end_program();
    window_.set_reading_key(false);
    present();
    while (window_.state() != model::WindowState::closed) handle_events(true);
}

void WindowConsole::display_lost() {
    end_at_once_(program_running() ? stopped_status : ending_status_.value_or(stopped_status));
}

void WindowConsole::open_on_first_use() {
    if (window_.state() != model::WindowState::prepared) return;
    window_.open();
    device_.create(window_);
    shown_version_ = window_.version();
}

void WindowConsole::handle_events(bool wait) {
    device_.pump(*this, wait);
    present();
    if (!exit_status_) return;
    const int status = *exit_status_;
    exit_status_.reset();
    exit_process_(status);
}

void WindowConsole::present() {
    if (window_.version() != shown_version_) {
        device_.show(window_);
        shown_version_ = window_.version();
    }
    // Keys read before this (those that came with the Ctrl+C that ended the run among them)
    // were typed before the window turned inactive: they are not the user closing it.
    if (window_.state() == model::WindowState::inactive) inactive_shown_ = true;
    for (; bells_rung_ < window_.bells(); ++bells_rung_) device_.beep();
}

void WindowConsole::typed(const KeyEvent& key) {
    const bool plain_close =
        inactive_shown_ && device_.closes_inactive_on_plain_key() && is_plain_close_key(key);
    if (is_close_shortcut(key) || plain_close) {
        close_requested();
        return;
    }
    if (move_view_by_key(window_, key)) return;
    // An ended program reads no more keys, and the interrupt has nothing left to end.
    if (!program_running()) return;
    if (is_interrupt(key)) {
        end_program(stopped_status);
    } else if (const std::optional<unsigned char> character = window_character(key)) {
        window_.queue(*character);
    }
}

void WindowConsole::break_pressed() {
    if (program_running()) end_program(stopped_status);
}

// A window closed while the program runs ends it at once; there is no inactive phase.
void WindowConsole::close_requested() {
    if (program_running()) exit_status_ = ending_status_ = stopped_status;
    window_.close();
}

// While the program runs, a window made smaller scrolls to the cursor at once, so the caret of
// an awaited key is never left out of view; an ended program's view stays where it is.
void WindowConsole::resized(int visible_columns, int visible_rows) {
    window_.set_visible(visible_columns, visible_rows);
    if (program_running()) window_.follow_cursor();
}

void WindowConsole::scrolled_to(model::Position view_origin) {
    window_.set_view_origin(view_origin);
}

// The window turns inactive before the process is asked to end, so what the user sees from then
// on is the ended program's window.
void WindowConsole::end_program(int status) {
    window_.end_program();
    window_.set_reading_key(false);
    exit_status_ = ending_status_ = status;
}

}  // namespace console::window
