// Until a text window first appears in the terminal, nothing reads the keyboard: the program is
// still loading its verse, which can take for ever (a file without an end, a pipe whose writer
// is silent). Ctrl+C ends a program in its window; it has to end one that is loading too. So
// while this lasts the terminal turns Ctrl+C into SIGINT (its other signal characters stay
// ordinary keys, and every other key waits for the window in order), and a SIGINT from the
// keyboard gives the terminal back and ends the process with the status given. A SIGINT sent
// from outside keeps the meaning it had before.
#pragma once

#include <csignal>

#include "console/terminal/session.hpp"

namespace console::terminal {

// One at a time per process, inside the session that holds the keyboard's raw mode.
class LoadingInterrupt {
public:
    LoadingInterrupt(TerminalSession& session, int keyboard_fd, int status);
    // The keyboard's raw mode and the SIGINT handler as they were.
    ~LoadingInterrupt();
    LoadingInterrupt(const LoadingInterrupt&) = delete;
    LoadingInterrupt& operator=(const LoadingInterrupt&) = delete;

private:
    int keyboard_fd_;
    bool modes_changed_ = false;
    struct sigaction previous_action_ {};
};

}  // namespace console::terminal
