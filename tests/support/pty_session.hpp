// Runs a built program on a new pseudo-terminal, the way a user runs it in a terminal window:
// keys are typed on the terminal and what the program sends is decoded by a TerminalScreen.
// Every wait has a timeout, so a program that stops answering fails its test instead of hanging.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/poll_until.hpp"
#include "tests/support/terminal_screen.hpp"

namespace testing_support {

struct PtyOptions {
    std::string program;  // path of the executable
    std::vector<std::string> arguments;
    std::string working_directory;  // where the program runs (it holds its mirt.dta)
    int columns = 80, rows = 25;
    // Added to or replacing the test's own environment. TERM is xterm-256color and LANG C.UTF-8
    // unless given here; COLORTERM, DISPLAY, WAYLAND_DISPLAY, LC_ALL and LC_CTYPE are removed
    // unless given, so a program sees a 256-colour UTF-8 terminal and no desktop whatever the
    // environment of the test run.
    std::vector<std::pair<std::string, std::string>> environment;
    bool stdout_to_file = false;
    std::string stdout_path;  // the file that receives standard output when stdout_to_file
    // How the terminal reads what it is sent: UTF-8 unless told otherwise.
    TerminalKind terminal = {};
    bool stdin_from_pipe = false;
    std::string stdin_bytes;  // what the pipe carries before it is closed, when stdin_from_pipe
    // A descriptor of the test's that becomes the program's standard input in place of the
    // terminal, such as the read end of a pipe whose write end the test keeps to type keys at
    // its own pace; the test's copy stays the test's.
    int stdin_descriptor = -1;
    // The terminal is in non-blocking mode when the program starts, as another program may
    // leave it: its reads and writes fail with EAGAIN where they would wait.
    bool terminal_non_blocking = false;
};

class PtySession {
public:
    explicit PtySession(PtyOptions options);
    // Kills the program and its process group if it still runs, and reaps it.
    ~PtySession();
    PtySession(const PtySession&) = delete;
    PtySession& operator=(const PtySession&) = delete;

    // Types bytes on the terminal; throws when the program leaves them unread for longer than
    // the timeout.
    void send(std::string_view bytes, std::chrono::milliseconds timeout = default_wait);
    // Types bytes on the terminal and leaves its output unread until `until` holds, as a
    // terminal that stops reading for a while does; the program's writes wait or fail
    // meanwhile. False when `until` did not come within the timeout.
    bool send_and_hold_output(std::string_view bytes, const std::function<bool()>& until,
                              std::chrono::milliseconds timeout = default_wait);
    // How many typed bytes the program has not read yet.
    int unread_keys() const;
    // Decodes the program's output until the screen satisfies `done`; false on timeout or when
    // the output ended without it.
    bool wait_until(const std::function<bool(const TerminalScreen&)>& done,
                    std::chrono::milliseconds timeout = default_wait);
    // Decodes the program's output until `done`, a condition outside the screen (the program's
    // state, the terminal's input queue), holds; it is asked every few milliseconds, output or
    // not. False on timeout.
    bool wait_for_condition(const std::function<bool()>& done,
                            std::chrono::milliseconds timeout = default_wait);
    // Decodes output until the program sleeps in a wait for a key on its terminal, a wait with
    // no time limit (see key_wait.hpp); false on timeout or when it ended first. Everything it
    // sent before that wait is on the screen when this returns.
    bool wait_key_awaited(std::chrono::milliseconds timeout = default_wait);
    // Types bytes and waits until the program has read them all and awaits its next key, so
    // that what they brought is on the screen, even when it looks as before. The bytes count
    // as read when the program's reads have grown by as many, not when the terminal's input
    // queue is empty: a typed byte reaches that queue a moment after it is sent.
    bool send_and_wait_key_awaited(std::string_view bytes,
                                   std::chrono::milliseconds timeout = default_wait);
    // Waits for `text` to appear on one row of the screen.
    bool wait_for_text(std::string_view text, std::chrono::milliseconds timeout = default_wait);
    // The exit status, 128 + the signal number when a signal ended the program, or nothing when
    // it still runs at the timeout. The output keeps being decoded meanwhile, so a program never
    // blocks on a full terminal, and all of it is on the screen when the status is returned.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = default_wait);
    // The exit status as wait_exit gives it, while the terminal is not read meanwhile, as a
    // terminal that nobody reads; what the program sent stays unread until a later wait.
    std::optional<int> wait_exit_unread(std::chrono::milliseconds timeout = default_wait);
    // Decodes output until no process holds the terminal any more, the program and whatever it
    // started: then all they sent is on the screen. False on timeout.
    bool wait_output_end(std::chrono::milliseconds timeout = default_wait);

