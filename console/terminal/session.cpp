#include "console/terminal/session.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include "console/posix/io.hpp"
#include "console/terminal/control_sequences.hpp"

namespace console::terminal {

namespace {

constexpr std::string_view enter_codes = auto_wrap_off;
// Default colours, auto-wrap on, cursor visible.
const std::string leave_codes =
    std::string(default_pen) + std::string(auto_wrap_on) + std::string(show_cursor);

// The signals whose default action ends the process: from outside, from a crash, from a limit
// or a timer. The real-time signals, numbered only at run time, end it too.
constexpr std::array fixed_ending_signals = {
    SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGSEGV, SIGBUS,    SIGFPE,  SIGILL,
    SIGABRT, SIGTRAP, SIGSYS,  SIGPIPE, SIGUSR1, SIGUSR2,   SIGALRM, SIGVTALRM,
    SIGPROF, SIGXCPU, SIGXFSZ, SIGIO,   SIGPWR,  SIGSTKFLT,
};

// Everything the way back and the way in need, prepared before the handlers go in, so that a
// signal handler only writes bytes and sets modes: both are safe inside a handler.
struct HeldTerminal {
    int keyboard_fd = -1;
    termios keyboard_modes{};
    termios taken_modes{};  // raw mode, or what hold_modes() set
    int display_fd = -1;
    // The display again, in a non-blocking mode of its own, so that a terminal whose output is
    // stopped or not read holds a hand-over for a bounded time only; -1 when it could not be
    // opened, and the display is written as it is.
    int display_writer = -1;
    std::string_view enter_bytes;
    std::string_view leave_bytes;
    int resumed_write_end = -1;
    sigset_t ending{};
    // The ending signals, the stop signal and the continue signal: the ones that wait while
    // the terminal changes hands.
    sigset_t handled{};
    std::array<struct sigaction, NSIG> previous_actions{};
    std::array<bool, NSIG> installed{};
};

HeldTerminal held;

// A stack for the handlers: a crash from an exhausted stack has none left to run them on.
// Untouched, its pages take no memory.
constexpr std::size_t handler_stack_size = 64 * 1024;
std::array<char, handler_stack_size> handler_stack;
// The alternate stack there was before, put back with the handlers.
stack_t previous_handler_stack{};
bool handler_stack_set = false;
// From the terminal's first taking until restore().
volatile std::sig_atomic_t active = 0;
// The terminal has been taken: the handlers are in, and a restore has something to do.
bool ever_taken = false;
// The terminal is in the session's modes.
volatile std::sig_atomic_t taken = 0;
volatile std::sig_atomic_t resumed = 0;

// How long a hand-over may wait for a display that takes none of its few bytes: a terminal
// stalled that long (its output stopped, or nobody reading it) loses them, and the keyboard's
// modes are put back all the same.
constexpr int hand_over_bound_ms = 1000;

void send_to_display(std::string_view bytes) {
    if (held.display_writer >= 0) {
        posix::write_within(held.display_writer, bytes, hand_over_bound_ms);
    } else if (held.display_fd >= 0) {
        posix::write_all(held.display_fd, bytes);
    }
}

// A terminal that is not the process's controlling terminal has no foreground to ask about.
bool in_foreground() {
    const int fd = held.keyboard_fd >= 0 ? held.keyboard_fd : held.display_fd;
    if (fd < 0) return true;
    const pid_t foreground = ::tcgetpgrp(fd);
    return foreground < 0 || foreground == ::getpgrp();
}

// Whether setting the terminal's modes from the background stops the process: SIGTTOU is
// neither ignored nor blocked.
bool background_stops() {
    struct sigaction action {};
    ::sigaction(SIGTTOU, nullptr, &action);
    sigset_t blocked;
    ::sigprocmask(SIG_BLOCK, nullptr, &blocked);
    return action.sa_handler == SIG_DFL && sigismember(&blocked, SIGTTOU) == 0;
}

// Whether the process is in the background of its keyboard, where setting the keyboard's modes
// stops it: the shell holds the terminal then, in modes of its own.
bool shell_holds_keyboard() {
    return held.keyboard_fd >= 0 && !in_foreground() && background_stops();
}

// Whether output from the background stops the process (the terminal's TOSTOP mode).
bool background_output_stops() {
    termios modes{};
    return ::tcgetattr(held.keyboard_fd, &modes) != 0 || (modes.c_lflag & TOSTOP) != 0;
}

// The modes change at once: what was sent went out under the old ones already, and a drain
// would wait for ever on a terminal whose output is stopped. A process in the background (a
// stop that no handler saw, then `bg`) leaves the modes to the shell that holds the terminal,
// and puts the display back where its output does not stop it.
void give_terminal_back() {
    if (taken == 0) return;
    taken = 0;
    if (shell_holds_keyboard()) {
        if (!background_output_stops()) send_to_display(held.leave_bytes);
        return;
    }
    send_to_display(held.leave_bytes);
    if (held.keyboard_fd >= 0) ::tcsetattr(held.keyboard_fd, TCSANOW, &held.keyboard_modes);
}

// A process continued in the background (`bg`, or a continue from outside, after which a shell
// keeps the terminal) waits for the foreground, as other full-screen programs do: the modes set
// from the background stop it with SIGTTOU, the shell reports it stopped, and its `fg`
// continues it in the foreground, where the call goes through. A shell's `fg` of a job already
// running would send no continue that a handler could see. Where no stop can come (no keyboard
// terminal, SIGTTOU ignored or blocked, a group no shell could continue, whose call fails
// instead) the terminal stays the shell's: false.
// Meanwhile the signals that end the process may: the terminal is the shell's, and ending leaves
// it so.
bool wait_for_foreground() {
    if (held.keyboard_fd < 0 || !background_stops()) return false;
    sigset_t mask;
    ::sigprocmask(SIG_UNBLOCK, &held.ending, &mask);
    int result = 0;
    do {
        result = ::tcsetattr(held.keyboard_fd, TCSANOW, &held.taken_modes);
    } while (result != 0 && errno == EINTR);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    return result == 0 && in_foreground();
}

// Raw mode and the display codes, whatever the terminal went through meanwhile: a shell may
// have set its own modes while the process was stopped. Only a terminal that was given back
// gets the extras again, so the title stack and the alternate screen stay balanced. The screen
// is due again as a whole.
void take_terminal() {
    if (active == 0) return;
    if (!in_foreground() && !wait_for_foreground()) return;
    if (held.keyboard_fd >= 0) ::tcsetattr(held.keyboard_fd, TCSANOW, &held.taken_modes);
    send_to_display(taken != 0 ? enter_codes : held.enter_bytes);
    taken = 1;
    resumed = 1;
    const char wake = 1;
    // A full pipe already holds a wake-up, so a failed write loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(held.resumed_write_end, &wake, 1);
}

// Puts the terminal back, then lets the signal do what it would have done without us, so the
// exit status still names it. The signal is blocked while its handler runs and ends the process
// as soon as the handler returns.
extern "C" void on_ending_signal(int signal_number) {
    if (active != 0) give_terminal_back();
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(signal_number, &default_action, nullptr);
    ::raise(signal_number);
}

// A parent in another session (the process started a session of its own, or its shell is gone
// and it was handed to init) cannot continue a stopped process: the process group is orphaned,
// and the system discards a stop signal whose action is the default.
bool stop_is_discarded() {
    return ::getsid(::getppid()) != ::getsid(0);
}

// Gives the terminal back, stops as the signal would have stopped the process, and takes the
// terminal again once continued. A stop the system would discard changes nothing; should the
// system discard it all the same (a group orphaned by a parent further up), raise() returns at
// once and the terminal is taken again.
extern "C" void on_stop_signal(int signal_number) {
    if (stop_is_discarded()) return;
    const int saved_errno = errno;
    give_terminal_back();
    struct sigaction ours {};
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(signal_number, &default_action, &ours);
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, signal_number);
    sigset_t mask;
    ::sigprocmask(SIG_UNBLOCK, &stop_only, &mask);
    ::raise(signal_number);
    ::sigprocmask(SIG_SETMASK, &mask, nullptr);
    ::sigaction(signal_number, &ours, nullptr);
    take_terminal();
    errno = saved_errno;
}

// Continued after any stop, SIGSTOP included, which no handler sees.
extern "C" void on_continue_signal(int) {
    const int saved_errno = errno;
    take_terminal();
    errno = saved_errno;
}

// One call a signal puts our handler in and hands back the one it replaces. A signal the
// process ignores stays ignored (as under nohup): its old action goes back at once, while the
// hand-over signals are held back, so ours never sees it.
void install(int signal_number, void (*handler)(int)) {
    const auto index = static_cast<std::size_t>(signal_number);
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_mask = held.handled;
    action.sa_flags = SA_ONSTACK | (handler == on_ending_signal ? 0 : SA_RESTART);
    struct sigaction& previous = held.previous_actions[index];
    ::sigaction(signal_number, &action, &previous);
    held.installed[index] = previous.sa_handler != SIG_IGN;
    if (!held.installed[index]) ::sigaction(signal_number, &previous, nullptr);
}

// An alternate stack another part of the process set (the sanitizers set one) stays.
void set_handler_stack() {
    if (::sigaltstack(nullptr, &previous_handler_stack) != 0 ||
        (previous_handler_stack.ss_flags & SS_DISABLE) == 0) {
        return;
    }
    stack_t stack{};
    stack.ss_sp = handler_stack.data();
    stack.ss_size = handler_stack.size();
    handler_stack_set = ::sigaltstack(&stack, nullptr) == 0;
}

void choose_signals() {
    sigemptyset(&held.ending);
    for (const int signal_number : fixed_ending_signals) sigaddset(&held.ending, signal_number);
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
        sigaddset(&held.ending, signal_number);
    }
    held.handled = held.ending;
    sigaddset(&held.handled, SIGTSTP);
    sigaddset(&held.handled, SIGCONT);
}

