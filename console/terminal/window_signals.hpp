// The signals a terminal standing in for a text window answers while it waits: SIGWINCH, the
// terminal changed its size, and SIGHUP, the terminal hung up or the window was asked to close.
// Each wakes a poll on fd(); a hang-up is also remembered, since it ends the window.
#pragma once

namespace console::terminal {

// One at a time per process. A signal the process ignores (as under nohup) stays ignored.
class WindowSignals {
public:
    WindowSignals();
    // The handlers as they were before.
    ~WindowSignals();
    WindowSignals(const WindowSignals&) = delete;
    WindowSignals& operator=(const WindowSignals&) = delete;

    // Readable once a signal has arrived, until drain().
    int fd() const { return read_end_; }
    void drain();
    bool hung_up() const;

private:
    int read_end_ = -1;
};

}  // namespace console::terminal
