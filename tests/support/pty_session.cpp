/*
 * Runs a program on a pseudo-terminal of its own and keeps a model of the screen it draws. The
 * start prepares all the child needs, forks, and leaves the parent the terminal's master side and,
 * if asked for, a pipe to the child's input. Waits that read output pass their time in pump, which
 * feeds the screen and queues the screen's replies behind the keys still to be sent. Both
 * descriptors are non-blocking, so bytes that do not fit stay pending for a later pump. The
 * child's status can be collected only once, so whichever wait gets it stores it for the others.
 */
#include "tests/support/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <utility>

#include "tests/support/child_start.hpp"
#include "tests/support/key_wait.hpp"
#include "tests/support/poll_until.hpp"

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// Reports errno as it stands at the call, so it serves only for calls that set errno.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The present flags are read first and the new one added, since setting the flag alone would clear
// the others.
void set_descriptor_flag(int fd, int get, int set, int flag) {
    const int flags = fcntl(fd, get);
    if (flags < 0 || fcntl(fd, set, flags | flag) < 0) fail("fcntl");
}

void close_on_exec(int fd) {
    set_descriptor_flag(fd, F_GETFD, F_SETFD, FD_CLOEXEC);
}
void non_blocking(int fd) {
    set_descriptor_flag(fd, F_GETFL, F_SETFL, O_NONBLOCK);
}

// The descriptor becomes -1, so closing it again does nothing; hanging up and the destructor may
// both come here.
void close_descriptor(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// How often a condition outside the screen is looked at while the output is read.
constexpr std::chrono::milliseconds condition_interval(10);

// Rounds up and stops at zero: 0.4 ms left gives 1, and a deadline that has passed gives 0, not a
// negative wait.
int milliseconds_until(Clock::time_point deadline) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

// The test's environment with TERM and a UTF-8 locale set and the variables that would change
// what a program draws removed, then the session's own settings on top.
std::vector<std::string> child_environment(
    const std::vector<std::pair<std::string, std::string>>& settings) {
    Environment variables = current_environment();
    for (const std::string_view name :
         {"COLORTERM", "DISPLAY", "WAYLAND_DISPLAY", "LC_ALL", "LC_CTYPE"}) {
        // LC_ALL and LC_CTYPE outrank LANG, so the UTF-8 locale set below would have no effect on
        // characters while either stood.
        unset_variable(variables, name);
    }
    set_variable(variables, "TERM", "xterm-256color");
    set_variable(variables, "LANG", "C.UTF-8");
    // The session's settings come last, so they can replace TERM or bring back a variable removed
    // above.
    for (const auto& [name, value] : settings) set_variable(variables, name, value);
    return environment_entries(variables);
}

// The descriptors the parent opens for the child alone, closed once the child is started.
class ChildDescriptors {
public:
    ChildDescriptors() = default;
    ChildDescriptors(const ChildDescriptors&) = delete;
    ChildDescriptors& operator=(const ChildDescriptors&) = delete;
    // Runs on an exception too, so a start that fails half way leaves none of these descriptors
    // open.
    ~ChildDescriptors() {
        for (const int fd : held_) close(fd);
    }
    int hold(int fd) {
        held_.push_back(fd);
        return fd;
    }

private:
    std::vector<int> held_;
};

// Everything the child needs, made before the fork: after it the child only makes system calls,
// since a forked copy of this process must not allocate.
struct Launch {
    // The pointers and the message borrow from variables of the function that forks. They stay
    // valid in the child, which runs on a copy of that function's stack.
    const char* program;
    char* const* arguments;
    char* const* environment;
    const char* working_directory;  // null to stay where the test runs
    const std::string& failure_message;
    // Input and output may be the same descriptor as the terminal.
    int terminal, input, output;
    bool non_blocking;
};

// Standard error is the terminal by now, so the test finds this message in the session's output.
void report(const Launch& launch) {
    const ssize_t ignored =
        write(STDERR_FILENO, launch.failure_message.data(), launch.failure_message.size());
    static_cast<void>(ignored);
}

[[noreturn]] void run_child(const Launch& launch) {
    // The order matters: only a session leader without a controlling terminal can take one, and
    // setsid makes the child just that.
    setsid();
    ioctl(launch.terminal, TIOCSCTTY, 0);
    // The copies dup2 makes do not carry the close-on-exec flag, so the three standard streams
    // survive the exec while the descriptors they came from are closed by it.
    dup2(launch.input, STDIN_FILENO);
    dup2(launch.output, STDOUT_FILENO);
    dup2(launch.terminal, STDERR_FILENO);
    if (launch.non_blocking) {
        // The flag belongs to the open terminal, not to one descriptor, so the standard streams
        // copied from it become non-blocking as well.
        const int flags = fcntl(launch.terminal, F_GETFL);
        fcntl(launch.terminal, F_SETFL, flags | O_NONBLOCK);
    }

    // Ignored signals and the signal mask survive exec; the program starts with neither.

    reset_signals_for_exec();

    // The directory is changed before the exec, so a relative program path is looked up from
    // there.
    if (launch.working_directory != nullptr && chdir(launch.working_directory) != 0) {
        report(launch);
        // The statuses are a shell's: 126 here and 127 when the program cannot be run. _exit skips
        // the exit handlers and buffered output the child copied from the test.
        _exit(126);
    }
    execve(launch.program, launch.arguments, launch.environment);
    report(launch);
    _exit(127);
}

}  // namespace