void install_handlers() {
    set_handler_stack();
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        if (sigismember(&held.ending, signal_number) == 1) install(signal_number, on_ending_signal);
    }
    install(SIGTSTP, on_stop_signal);
    install(SIGCONT, on_continue_signal);
}

// A signal that had its default action keeps our handler, which does just what the default
// does once the session is over (the terminal is no longer ours to give back): only the
// handlers the process had of its own go back, and the end of a run costs no call a signal.
void remove_handlers() {
    for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
        const auto index = static_cast<std::size_t>(signal_number);
        if (!held.installed[index]) continue;
        held.installed[index] = false;
        const struct sigaction& previous = held.previous_actions[index];
        if (previous.sa_handler != SIG_DFL || (previous.sa_flags & SA_SIGINFO) != 0) {
            ::sigaction(signal_number, &previous, nullptr);
        }
    }
    if (handler_stack_set) ::sigaltstack(&previous_handler_stack, nullptr);
    handler_stack_set = false;
}

// Every byte reaches the program as typed, and output goes out as sent: the flags of the C
// library's raw mode (cfmakeraw), set here by name, which spares the start the page of the C
// library's constants that its copy reads them from.
termios raw_modes(termios modes) {
    modes.c_iflag &=
        ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    modes.c_cflag |= CS8;
    modes.c_cc[VMIN] = 1;
    modes.c_cc[VTIME] = 0;
    return modes;
}

