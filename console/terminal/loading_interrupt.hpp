// Until a program first shows something or reads a key, nothing reads the keyboard: the
// program is still loading its verse, which can take for ever (a file without an end, a pipe
// whose writer is silent). Ctrl+C has to end a program that is loading, and so does a hang-up.
// So while this lasts the terminal turns Ctrl+C into SIGINT (its other signal characters stay
// ordinary keys, and every other key waits for the program in order). With a status given, as
// for a text window, a SIGINT from the keyboard and any hang-up give the terminal back and end
// the process with that status, and a SIGINT sent from outside keeps the meaning it had before;
// without one, SIGINT and SIGHUP keep their meaning and end the process by their signal.
#pragma once

#include <termios.h>

#include <csignal>
#include <optional>

#include "console/terminal/session.hpp"

namespace console::terminal {

// One at a time per process, inside the session that holds the keyboard's raw mode. The
// session holds the loading modes in its place, so a stop and a continue while loading bring
// them back as well.
class LoadingInterrupt {
public:
    explicit LoadingInterrupt(TerminalSession& session, std::optional<int> status = std::nullopt);
    // The session's modes and the signal handlers as they were.
    ~LoadingInterrupt();
    LoadingInterrupt(const LoadingInterrupt&) = delete;
    LoadingInterrupt& operator=(const LoadingInterrupt&) = delete;

private:
    TerminalSession& session_;
    termios previous_modes_;
    bool handled_ = false;
    struct sigaction previous_interrupt_ {};
    struct sigaction previous_hang_up_ {};
};

}  // namespace console::terminal