PtySession::PtySession(PtyOptions options)
    : screen_(options.columns, options.rows, options.terminal) {
    try {
        // An object whose constructor throws gets no destructor call, so what was opened until
        // then is closed here.
        start(options);
    } catch (...) {
        close_stdin_pipe();
        close_descriptor(master_);
        throw;
    }
}

void PtySession::start(const PtyOptions& options) {
    std::vector<std::string> arguments = options.arguments;
    // By convention a program's first argument is its own name.
    arguments.insert(arguments.begin(), options.program);
    std::vector<std::string> environment = child_environment(options.environment);
    const std::vector<char*> argument_pointers = null_terminated(arguments);
    const std::vector<char*> environment_pointers = null_terminated(environment);
    const std::string failure_message =
        "pty session: cannot run " + options.program +
        (options.working_directory.empty() ? "" : " in " + options.working_directory) + "\n";

    // Only the child may keep the terminal's slave side, so that its end shows as the end of
    // output; this holds the parent's copies until the child has its own.
    ChildDescriptors child_side;
    winsize size = {};
    size.ws_col = static_cast<unsigned short>(options.columns);
    size.ws_row = static_cast<unsigned short>(options.rows);
    int terminal = -1;
    if (openpty(&master_, &terminal, nullptr, nullptr, &size) != 0) fail("openpty");
    // ptsname returns a buffer that its next call may overwrite, so the path is copied.
    terminal_path_ = ptsname(master_);
    child_side.hold(terminal);
    // If another program the test starts inherited the master side, closing it here would no
    // longer hang up the terminal.
    close_on_exec(master_);
    close_on_exec(terminal);
    // Taken before the program runs, as the state it is later expected to give back.
    if (tcgetattr(terminal, &initial_modes_) != 0) fail("tcgetattr");

    // A descriptor passed in by the caller stays the caller's: it is not held for closing. A pipe,
    // when asked for, takes its place.
    int input = options.stdin_descriptor >= 0 ? options.stdin_descriptor : terminal;
    int output = terminal;
    if (options.stdin_from_pipe) {
        std::array<int, 2> ends{};
        if (pipe2(ends.data(), O_CLOEXEC) != 0) fail("pipe2");
        // The parent must not keep the read end, or writing to the pipe would not fail once the
        // program has gone.
        input = child_side.hold(ends[0]);
        stdin_pipe_ = ends[1];
        pending_stdin_ = options.stdin_bytes;
    }
    if (options.stdout_to_file) {
        output = open(options.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (output < 0) fail("open " + options.stdout_path);
        child_side.hold(output);
    }

    const Launch launch = {
        options.program.c_str(),
        argument_pointers.data(),
        environment_pointers.data(),
        options.working_directory.empty() ? nullptr : options.working_directory.c_str(),
        failure_message,
        terminal,
        input,
        output,
        options.terminal_non_blocking,
    };
    child_ = fork();
    // The child never comes back from this call: it becomes the program or exits.
    if (child_ == 0) run_child(launch);
    if (child_ < 0) fail("fork");
    // The reading loop goes on until the terminal has nothing more, which only a non-blocking
    // descriptor reports instead of waiting.
    non_blocking(master_);
    if (stdin_pipe_ >= 0) {
        non_blocking(stdin_pipe_);
        // Sends what fits now; the pump sends the rest.
        write_stdin_pipe();
    }
}

PtySession::~PtySession() {
    // The status is looked at first because the number of a child already collected may belong to
    // another process by now.
    if (!reaped()) kill_and_reap(child_);
    close_stdin_pipe();
    close_descriptor(master_);
}

// Returns once the terminal has taken the bytes, which does not mean that the program has read
// them.
void PtySession::send(std::string_view bytes, std::chrono::milliseconds timeout) {
    if (master_ < 0) throw std::logic_error("keys sent to a terminal that was hung up");
    pending_input_ += bytes;
    write_input();
    // The terminal takes more as soon as the program reads, which wakes the pump.
    if (!poll_until([&] { return pending_input_.empty(); }, timeout, timeout, pump_output())) {
        throw std::runtime_error("the program reads no keys");
    }
}

bool PtySession::send_and_hold_output(std::string_view bytes, const std::function<bool()>& until,
                                      std::chrono::milliseconds timeout) {
    if (master_ < 0) throw std::logic_error("keys sent to a terminal that was hung up");
    pending_input_ += bytes;
    write_input();
    // Nothing pumps during the wait below, so a rest left over here would not be sent.
    if (!pending_input_.empty()) throw std::logic_error("more keys than the terminal holds");
    // Without a pump the wait only sleeps, and what the program writes meanwhile stays unread in
    // the terminal.
    return poll_until(until, timeout);
}

int PtySession::unread_keys() const {
    if (master_ < 0) throw std::logic_error("keys of a terminal that was hung up");
    // The count is asked of the slave side, where the keys wait; on the master side it would be
    // the program's unread output. O_NOCTTY keeps the terminal from becoming the test's own.
    const int terminal = open(ptsname(master_), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) fail("open the terminal");
    int count = 0;
    const int result = ioctl(terminal, FIONREAD, &count);
    close(terminal);
    if (result != 0) fail("FIONREAD");
    return count;
}

// The condition is asked once more at the end, since the wait also stops when the output has
// merely ended.
bool PtySession::wait_until(const std::function<bool(const TerminalScreen&)>& done,
                            std::chrono::milliseconds timeout) {
    // Output wakes the pump, so the screen is looked at again whenever it may have changed;
    // once the output has ended it can no longer change.
    return poll_until([&] { return done(screen_) || output_ended_; }, timeout, timeout,
                      pump_output()) &&
           done(screen_);
}

bool PtySession::wait_for_condition(const std::function<bool()>& done,
                                    std::chrono::milliseconds timeout) {
    return poll_until(done, timeout, condition_interval, pump_output());
}

bool PtySession::wait_key_awaited(std::chrono::milliseconds timeout) {
    if (!wait_for_condition([&] { return awaits_a_key(child_, terminal_path_); }, timeout)) {
        return false;
    }
    // What the program sent before its wait began is already on the terminal.
    read_output();
    return true;
}

bool PtySession::send_and_wait_key_awaited(std::string_view bytes,
                                           std::chrono::milliseconds timeout) {
    // The count is taken before the keys are sent. Otherwise the wait for a key that the program
    // was already in could pass for the one after them: with 120 bytes read before and 3 keys
    // sent, the count must reach 123.
    const std::optional<long long> before = bytes_read_by(child_);
    if (!before) return false;
    send(bytes);
    const auto size = static_cast<long long>(bytes.size());
    const auto deadline = Clock::now() + timeout;
    if (!wait_for_condition([&] { return bytes_read_by(child_).value_or(0) >= *before + size; },
                            timeout)) {
        return false;
    }
    // Both waits share one deadline, so the second gets only the time the first has left.
    return wait_key_awaited(std::chrono::milliseconds(milliseconds_until(deadline)));
}

bool PtySession::wait_for_text(std::string_view text, std::chrono::milliseconds timeout) {
    return wait_until(
        [text](const TerminalScreen& screen) {
            // Each row is searched by itself, so text that wraps onto the next row is not found.
            for (int row = 0; row < screen.rows(); ++row) {
                if (screen.row_text(row).find(text) != std::string::npos) return true;
            }
            return false;
        },
        timeout);
}

std::optional<int> PtySession::wait_exit(std::chrono::milliseconds timeout) {
    // Looked at often, since a program can end without a last byte of output to wake the wait.
    if (!wait_for_condition([&] { return reaped(); }, timeout)) return std::nullopt;
    // The program's last bytes may still lie in the terminal after its end; reading them completes
    // the screen before the caller looks at it.
    read_output();
    return exit_status_;
}

// Waits by sleeping, not pumping, so a program that blocks on a full terminal is not helped to its
// end.
std::optional<int> PtySession::wait_exit_unread(std::chrono::milliseconds timeout) {
    if (!poll_until([&] { return reaped(); }, timeout)) return std::nullopt;
    return exit_status_;
}

// The output can end later than the program does, when a process it started still holds the
// terminal.
bool PtySession::wait_output_end(std::chrono::milliseconds timeout) {
    // The terminal's end wakes the pump at once, so one look per pump is enough.
    return poll_until([&] { return output_ended_; }, timeout, timeout, pump_output());
}

void PtySession::resize(int columns, int rows) {
    if (master_ < 0) throw std::logic_error("resize of a terminal that was hung up");
    // Output sent before the resize was meant for the old size.
    read_output();
    screen_.resize(columns, rows);
    winsize size = {};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    // The kernel tells the terminal's foreground programs of a changed size with SIGWINCH.
    if (ioctl(master_, TIOCSWINSZ, &size) != 0) fail("TIOCSWINSZ");
}

// Closing the master side hangs up the terminal for the program. Marking the output as ended keeps
// the pump from watching a closed descriptor and ends waits for the screen.
void PtySession::hang_up() {
    close_descriptor(master_);
    output_ended_ = true;
    pending_input_.clear();
}

void PtySession::signal(int number) {
    // Once the child is collected its number may be given to another process, so nothing is sent
    // then.
    if (!reaped()) kill(child_, number);
}

bool PtySession::wait_stopped(std::chrono::milliseconds timeout) {
    return wait_job_state(WUNTRACED, timeout);
}

bool PtySession::wait_continued(std::chrono::milliseconds timeout) {
    return wait_job_state(WCONTINUED, timeout);
}

bool PtySession::wait_job_state(int report, std::chrono::milliseconds timeout) {
    bool reported = false;
    wait_for_condition(
        [&] {
            // A program that has ended can no longer stop or continue, so the wait ends at once
            // and the result is false.
            if (exit_status_) return true;
            int status = 0;
            if (waitpid(child_, &status, WNOHANG | report) != child_) return false;
            if (WIFEXITED(status) || WIFSIGNALED(status)) {
                // waitpid reports an end here as well, and only once. Unless the status were kept,
                // a later wait for the exit would never see it.
                exit_status_ = exit_status(status);
                return true;
            }
            reported = report == WUNTRACED ? WIFSTOPPED(status) : WIFCONTINUED(status);
            return reported;
        },
        timeout);
    return reported;
}

// Writes to the slave side as another program on the same terminal would, so the bytes arrive
// among the program's output.
void PtySession::write_from_outside(std::string_view bytes) {
    if (master_ < 0) throw std::logic_error("output to a terminal that was hung up");
    const int terminal = open(ptsname(master_), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (terminal < 0) fail("open the terminal");
    while (!bytes.empty()) {
        const ssize_t count = write(terminal, bytes.data(), bytes.size());
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) {
            close(terminal);
            fail("write to the terminal");
        }
        // A write may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    close(terminal);
}

void PtySession::set_terminal_modes(const termios& modes) {
    if (master_ < 0) throw std::logic_error("modes of a terminal that was hung up");
    if (tcsetattr(master_, TCSANOW, &modes) != 0) fail("tcsetattr");
}

termios PtySession::terminal_modes() const {
    if (master_ < 0) throw std::logic_error("modes of a terminal that was hung up");
    termios modes{};
    // The master side reports the modes its program set on the slave side.
    if (tcgetattr(master_, &modes) != 0) fail("tcgetattr");
    return modes;
}

PassTime PtySession::pump_output() {
    // The function holds a pointer to this session and must not outlive it.
    return [this](std::chrono::milliseconds wait) { pump(wait); };
}

bool PtySession::pump(std::chrono::milliseconds wait) {
    std::array<pollfd, 2> watched{};
    nfds_t count = 0;
    if (!output_ended_) {
        // Room for keys is asked about only while some are pending. A terminal that can take input
        // is ready at once, and the poll would then return without waiting.
        const auto input_events = pending_input_.empty() ? 0 : POLLOUT;
        watched[count++] = {master_, static_cast<short>(POLLIN | input_events), 0};
    }
    if (stdin_pipe_ >= 0) watched[count++] = {stdin_pipe_, POLLOUT, 0};
    if (count == 0) {
        // With nothing left to watch the time must still pass, or the caller's loop would spin
        // until its deadline.
        std::this_thread::sleep_for(wait);
        return false;
    }
    const int ready = poll(watched.data(), count, static_cast<int>(wait.count()));
    if (ready < 0 && errno != EINTR) fail("poll");
    // A signal that interrupts the poll counts as nothing received; the caller's loop decides
    // whether time is left.
    if (ready <= 0) return false;

    bool received = false;
    for (const pollfd& entry : std::span(watched.data(), count)) {
        if (entry.revents == 0) continue;
        if (entry.fd == stdin_pipe_) {
            write_stdin_pipe();
            continue;
        }
        if ((entry.revents & POLLOUT) != 0) write_input();
        // A hang-up or an error also leads to a read, because the read is what marks the output as
        // ended. Otherwise each later poll would return at once for the same event.
        if ((entry.revents & (POLLIN | POLLHUP | POLLERR)) != 0) received = read_output();
    }
    return received;
}

bool PtySession::read_output() {
    if (output_ended_) return false;
    bool received = false;
    std::array<char, 65536> buffer;
    while (true) {
        const ssize_t count = read(master_, buffer.data(), buffer.size());
        if (count > 0) {
            const std::string_view bytes(buffer.data(), static_cast<std::size_t>(count));
            output_ += bytes;
            screen_.feed(bytes);
            const std::string replies = screen_.take_replies();
            replies_ += replies;
            // A program that asks its terminal a question reads the answer as input, so the
            // screen's replies queue behind the keys not yet sent.
            pending_input_ += replies;
            received = true;
            continue;
        }
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == EAGAIN) break;
        // EIO, or end of file: no process holds the terminal any more.
        output_ended_ = true;
        // Nobody is left to read the keys, and a caller waiting for them to be taken would wait in
        // vain.
        pending_input_.clear();
        return received;
    }
    // Sends the replies now, so that a program waiting for one need not wait for the next pump.
    write_input();
    return received;
}

void PtySession::write_input() {
    while (!pending_input_.empty() && !output_ended_) {
        const ssize_t count = write(master_, pending_input_.data(), pending_input_.size());
        if (count > 0) {
            // The terminal may take only part of the keys; the rest keeps its order at the front.
            pending_input_.erase(0, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            // The terminal is full. The keys stay pending, which makes the pump watch for room.
            return;
        } else {
            pending_input_.clear();
        }
    }
}

void PtySession::write_stdin_pipe() {
    // A program that ends without reading all of its input must not end the test with SIGPIPE:
    // the signal is held back while writing and taken out again if it came.
    sigset_t broken_pipe, previous;
    sigemptyset(&broken_pipe);
    sigaddset(&broken_pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &broken_pipe, &previous);
    bool finished = false;
    while (!pending_stdin_.empty()) {
        const ssize_t count = write(stdin_pipe_, pending_stdin_.data(), pending_stdin_.size());
        if (count > 0) {
            pending_stdin_.erase(0, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            break;
        } else {
            finished = true;
            break;
        }
    }
    if (finished) {
        // The failed write left the signal pending on this thread. It is taken out with no waiting
        // before the old mask returns, since unblocking it would deliver it.
        const timespec no_wait = {};
        sigtimedwait(&broken_pipe, nullptr, &no_wait);
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // Closing the pipe is how the program learns that its input has ended, so this happens as soon
    // as all is written, also when there was nothing to write.
    if (finished || pending_stdin_.empty()) close_stdin_pipe();
}

bool PtySession::reaped() {
    if (exit_status_) return true;
    int status = 0;
    // Does not wait: a child still running gives 0, which is not its number.
    if (waitpid(child_, &status, WNOHANG) != child_) return false;
    exit_status_ = exit_status(status);
    close_stdin_pipe();  // no reader is left
    return true;
}

void PtySession::close_stdin_pipe() {
    close_descriptor(stdin_pipe_);
    pending_stdin_.clear();
}

// The options must name a working directory, since the output file lies in it: /tmp/a gives
// /tmp/a/pages.txt.
PtyOptions as_batch_run(PtyOptions options, std::string keys) {
    options.stdin_from_pipe = true;
    options.stdin_bytes = std::move(keys);
    options.stdout_to_file = true;
    options.stdout_path = options.working_directory + "/pages.txt";
    return options;
}

PtyOptions as_interactive_shell(PtyOptions options) {
    options.program = "/bin/bash";
    options.arguments = {"--norc", "--noprofile", "-i"};
    // Replaces any settings the options had. The fixed prompt gives tests a known text to wait
    // for, and the history goes nowhere, so the user's own stays as it was.
    options.environment = {{"PS1", "$ "}, {"PROMPT_COMMAND", ""}, {"HISTFILE", "/dev/null"}};
    return options;
}

bool modes_given_back(const PtySession& session) {
    const termios now = session.terminal_modes();
    const termios& before = session.initial_terminal_modes();
    // The input, output and local modes and the control characters are compared; the line's
    // control flags and speeds are not.
    return now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag &&
           now.c_lflag == before.c_lflag &&
           std::equal(std::begin(now.c_cc), std::end(now.c_cc), std::begin(before.c_cc));
}

bool last_sent_is(std::string_view output, std::string_view code, std::string_view undone_by) {
    const std::size_t sent = output.rfind(code);
    const std::size_t undone = output.rfind(undone_by);
    // Positions of the last occurrences decide: a code last sent at 40 and undone at 25 still
    // holds. One never sent does not, and one never undone does.
    return sent != std::string_view::npos && (undone == std::string_view::npos || sent > undone);
}

namespace {

std::string build_directory() {
    const char* directory = std::getenv("MIRT_BUILD_DIR");
    // An empty value counts as unset, as it would give paths that start at the root.
    if (directory == nullptr || *directory == '\0') {
        throw std::runtime_error("MIRT_BUILD_DIR is not set; run the tests through ctest");
    }
    return directory;
}

}  // namespace

std::string build_path(std::string_view target) {
    const std::string name(target);
    // Each target has a folder of its own name: "tool" gives tool/tool under the build directory.
    return build_directory() + "/" + name + "/" + name;
}

bool built_with_sanitizers(std::string_view target) {
    std::ifstream program(build_path(target), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(program),
                            std::istreambuf_iterator<char>()};
    // A program built with AddressSanitizer carries the name of this start-up function in its
    // file. A file that cannot be read gives no bytes, hence false.
    return bytes.find("__asan_init") != std::string::npos;
}

std::string source_path(std::string_view path) {
    // The build's cache names the source tree it was configured from.
    std::ifstream cache(build_directory() + "/CMakeCache.txt");
    const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    for (std::string line; std::getline(cache, line);) {
        // The line CMAKE_HOME_DIRECTORY:INTERNAL=/src and the path a/b give /src/a/b.
        if (line.starts_with(key)) return line.substr(key.size()) + "/" + std::string(path);
    }
    throw std::runtime_error("the build's cache does not name its source tree");
}

}  // namespace testing_support