// A process started in the background waits here until it is in the foreground, as the system
// makes every program wait that sets a terminal's modes: setting them as they are stops it
// (SIGTTOU) until then, and again after each continue that leaves it in the background. Nothing
// of the terminal is taken yet and no signal is held back, so a signal that ends the process
// meanwhile leaves the terminal as it was. A process the system will not stop (its group
// orphaned, or SIGTTOU ignored) goes on at once.
void wait_for_foreground_at_start(int keyboard_fd) {
    termios modes{};
    if (::tcgetattr(keyboard_fd, &modes) != 0) return;
    while (::tcsetattr(keyboard_fd, TCSANOW, &modes) != 0 && errno == EINTR) {
    }
}

// Holds back the signals that change the terminal's hands while the scope lasts.
class HandOverHeld {
public:
    HandOverHeld() { ::sigprocmask(SIG_BLOCK, &held.handled, &previous_); }
    ~HandOverHeld() { ::sigprocmask(SIG_SETMASK, &previous_, nullptr); }
    HandOverHeld(const HandOverHeld&) = delete;
    HandOverHeld& operator=(const HandOverHeld&) = delete;

private:
    sigset_t previous_;
};

}  // namespace

TerminalSession::TerminalSession(int keyboard_fd, int display_fd, std::string_view enter_extra,
                                 std::string_view leave_extra)
    : enter_bytes_(std::string(enter_codes) + std::string(enter_extra)),
      leave_bytes_(leave_codes + std::string(leave_extra)) {
    assert(active == 0 && "one terminal session per process");
    held.display_fd = display_fd;
    held.display_writer = display_fd >= 0 ? posix::reopen_non_blocking(display_fd) : -1;
    held.enter_bytes = enter_bytes_;
    held.leave_bytes = leave_bytes_;
    held.keyboard_fd = -1;
    termios modes{};
    if (keyboard_fd >= 0 && ::tcgetattr(keyboard_fd, &modes) == 0) {
        held.keyboard_fd = keyboard_fd;
        held.keyboard_modes = modes;
        held.taken_modes = raw_modes(modes);
    }
    choose_signals();
    ever_taken = false;
    if (held.keyboard_fd >= 0) take();
}

