#include "console/terminal/session.hpp"

#include <fcntl.h>
#include <termios.h>

#include <array>
#include <cassert>
#include <csignal>
#include <cstddef>
#include <string>

#include "console/posix/io.hpp"

namespace console::terminal {

namespace {

constexpr std::string_view enter_codes = "\x1b[?7l";  // auto-wrap off
// Default colours, auto-wrap on, cursor visible.
constexpr std::string_view leave_codes = "\x1b[0m\x1b[?7h\x1b[?25h";

// The signals that end the process by default, from outside or from a crash.
constexpr std::array<int, 9> ending_signals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV,
                                               SIGBUS,  SIGFPE, SIGILL, SIGABRT};

// Everything the way back needs, prepared before the handlers go in, so that a signal handler
// only writes bytes and sets modes: both are safe inside a handler.
struct HeldTerminal {
    int keyboard_fd = -1;
    termios keyboard_modes{};
    int display_fd = -1;
    const char* leave_bytes = nullptr;
    std::size_t leave_size = 0;
    std::array<struct sigaction, ending_signals.size()> previous_actions{};
    std::array<bool, ending_signals.size()> handled{};
};

HeldTerminal held;
volatile std::sig_atomic_t holding = 0;

void give_terminal_back() {
    if (held.display_fd >= 0) posix::write_all(held.display_fd, {held.leave_bytes, held.leave_size});
    if (held.keyboard_fd >= 0) ::tcsetattr(held.keyboard_fd, TCSADRAIN, &held.keyboard_modes);
}

// Puts the terminal back, then lets the signal do what it would have done without us, so the
// exit status still names it. The signal is blocked while its handler runs and ends the process
// as soon as the handler returns.
extern "C" void on_ending_signal(int signal_number) {
    if (holding != 0) {
        holding = 0;
        give_terminal_back();
    }
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(signal_number, &default_action, nullptr);
    ::raise(signal_number);
}

void hold_leave_bytes(const std::string& bytes) {
    held.leave_bytes = bytes.data();
    held.leave_size = bytes.size();
}

sigset_t ending_signal_set() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal_number : ending_signals) sigaddset(&set, signal_number);
    return set;
}

// A signal the process ignores stays ignored (as under nohup); the others get our handler, which
// holds back the other ending signals while it runs.
void install_handlers() {
    struct sigaction action {};
    action.sa_handler = on_ending_signal;
    action.sa_mask = ending_signal_set();
    for (std::size_t index = 0; index < ending_signals.size(); ++index) {
        struct sigaction& previous = held.previous_actions[index];
        ::sigaction(ending_signals[index], nullptr, &previous);
        held.handled[index] = previous.sa_handler != SIG_IGN;
        if (held.handled[index]) ::sigaction(ending_signals[index], &action, nullptr);
    }
}

void remove_handlers() {
    for (std::size_t index = 0; index < ending_signals.size(); ++index) {
        if (held.handled[index]) {
            ::sigaction(ending_signals[index], &held.previous_actions[index], nullptr);
        }
    }
}

// Every byte reaches the program as typed, and output goes out as sent.
termios raw_modes(termios modes) {
    ::cfmakeraw(&modes);
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

}  // namespace

TerminalSession::TerminalSession(int keyboard_fd, int display_fd, std::string_view enter_extra,
                                 std::string_view leave_extra)
    : leave_bytes_(std::string(leave_codes) + std::string(leave_extra)) {
    assert(holding == 0 && "one terminal session per process");
    held.display_fd = display_fd;
    hold_leave_bytes(leave_bytes_);
    held.keyboard_fd = -1;
    termios modes{};
    if (keyboard_fd >= 0 && ::tcgetattr(keyboard_fd, &modes) == 0) {
        held.keyboard_fd = keyboard_fd;
        held.keyboard_modes = modes;
    }
    install_handlers();
    holding = 1;

    // Keys typed before this point are kept: the change takes effect without flushing input.
    if (held.keyboard_fd >= 0) {
        const termios raw = raw_modes(modes);
        ::tcsetattr(keyboard_fd, TCSANOW, &raw);
    }
    if (display_fd >= 0) posix::write_all(display_fd, std::string(enter_codes) + std::string(enter_extra));
}

TerminalSession::~TerminalSession() {
    restore();
}

// The ending signals wait while the terminal goes back, so a handler never finds it half done.
void TerminalSession::restore() {
    const sigset_t blocked = ending_signal_set();
    sigset_t previous_mask;
    ::sigprocmask(SIG_BLOCK, &blocked, &previous_mask);
    if (holding != 0) {
        holding = 0;
        give_terminal_back();
        remove_handlers();
    }
    ::sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
}

// The bytes change with the ending signals held back, so a handler sends either the old or the
// new ones.
void TerminalSession::set_leave_extra(std::string_view leave_extra) {
    const sigset_t blocked = ending_signal_set();
    sigset_t previous_mask;
    ::sigprocmask(SIG_BLOCK, &blocked, &previous_mask);
    leave_bytes_ = std::string(leave_codes) + std::string(leave_extra);
    hold_leave_bytes(leave_bytes_);
    ::sigprocmask(SIG_SETMASK, &previous_mask, nullptr);
}

int open_controlling_terminal() {
    return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

}  // namespace console::terminal
