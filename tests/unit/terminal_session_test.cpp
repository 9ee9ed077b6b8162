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

TEST(TerminalSession, WithoutAKeyboardTheModesStayAlone) {
    Pty pty;
    const termios before = pty.modes();
    {
        TerminalSession session(-1, pty.slave);
        expect_same_modes(pty.modes(), before);
    }
    const std::string bytes = read_until(pty.master, leave_codes);
    EXPECT_NE(bytes.find(enter_codes), std::string::npos);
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
