// The terminal session on a pseudo-terminal: raw mode while it lasts, the terminal's modes and
// display state back after it, also when a signal ends the process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/terminal/session.hpp"
#include "tests/support/poll_until.hpp"

namespace {

using console::terminal::TerminalSession;

constexpr std::string_view enter_codes = "\x1b[?7l";
constexpr std::string_view leave_codes = "\x1b[0m\x1b[?7h\x1b[?25h";

struct Pty {
    int master = -1;
    int slave = -1;
    Pty() {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "openpty: " << std::strerror(errno);
        }
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    termios modes() const {
        termios modes{};
        ::tcgetattr(slave, &modes);
        return modes;
    }
};

// Reads what the program side sent until `expected` is part of it, or nothing comes for a
// while (then the caller's check fails).
std::string read_until(int fd, std::string_view expected) {
    std::string bytes;
    pollfd readable{fd, POLLIN, 0};
    while (bytes.find(expected) == std::string::npos && ::poll(&readable, 1, 5000) == 1) {
        char buffer[256];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

// How long a child of the test may take to stop or end.
constexpr std::chrono::seconds child_wait(5);

// The child's wait status. A child that has not ended after a few seconds hangs: it is killed,
// and the test fails instead of waiting for ever.
int wait_for(pid_t child) {
    int status = 0;
    if (testing_support::poll_until([&] { return ::waitpid(child, &status, WNOHANG) == child; },
                                    child_wait)) {
        return status;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    ADD_FAILURE() << "the child process hung";
    return status;
}

void expect_same_modes(const termios& actual, const termios& expected) {
    EXPECT_EQ(actual.c_iflag, expected.c_iflag);
    EXPECT_EQ(actual.c_oflag, expected.c_oflag);
    EXPECT_EQ(actual.c_cflag, expected.c_cflag);
    EXPECT_EQ(actual.c_lflag, expected.c_lflag);
    EXPECT_EQ(std::memcmp(actual.c_cc, expected.c_cc, sizeof actual.c_cc), 0);
}

TEST(TerminalSession, RawModeWhileItLastsAndTheTerminalBackAfter) {
    Pty pty;
    const termios before = pty.modes();
    {
        TerminalSession session(pty.slave, pty.slave, "<enter>", "<leave>");
        const termios raw = pty.modes();
        EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
        EXPECT_EQ(raw.c_iflag & (ICRNL | INLCR | IGNCR | IXON), 0u);
        EXPECT_EQ(raw.c_oflag & OPOST, 0u);
        EXPECT_EQ(raw.c_cc[VMIN], 1);
        EXPECT_EQ(raw.c_cc[VTIME], 0);
        const std::string entered = std::string(enter_codes) + "<enter>";
        EXPECT_NE(read_until(pty.master, entered).find(entered), std::string::npos);

        // Typed keys arrive as they are: Ctrl+C as 3, Enter as 13.
        ASSERT_EQ(::write(pty.master, "\x03\r", 2), 2);
        EXPECT_EQ(read_until(pty.slave, "\x03\r"), "\x03\r");
    }
    expect_same_modes(pty.modes(), before);
    const std::string left = std::string(leave_codes) + "<leave>";
    EXPECT_NE(read_until(pty.master, left).find(left), std::string::npos);
}

TEST(TerminalSession, RestoresOnceOnly) {
    Pty pty;
    {
        TerminalSession session(pty.slave, pty.slave, {}, "<leave>");
        session.restore();
        session.restore();
    }
    ASSERT_EQ(::write(pty.slave, "<end>", 5), 5);
    const std::string bytes = read_until(pty.master, "<end>");
    const std::string left = std::string(leave_codes) + "<leave>";
    const std::size_t first = bytes.find(left);
    ASSERT_NE(first, std::string::npos) << bytes;
    EXPECT_EQ(bytes.find(left, first + 1), std::string::npos) << "restored twice";
}

// Without a keyboard the display is taken when asked, and a display never taken gets nothing
// and no handler waits to give it back.
TEST(TerminalSession, WithoutAKeyboardTheDisplayIsTakenOnlyWhenAsked) {
    Pty pty;
    const termios before = pty.modes();
    const auto ending_action = [] {
        struct sigaction action {};
        ::sigaction(SIGTERM, nullptr, &action);
        return action.sa_handler;
    };
    {
        TerminalSession session(-1, pty.slave);
        EXPECT_FALSE(session.holds());
        EXPECT_EQ(ending_action(), SIG_DFL);
        session.restore();
    }
    ASSERT_EQ(::write(pty.slave, "<untaken>", 9), 9);
    EXPECT_EQ(read_until(pty.master, "<untaken>"), "<untaken>");
    {
        TerminalSession session(-1, pty.slave);
        EXPECT_EQ(session.resumed_fd(), -1) << "no stop to come back from yet";
        int told = 0;
        session.when_taken([&] { ++told; });
        EXPECT_EQ(told, 0);
        session.take();
        session.take();
        EXPECT_TRUE(session.holds());
        EXPECT_EQ(told, 1);
        EXPECT_GE(session.resumed_fd(), 0);
        session.when_taken([&] { ++told; });
        EXPECT_EQ(told, 2) << "told at once once taken";
        EXPECT_NE(ending_action(), SIG_DFL);
        expect_same_modes(pty.modes(), before);
    }
    const std::string bytes = read_until(pty.master, leave_codes);
    EXPECT_EQ(bytes.find(enter_codes), 0u) << bytes;
    EXPECT_NE(bytes.find(leave_codes), std::string::npos);
}

// A child process holds the terminal and is ended by a signal: it dies of that signal, and the
// terminal is back as it was.
TEST(TerminalSession, AnEndingSignalRestoresTheTerminalAndStillEndsTheProcess) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGABRT, SIGPIPE, SIGUSR1,
                                    SIGALRM, SIGXFSZ, SIGTRAP, SIGSYS, SIGRTMIN, SIGRTMAX}) {
        SCOPED_TRACE(strsignal(signal_number));
        Pty pty;
        const termios before = pty.modes();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit no_core{0, 0};
            ::setrlimit(RLIMIT_CORE, &no_core);
            TerminalSession session(pty.slave, pty.slave, {}, "<leave>");
            ::raise(signal_number);
            ::_exit(99);
        }
        const int status = wait_for(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
            << "status " << status;
        expect_same_modes(pty.modes(), before);
        const std::string left = std::string(leave_codes) + "<leave>";
        const std::string bytes = read_until(pty.master, left);
        EXPECT_NE(bytes.find(enter_codes), std::string::npos);
        EXPECT_NE(bytes.find(left), std::string::npos);
    }
}

// Whether a readable byte waits on the descriptor, without waiting for one.
bool readable_now(int fd) {
    pollfd request{fd, POLLIN, 0};
    return ::poll(&request, 1, 0) == 1;
}

// A child in a process group of its own, as a shell starts a job, is stopped by SIGTSTP and
// continued: the terminal is back while it is stopped, raw again after, and the whole screen
// is due once.
TEST(TerminalSession, AStopGivesTheTerminalBackAndTheContinueTakesItAgain) {
    Pty pty;
    const termios before = pty.modes();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setpgid(0, 0);
        TerminalSession session(pty.slave, pty.slave, "<enter>", "<leave>");
        if (session.take_resumed() || readable_now(session.resumed_fd())) ::_exit(1);
        ::raise(SIGTSTP);
        if (!readable_now(session.resumed_fd())) ::_exit(2);
        if (!session.take_resumed()) ::_exit(3);
        if (session.take_resumed() || readable_now(session.resumed_fd())) ::_exit(4);
        // Left as it is, so the test sees the modes the continue set.
        ::_exit(0);
    }
    int status = 0;
    ASSERT_TRUE(testing_support::poll_until(
        [&] { return ::waitpid(child, &status, WNOHANG | WUNTRACED) == child; }, child_wait));
    ASSERT_TRUE(WIFSTOPPED(status)) << "status " << status;
    expect_same_modes(pty.modes(), before);
    const std::string entered = std::string(enter_codes) + "<enter>";
    const std::string left = std::string(leave_codes) + "<leave>";
    const std::string stopped = read_until(pty.master, left);
    EXPECT_NE(stopped.find(entered), std::string::npos);
    EXPECT_NE(stopped.find(left), std::string::npos);