    const TerminalScreen& screen() const { return screen_; }
    // Every byte the program sent to the terminal so far.
    const std::string& output() const { return output_; }
    // Every byte the terminal sent back as an answer to what the program sent (a query of the
    // cursor position, of the terminal's attributes); the program reads them as typed keys.
    const std::string& replies() const { return replies_; }
    // Gives the terminal a new size; the kernel tells the program with SIGWINCH.
    void resize(int columns, int rows);
    // Closes the terminal, as when its window goes away: the program gets SIGHUP.
    void hang_up();
    void signal(int number);
    // Waits until the program is stopped (by a signal) or continued again; false at the timeout.
    // The output keeps being decoded meanwhile.
    bool wait_stopped(std::chrono::milliseconds timeout = default_wait);
    bool wait_continued(std::chrono::milliseconds timeout = default_wait);
    // What a shell does to the terminal while the program is stopped: other output on it, and
    // its own modes.
    void write_from_outside(std::string_view bytes);
    void set_terminal_modes(const termios& modes);
    // The terminal's modes now, and as they were before the program started.
    termios terminal_modes() const;
    const termios& initial_terminal_modes() const { return initial_modes_; }
    pid_t pid() const { return child_; }
    // The terminal's slave side, as the program's descriptors name it (/dev/pts/N).
    const std::string& terminal_path() const { return terminal_path_; }

private:
    void start(const PtyOptions& options);
    // Waits up to `wait` for the terminal or the stdin pipe; true when output arrived.
    bool pump(std::chrono::milliseconds wait);
    // The pump as the time a poll passes between two looks.
    PassTime pump_output();
    // Decodes whatever output is already there, without waiting.
    bool read_output();
    void write_input();
    void write_stdin_pipe();
    bool reaped();
    // Waits for the program to report a stop or a continue (WUNTRACED or WCONTINUED).
    bool wait_job_state(int report, std::chrono::milliseconds timeout);
    void close_stdin_pipe();

    TerminalScreen screen_;
    std::string output_;
    std::string replies_;
    std::string pending_input_;  // typed keys and terminal replies not yet taken by the kernel
    std::string pending_stdin_;
    int master_ = -1;
    int stdin_pipe_ = -1;
    bool output_ended_ = false;
    pid_t child_ = -1;
    std::optional<int> exit_status_;
    termios initial_modes_{};
    std::string terminal_path_;
};

// These options with `keys` piped into standard input and standard output going to pages.txt in
// the working directory: a batch run.
PtyOptions as_batch_run(PtyOptions options, std::string keys);

// These options turned into an interactive bash in the same folder, with "$ " as its prompt and
// no start-up files or history of the user's, from whose prompt a test types command lines.
PtyOptions as_interactive_shell(PtyOptions options);

// Whether the terminal's modes are as they were before the program: input, output and local
// modes and the control characters.
bool modes_given_back(const PtySession& session);

// Whether `code` went out and none of `undone_by` came after it: the terminal is left in the
// state `code` sets (auto-wrap on after "\x1b[?7h" rather than off after "\x1b[?7l").
bool last_sent_is(std::string_view output, std::string_view code, std::string_view undone_by);

// Where the build puts a program: $MIRT_BUILD_DIR/<target>/<target>.
std::string build_path(std::string_view target);

// Whether the build's program carries the address sanitizer's runtime: it runs several times
// slower, and reserves more address space than any limit on it leaves.
bool built_with_sanitizers(std::string_view target);

// A file of the source tree the build was made from, by its path there.
std::string source_path(std::string_view path);

}  // namespace testing_support
