// Signals that wake a terminal program's wait instead of ending it: SIGWINCH, the terminal
// changed its size, and for a terminal standing in for a text window SIGHUP, the terminal hung
// up or the window was asked to close. Each wakes a poll on fd(), and each is remembered until
// it is taken.
#pragma once

#include <initializer_list>

namespace console::terminal {

// One at a time per process. A signal the process ignores (as under nohup) stays ignored. The
// handlers restart interrupted system calls, so nothing else in the program sees them.
class SignalWake {
public:
    explicit SignalWake(std::initializer_list<int> signals);
    // The handlers as they were before.
    ~SignalWake();
    SignalWake(const SignalWake&) = delete;
    SignalWake& operator=(const SignalWake&) = delete;

    // Readable once a signal has arrived, until drain().
    int fd() const { return read_end_; }
    void drain();
    // Whether the signal arrived since it was last taken; taking it forgets it.
    bool take(int signal_number);
    // Whether the signal ever arrived.
    bool seen(int signal_number) const;

private:
    int read_end_ = -1;
};

}  // namespace console::terminal