// Without a terminal on either side there is nothing to give back, and the signals keep their
// usual actions: a batch run is spared some 60 system calls.
void TerminalSession::take() {
    if (ever_taken || (held.keyboard_fd < 0 && held.display_fd < 0)) return;
    std::array<int, 2> ends{-1, -1};
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) == 0) {
        resumed_read_end_ = ends[0];
        held.resumed_write_end = ends[1];
    }
    ever_taken = true;
    install_handlers();
    if (held.keyboard_fd >= 0) wait_for_foreground_at_start(held.keyboard_fd);
    {
        // A stop or a continue signal that comes while the terminal is taken the first time
        // finds it taken.
        const HandOverHeld hand_over;
        active = 1;
        // Keys typed before this point are kept: the change takes effect without flushing input.
        if (held.keyboard_fd >= 0) ::tcsetattr(held.keyboard_fd, TCSANOW, &held.taken_modes);
        if (held.display_fd >= 0) posix::write_all(held.display_fd, enter_bytes_);
        taken = 1;
    }
    if (when_taken_) std::exchange(when_taken_, {})();
}

bool TerminalSession::holds() const {
    return ever_taken;
}

void TerminalSession::when_taken(std::function<void()> then) {
    if (ever_taken) {
        then();
    } else {
        when_taken_ = std::move(then);
    }
}

TerminalSession::~TerminalSession() {
    restore();
    if (held.display_writer >= 0) ::close(held.display_writer);
    held.display_writer = -1;
    if (resumed_read_end_ >= 0) {
        ::close(resumed_read_end_);
        ::close(held.resumed_write_end);
        held.resumed_write_end = -1;
    }
}

// The hand-over signals wait while the terminal goes back, so a handler never finds it half
// done.
void TerminalSession::restore() {
    if (!ever_taken) return;
    const HandOverHeld hand_over;
    if (active != 0) {
        active = 0;
        give_terminal_back();
        remove_handlers();
    }
}

// The bytes change with the hand-over signals held back, so a handler sends either the old or
// the new ones.
void TerminalSession::set_extras(std::string_view enter_extra, std::string_view leave_extra) {
    const HandOverHeld hand_over;
    enter_bytes_ = std::string(enter_codes) + std::string(enter_extra);
    leave_bytes_ = leave_codes + std::string(leave_extra);
    held.enter_bytes = enter_bytes_;
    held.leave_bytes = leave_bytes_;
}

termios TerminalSession::held_modes() const {
    const HandOverHeld hand_over;
    return held.taken_modes;
}

// The modes change with the hand-over signals held back, so that a continue signal takes
// either the old modes or the new ones, never a mix, and never sets the old ones after.
void TerminalSession::hold_modes(const termios& modes) {
    const HandOverHeld hand_over;
    held.taken_modes = modes;
    if (taken != 0 && held.keyboard_fd >= 0) {
        ::tcsetattr(held.keyboard_fd, TCSANOW, &held.taken_modes);
    }
}

int TerminalSession::write_display_unless(std::string_view bytes, int wake_fd,
                                          const std::function<bool()>& stop) {
    if (held.display_writer < 0) return posix::write_all(held.display_fd, bytes);
    return posix::write_unless(held.display_writer, bytes, wake_fd, stop);
}

// The pipe is emptied before the flag is read, so a wake-up that comes in between is never
// lost: at worst it wakes a wait that then finds nothing to do.
bool TerminalSession::take_resumed() {
    // Only a handler of the session's marks it resumed.
    if (!ever_taken) return false;
    std::array<char, 64> bytes;
    while (resumed_read_end_ >= 0 && ::read(resumed_read_end_, bytes.data(), bytes.size()) > 0) {
    }
    const HandOverHeld hand_over;
    const bool was_resumed = resumed != 0;
    resumed = 0;
    return was_resumed;
}

int open_controlling_terminal() {
    return ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
}

void end_as_hung_up() {
    ::raise(SIGHUP);
    std::exit(128 + SIGHUP);
}

// A write of nothing checks the descriptor's mode and sends nothing.
void exit_unless_writable(int fd) {
    if (::write(fd, "", 0) == 0) return;
    const int error = errno;
    posix::write_all(STDERR_FILENO,
                     posix::program_message(std::string("cannot write to the terminal: ") +
                                            std::strerror(error)));
    std::exit(1);
}

}  // namespace console::terminal
