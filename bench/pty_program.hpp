// A program started on a new pseudo-terminal, as in a terminal window: keys are typed on the
// terminal, its output is read as it comes, and its end is seen the moment it happens (through
// a process descriptor, not by polling), so that times down to a millisecond mean something.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

class PtyProgram {
public:
    // Starts the command (searched in PATH) in the current directory on a terminal of this
    // size; the terminal is its standard input, output and error, and its controlling terminal.
    PtyProgram(const std::vector<std::string>& command, int columns, int rows);
    // Kills the program if it still runs.
    ~PtyProgram();
    PtyProgram(const PtyProgram&) = delete;
    PtyProgram& operator=(const PtyProgram&) = delete;

    // Types the bytes on the terminal.
    void type(std::string_view bytes);

    enum class Event { output, ended, timeout };
    // Waits up to `timeout` for output or for the program's end; output read is appended to
    // `output`. Reports `ended` only once all the output the program left has been read.
    Event wait(std::chrono::milliseconds timeout, std::string& output);
    bool ended() const { return ended_; }
    // When wait() first saw the program gone.
    Clock::time_point end_time() const { return end_time_; }
    // Waits for the end; returns the exit status, 128 + the signal number after a signal.
    int reap();

private:
    bool read_output(std::string& output);
    void drain_output(std::string& output);

    pid_t pid_ = -1;
    int master_ = -1;
    int process_fd_ = -1;
    bool output_closed_ = false;
    bool ended_ = false;
    bool reaped_ = false;
    Clock::time_point end_time_{};
};

}  // namespace bench
