#include "console/terminal/loading_interrupt.hpp"

#include <termios.h>
#include <unistd.h>

#include <cassert>

namespace console::terminal {

namespace {

constexpr cc_t ctrl_c = 3;

// What the handlers need, set before they go in.
TerminalSession* loading_session = nullptr;
int interrupt_status = 0;
struct sigaction outside_action {};

[[noreturn]] void end_loading() {
    loading_session->restore();
    ::_exit(interrupt_status);
}

// A signal the terminal sends for a typed character comes from the kernel; one sent with kill()
// comes from a process, and is handled as it was before loading began.
extern "C" void on_interrupt(int signal_number, siginfo_t* info, void* context) {
    if (info != nullptr && info->si_code == SI_KERNEL) end_loading();
    if ((outside_action.sa_flags & SA_SIGINFO) != 0) {
        outside_action.sa_sigaction(signal_number, info, context);
    } else if (outside_action.sa_handler != SIG_DFL && outside_action.sa_handler != SIG_IGN) {
        outside_action.sa_handler(signal_number);
    } else if (outside_action.sa_handler == SIG_DFL) {
        ::sigaction(signal_number, &outside_action, nullptr);
        ::raise(signal_number);
    }
}

// Whoever sends it, a hang-up while loading is the window closed before it appeared.
extern "C" void on_hang_up(int, siginfo_t*, void*) {
    end_loading();
}

// Ctrl+C alone becomes a signal key; Ctrl+Backslash and Ctrl+Z stay keys.
termios loading_modes(termios modes) {
    // The interrupt discards nothing the program sent, such as the title it put aside.
    modes.c_lflag |= ISIG | NOFLSH;
    modes.c_cc[VINTR] = ctrl_c;
    modes.c_cc[VQUIT] = _POSIX_VDISABLE;
    modes.c_cc[VSUSP] = _POSIX_VDISABLE;
    return modes;
}

void install(int signal_number, void (*handler)(int, siginfo_t*, void*),
             struct sigaction& previous) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal_number, &action, &previous);
}

}  // namespace

LoadingInterrupt::LoadingInterrupt(TerminalSession& session, std::optional<int> status)
    : session_(session), previous_modes_(session.held_modes()), handled_(status.has_value()) {
    assert(loading_session == nullptr && "one loading interrupt per process");
    loading_session = &session;
    if (handled_) {
        interrupt_status = *status;
        install(SIGINT, on_interrupt, previous_interrupt_);
        outside_action = previous_interrupt_;
        // A hang-up the process ignores stays ignored, as under nohup.
        ::sigaction(SIGHUP, nullptr, &previous_hang_up_);
        if (previous_hang_up_.sa_handler != SIG_IGN) {
            install(SIGHUP, on_hang_up, previous_hang_up_);
        }
    }
    session_.hold_modes(loading_modes(previous_modes_));
}

LoadingInterrupt::~LoadingInterrupt() {
    session_.hold_modes(previous_modes_);
    if (handled_) {
        ::sigaction(SIGHUP, &previous_hang_up_, nullptr);
        ::sigaction(SIGINT, &previous_interrupt_, nullptr);
    }
    loading_session = nullptr;
}

}  // namespace console::terminal
