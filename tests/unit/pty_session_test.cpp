// The pseudo-terminal driver, on small shell scripts: output reaches the screen, typed keys reach
// the program, exit statuses, redirections, terminal modes and sizes are what the program sees.
#include "tests/support/pty_session.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include "tests/support/key_wait.hpp"
#include "tests/support/poll_until.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;

// Runs the script through `/bin/sh -c` and leaves the other options at their defaults. Tests that
// need a directory, a size or redirections change the returned options before they start the
// session.
PtyOptions shell(const std::string& script) {
    PtyOptions options;
    options.program = "/bin/sh";
    options.arguments = {"-c", script};
    return options;
}

TEST(PtySession, ShowsOutputAndDeliversTypedKeys) {
    PtySession session(shell("printf 'name? '; read answer; printf '\\nhello %s\\n' \"$answer\""));
    ASSERT_TRUE(session.wait_for_text("name?")) << session.screen().dump();
    // Enter sends a carriage return. The terminal's line mode turns it into the newline that ends
    // the script's `read`.
    session.send("world\r");
    ASSERT_TRUE(session.wait_for_text("hello world")) << session.screen().dump();
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_NE(session.output().find("hello world"), std::string::npos);
}

TEST(PtySession, ReportsExitStatuses) {
    // A program killed by a signal has no exit status of its own, so it is reported as shells do,
    // as 128 plus the signal number: SIGKILL is 9, giving 137. 255 is the largest status a program
    // can exit with, so plain statuses and signal deaths share one range.
    const struct {
        const char* script;
        int expected;
    } cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"exit 255", 255},
        {"kill -KILL $$", 128 + SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        PtySession session(shell(c.script));
        EXPECT_EQ(session.wait_exit(), c.expected);
    }
}

TEST(PtySession, ReportsAProgramEndedByASignal) {
    // `exec` puts `sleep` in the shell's place under the same pid, so the signal reaches the
    // sleeping program itself and leaves no child behind.
    PtySession session(shell("printf ready; exec sleep 30"));
    ASSERT_TRUE(session.wait_for_text("ready"));
    session.signal(SIGTERM);
    EXPECT_EQ(session.wait_exit(), 128 + SIGTERM);
}

TEST(PtySession, HangUpSendsSigHup) {
    PtySession session(shell("printf ready; exec sleep 30"));
    ASSERT_TRUE(session.wait_for_text("ready"));
    session.hang_up();
    EXPECT_EQ(session.wait_exit(), 128 + SIGHUP);
}

TEST(PtySession, AProgramThatFailsToStartReportsIt) {
    PtyOptions options;
    options.program = "/nonexistent/program";
    PtySession session(options);
    // A missing program does not make the constructor throw. It shows up as the status shells use
    // for a command not found, with the message on the program's own terminal.
    EXPECT_EQ(session.wait_exit(), 127);
    EXPECT_NE(session.screen().dump().find("cannot run /nonexistent/program"), std::string::npos)
        << session.screen().dump();
}

TEST(PtySession, WaitingForExitTimesOutWhileTheProgramRuns) {
    // Declared outside the block so that the pid can still be checked once the session is
    // destroyed.
    pid_t pid = 0;
    {
        PtySession session(shell("exec sleep 30"));
        pid = session.pid();
        // A time-out gives an empty optional, which no exit status can be mistaken for.
        EXPECT_EQ(session.wait_exit(std::chrono::milliseconds(50)), std::nullopt);
        EXPECT_FALSE(session.wait_for_text("never shown", std::chrono::milliseconds(50)));
    }
    // Signal 0 delivers nothing and only asks whether the pid exists. A killed but unreaped child
    // would still be found, so ESRCH shows that it was reaped too.
    EXPECT_EQ(kill(pid, 0), -1) << "the session's end kills and reaps its program";
    EXPECT_EQ(errno, ESRCH);
}

TEST(PtySession, KeepsReadingWhileWaitingForExit) {
    // Far more than a terminal buffers: the program only ends if its output is taken meanwhile.
    PtySession session(shell("seq 1 20000"));
    ASSERT_EQ(session.wait_exit(), 0);
    EXPECT_NE(session.output().find("\r\n19999\r\n"), std::string::npos);
    // Rows count from zero. The newline after 20000 leaves the cursor on an empty last row, 24, so
    // the number stands on the row above it.
    EXPECT_EQ(session.screen().row_text(23), "20000") << session.screen().dump();
}

// The number of the system call the process sleeps in, or -1 while it runs.
long sleeping_in(pid_t pid) {
    // The kernel writes the word "running" here instead of a number for a process that is not
    // blocked. A failed extraction stores 0, which is `SYS_read` on x86-64, so the stream's state
    // has to decide and not the value.
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return file >> number ? number : -1;
}