    ::kill(child, SIGCONT);
    status = wait_for(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(pty.modes().c_lflag & (ECHO | ICANON | ISIG), 0u) << "raw again";
    EXPECT_NE(read_until(pty.master, entered).find(entered), std::string::npos);
}

// The wait status of a child once waitpid with `options` reports one, or nothing after the
// time-out.
std::optional<int> wait_status(pid_t child, int options, int timeout_ms) {
    int status = 0;
    for (int waited = 0; waited < timeout_ms; waited += 5) {
        if (::waitpid(child, &status, options | WNOHANG) == child) return status;
        ::usleep(5'000);
    }
    return std::nullopt;
}

bool is_raw(int fd) {
    termios modes{};
    return ::tcgetattr(fd, &modes) == 0 && (modes.c_lflag & (ICANON | ECHO)) == 0;
}

// The job of the shell below: a session on the terminal, in the foreground, that ends with 0 as
// soon as it has taken the terminal again and its screen is due.
[[noreturn]] void run_job(int terminal) {
    ::signal(SIGTTOU, SIG_DFL);
    for (int tries = 0; tries < 500 && ::tcgetpgrp(terminal) != ::getpgrp(); ++tries) {
        ::usleep(1'000);
    }
    TerminalSession session(terminal, terminal, "<enter>", "<leave>");
    pollfd resumed{session.resumed_fd(), POLLIN, 0};
    int ready = -1;
    do {
        ready = ::poll(&resumed, 1, 10'000);
    } while (ready < 0 && errno == EINTR);
    if (ready != 1) ::_exit(20);
    if (!session.take_resumed()) ::_exit(21);
    if (::tcgetpgrp(terminal) != ::getpgrp() || !is_raw(terminal)) ::_exit(22);
    ::_exit(0);
}

// An interactive shell's job control, done by hand on the pty, its controlling terminal: the
// job is stopped from outside (SIGSTOP, which no handler sees), the shell takes the terminal
// and its own modes, the job is continued from outside and runs on in the background, then the
// shell's fg gives it the foreground, continuing it only if it is stopped, as bash does. The
// job must neither take the terminal from the shell while in the background nor miss the fg.
int run_shell(const Pty& pty, const termios& shell_modes) {
    ::setsid();
    if (::ioctl(pty.slave, TIOCSCTTY, 0) != 0) return 1;
    ::signal(SIGTTOU, SIG_IGN);  // as shells do, to hand the terminal over from anywhere
    const pid_t job = ::fork();
    if (job == 0) run_job(pty.slave);
    ::setpgid(job, job);
    ::tcsetpgrp(pty.slave, job);
    for (int tries = 0; tries < 500 && !is_raw(pty.slave); ++tries) ::usleep(1'000);
    if (!is_raw(pty.slave)) return 2;

    ::kill(job, SIGSTOP);
    const std::optional<int> stopped = wait_status(job, WUNTRACED, 2000);
    if (!stopped || !WIFSTOPPED(*stopped)) return 3;
    ::tcsetpgrp(pty.slave, ::getpgrp());
    ::tcsetattr(pty.slave, TCSANOW, &shell_modes);
    ::kill(job, SIGCONT);
    // waitpid reports a child's latest change only: a job that stops again, reaching for the
    // terminal from the background, before the shell looks, is seen stopped, not continued.
    const std::optional<int> continued = wait_status(job, WCONTINUED | WUNTRACED, 2000);
    if (!continued || !(WIFCONTINUED(*continued) || WIFSTOPPED(*continued))) return 4;
    const std::optional<int> stopped_again =
        WIFSTOPPED(*continued) ? continued : wait_status(job, WUNTRACED, 2000);
    if (is_raw(pty.slave)) return 5;  // taken from the shell, in the background

    ::tcsetpgrp(pty.slave, job);
    if (stopped_again && WIFSTOPPED(*stopped_again)) ::kill(job, SIGCONT);
    const std::optional<int> ended = wait_status(job, 0, 10'000);
    if (!ended) {
        ::kill(job, SIGKILL);
        ::waitpid(job, nullptr, 0);
        return 6;  // the job never took the terminal again
    }
    return WIFEXITED(*ended) ? WEXITSTATUS(*ended) : 7;
}

TEST(TerminalSession, AContinueInTheBackgroundWaitsForTheShellsFg) {
    Pty pty;
    const termios before = pty.modes();
    const pid_t shell = ::fork();
    ASSERT_GE(shell, 0);
    if (shell == 0) ::_exit(run_shell(pty, before));
    const std::optional<int> status = wait_status(shell, 0, 30'000);
    if (!status) {
        ::kill(shell, SIGKILL);
        ::waitpid(shell, nullptr, 0);
    }
    ASSERT_TRUE(status.has_value()) << "the shell hung";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

// A signal the process was told to ignore (as under nohup) stays ignored.
TEST(TerminalSession, AnIgnoredSignalStaysIgnored) {
    Pty pty;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGHUP, SIG_IGN);
        {
            TerminalSession session(pty.slave, pty.slave);
            ::raise(SIGHUP);
        }
        ::_exit(7);
    }
    const int status = wait_for(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << "status " << status;
}

// In a new session the child has no controlling terminal until it takes the pty as one.
TEST(TerminalSession, OpensTheControllingTerminalWhenThereIsOne) {
    Pty pty;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setsid();
        if (console::terminal::open_controlling_terminal() != -1) ::_exit(1);
        if (::ioctl(pty.slave, TIOCSCTTY, 0) != 0) ::_exit(2);
        const int fd = console::terminal::open_controlling_terminal();
        if (fd < 0 || (::fcntl(fd, F_GETFD) & FD_CLOEXEC) == 0) ::_exit(3);
        ::_exit(::write(fd, "<tty>", 5) == 5 ? 0 : 4);
    }
    const int status = wait_for(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_NE(read_until(pty.master, "<tty>").find("<tty>"), std::string::npos);
}

}  // namespace
