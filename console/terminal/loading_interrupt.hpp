// Until a text window first appears in the terminal, nothing reads the keyboard: the program is
// still loading its verse, which can take for ever (a file without an end, a pipe whose writer
// is silent). Ctrl+C ends a program in its window; it has to end one that is loading too. So
// while this lasts the terminal turns Ctrl+C into SIGINT (its other signal characters stay
// ordinary keys, and every other key waits for the window in order), and a SIGINT from the
// keyboard gives the terminal back and ends the process with the status given. A SIGINT sent
// from outside keeps the meaning it had before.
#pragma once

#include <termios.h>

#include <csignal>

#include "console/terminal/session.hpp"

namespace console::terminal {

// One at a time per process, inside the session that holds the keyboard's raw mode. The
// session holds the loading modes in its place, so a stop and a continue while loading bring
// them back as well.
class LoadingInterrupt {
public:
    LoadingInterrupt(TerminalSession& session, int status);
    // The session's modes and the SIGINT handler as they were.
    ~LoadingInterrupt();
    LoadingInterrupt(const LoadingInterrupt&) = delete;
    LoadingInterrupt& operator=(const LoadingInterrupt&) = delete;

private:
    TerminalSession& session_;
    termios previous_modes_;
    struct sigaction previous_action_ {};
};

}  // namespace console::terminal