// A key is awaited by a read of the terminal, and room for output by a write to it; nothing
// else a program may sleep in is either.
TEST(PtySession, SeesAProgramAwaitAKeyOrRoomOnlyOnItsTerminal) {
    // `sleeps_in` tells when the program has reached the wait under test. It cannot tell the
    // terminal from a pipe, since both reads sleep in `SYS_read`; the two awaited flags must.
    const struct {
        const char* label;
        const char* script;
        long sleeps_in;
        bool awaits_key, awaits_room;
    } cases[] = {
        {"a read of the terminal", "exec head -c 1", SYS_read, true, false},
        {"a read of a pipe", "exec head -c 1 < pipe", SYS_read, false, false},
        // Nothing reads the terminal meanwhile, so it fills up.
        {"a write to a full terminal", "exec yes", SYS_write, false, true},
        {"a write to a full pipe", "exec yes > pipe", SYS_write, false, false},
        {"a sleep", "exec sleep 30", SYS_clock_nanosleep, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        const std::string pipe = directory.path() + "/pipe";
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
        // The reading end comes first, because a non-blocking open for writing fails while a FIFO
        // has no reader. With both ends held here, the script's own open does not block, its read
        // sees no end of input and its write finds a reader. Non-blocking mode belongs to these
        // two opens only, so the script still sleeps on its own.
        const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        PtyOptions options = shell(c.script);
        options.working_directory = directory.path();
        PtySession session(options);
        // Looked at without reading the terminal, which a session's own waits would do.
        ASSERT_TRUE(
            testing_support::poll_until([&] { return sleeping_in(session.pid()) == c.sleeps_in; }));
        EXPECT_EQ(testing_support::awaits_a_key(session.pid(), session.terminal_path()),
                  c.awaits_key);
        EXPECT_EQ(testing_support::awaits_room_for_output(session.pid(), session.terminal_path()),
                  c.awaits_room);
        if (c.awaits_key) {
            session.send("k\r");  // the terminal is in line mode
            EXPECT_EQ(session.wait_exit(), 0);
            EXPECT_FALSE(testing_support::awaits_a_key(session.pid(), session.terminal_path()))
                << "an ended program awaits nothing";
        }
        ::close(reader);
        ::close(writer);
    }
}

TEST(PtySession, RunsInTheWorkingDirectory) {
    ScratchDirectory directory;
    directory.write("mirt.dta", "a verse line\n");
    PtyOptions options = shell("pwd; cat mirt.dta");
    options.working_directory = directory.path();
    PtySession session(options);
    ASSERT_EQ(session.wait_exit(), 0);
    EXPECT_EQ(session.screen().row_text(0), directory.path());
    EXPECT_EQ(session.screen().row_text(1), "a verse line");
}

TEST(PtySession, SetsTheEnvironment) {
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> environment;
        const char* expected;
    } cases[] = {
        {"defaults", {}, "xterm-256color|unset|unset"},
        {"given variables",
         {{"COLORTERM", "truecolor"}, {"EXTRA", "x"}},
         "xterm-256color|truecolor|x"},
        {"TERM replaced", {{"TERM", "vt100"}}, "vt100|unset|unset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // `${NAME-unset}` gives "unset" only for a variable that is absent, so a COLORTERM
        // inherited from the test's own environment would fail the default case.
        PtyOptions options =
            shell("printf '%s|%s|%s' \"$TERM\" \"${COLORTERM-unset}\" \"${EXTRA-unset}\"");
        options.environment = c.environment;
        PtySession session(options);
        ASSERT_EQ(session.wait_exit(), 0);
        EXPECT_EQ(session.screen().row_text(0), c.expected);
    }
}

TEST(PtySession, RedirectsStandardOutputToAFile) {
    ScratchDirectory directory;
    PtyOptions options = shell("printf 'to file\\n'; printf 'to terminal' >&2");
    options.stdout_to_file = true;
    options.stdout_path = directory.path() + "/pages.txt";
    PtySession session(options);
    ASSERT_EQ(session.wait_exit(), 0);
    // The file holds a bare newline, as these bytes never pass through the terminal's output
    // processing.
    EXPECT_EQ(directory.read("pages.txt"), "to file\n");
    EXPECT_EQ(session.screen().dump().find("to file"), std::string::npos);
    EXPECT_EQ(session.screen().row_text(0), "to terminal");
}

TEST(PtySession, RefusesAnOutputFileThatCannotBeCreated) {
    PtyOptions options = shell("exit 0");
    options.stdout_to_file = true;
    options.stdout_path = "/nonexistent/directory/pages.txt";
    // Unlike a program that cannot be run, this failure is thrown by the constructor, so there is
    // no session to ask for a status.
    EXPECT_THROW(PtySession session(options), std::system_error);
}

TEST(PtySession, FeedsStandardInputFromAPipe) {
    PtyOptions options = shell(
        "[ -p /dev/stdin ] && printf 'pipe '; while read line; do printf '<%s>' \"$line\"; done");
    options.stdin_from_pipe = true;
    options.stdin_bytes = "one\ntwo\n";
    PtySession session(options);
    ASSERT_EQ(session.wait_exit(), 0) << "the pipe is closed after its bytes";
    EXPECT_EQ(session.screen().row_text(0), "pipe <one><two>");
}

TEST(PtySession, SurvivesAProgramThatLeavesItsPipedInputUnread) {
    PtyOptions options = shell("exit 4");
    options.stdin_from_pipe = true;
    // One mebibyte is far more than a pipe holds by default (64 KiB on Linux), so the bytes cannot
    // all be written before the program exits. The session must neither block on the rest nor be
    // ended by the broken pipe.
    options.stdin_bytes = std::string(1 << 20, 'k');
    PtySession session(options);
    EXPECT_EQ(session.wait_exit(), 4);
}

TEST(PtySession, ReportsTheModesTheProgramSet) {
    // "ready" is printed after `stty` has finished, so the modes checked below are already the
    // changed ones.
    PtySession session(shell("stty -echo; printf ready; read line"));
    ASSERT_TRUE(session.wait_for_text("ready"));
    EXPECT_NE(session.initial_terminal_modes().c_lflag & ECHO, 0u);
    EXPECT_EQ(session.terminal_modes().c_lflag & ECHO, 0u);
    // Line mode is still on, which shows that only the echo changed.
    EXPECT_NE(session.terminal_modes().c_lflag & ICANON, 0u);
    session.send("secret\r");
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_EQ(session.screen().dump().find("secret"), std::string::npos) << "echo was off";
    EXPECT_EQ(session.terminal_modes().c_lflag & ECHO, 0u) << "modes stay readable after the end";
}

TEST(PtySession, StartsWithTheGivenSizeAndDeliversResizes) {
    // The trap is set before "ready", so the resize cannot come too early. A shell runs a trap
    // only once its foreground command ends, hence the short sleeps. `stty size` prints rows
    // before columns: 90 by 20 reads "20 90".
    PtyOptions options = shell(
        "stty size; trap 'stty size; exit 0' WINCH; printf ready; while :; do sleep 0.02; done");
    options.columns = 90;
    options.rows = 20;
    PtySession session(options);
    ASSERT_TRUE(session.wait_for_text("ready")) << session.screen().dump();
    EXPECT_EQ(session.screen().row_text(0), "20 90");
    session.resize(100, 30);
    EXPECT_EQ(session.screen().columns(), 100);
    EXPECT_EQ(session.screen().rows(), 30);
    ASSERT_EQ(session.wait_exit(), 0) << "SIGWINCH arrived";
    EXPECT_TRUE(session.wait_for_text("30 100")) << session.screen().dump();
}

// A program may end while something it started still writes to the terminal; that one outlives
// the hang-up its session's end sends.
TEST(PtySession, TheOutputEndsWhenNoProcessHoldsTheTerminal) {
    // The background subshell inherits the ignored hang-up. The shell exits right after "early",
    // so `wait_exit` returns before "late" is written, and only `wait_output_end` covers the rest.
    PtySession session(shell("trap '' HUP; (sleep 0.2; printf late) & printf early"));
    ASSERT_EQ(session.wait_exit(), 0);
    ASSERT_TRUE(session.wait_output_end());
    EXPECT_EQ(session.screen().row_text(0), "earlylate");
}

TEST(PtySession, AnswersTheProgramsTerminalQueries) {
    // The script moves the cursor to row 3, column 7 and asks for its position. The answer,
    // `ESC[3;7R`, is six bytes, which is what `head` takes. Raw mode delivers it without a line
    // end and unechoed. `${reply#?}` drops the escape, so the rest prints as text instead of
    // acting as a sequence.
    PtySession session(
        shell("stty raw -echo; printf '\\033[3;7H\\033[6n'; reply=$(head -c 6); "
              "printf '\\033[1;1Hgot %s' \"${reply#?}\""));
    ASSERT_EQ(session.wait_exit(), 0);
    EXPECT_EQ(session.screen().row_text(0), "got [3;7R");
}

}  // namespace
