#include "console/terminal/loading_interrupt.hpp"

#include <termios.h>
#include <unistd.h>

#include <cassert>

namespace console::terminal {

namespace {

constexpr cc_t ctrl_c = 3;

// What the handler needs, set before it goes in.
TerminalSession* loading_session = nullptr;
int interrupt_status = 0;
struct sigaction outside_action {};

// A signal the terminal sends for a typed character comes from the kernel; one sent with kill()
// comes from a process, and is handled as it was before loading began.
extern "C" void on_interrupt(int signal_number, siginfo_t* info, void* context) {
    if (info != nullptr && info->si_code == SI_KERNEL) {
        loading_session->restore();
        ::_exit(interrupt_status);
    }
    if ((outside_action.sa_flags & SA_SIGINFO) != 0) {
        outside_action.sa_sigaction(signal_number, info, context);
    } else if (outside_action.sa_handler != SIG_DFL && outside_action.sa_handler != SIG_IGN) {
        outside_action.sa_handler(signal_number);
    } else if (outside_action.sa_handler == SIG_DFL) {
        ::sigaction(signal_number, &outside_action, nullptr);
        ::raise(signal_number);
    }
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

}  // namespace

LoadingInterrupt::LoadingInterrupt(TerminalSession& session, int status)
    : session_(session), previous_modes_(session.held_modes()) {
    assert(loading_session == nullptr && "one loading interrupt per process");
    loading_session = &session;
    interrupt_status = status;
    struct sigaction action {};
    action.sa_sigaction = on_interrupt;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previous_action_);
    outside_action = previous_action_;
    session_.hold_modes(loading_modes(previous_modes_));
}

LoadingInterrupt::~LoadingInterrupt() {
    session_.hold_modes(previous_modes_);
    ::sigaction(SIGINT, &previous_action_, nullptr);
    loading_session = nullptr;
}

}  // namespace console::terminal
