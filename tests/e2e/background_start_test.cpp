// Each built program started from an interactive shell's prompt in the background, as a user
// starts a job with `&`: it waits for the foreground without taking the terminal, a signal that
// ends a process ends it meanwhile with the shell's terminal as it was, and `fg` brings it to its
// first page.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/built_programs.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/terminal_bytes.hpp"

namespace {

using testing_support::built_program_name;
using testing_support::built_programs;
using testing_support::BuiltProgram;
using testing_support::children_of;
using testing_support::contents_of;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;
using testing_support::shows_inactive_title;
using testing_support::shows_prompt_at_cursor;

class BackgroundStart : public testing::TestWithParam<BuiltProgram> {
protected:
    // A job left behind by a failed case is in a process group of its own, which the shell's
    // end does not reach.
    ~BackgroundStart() override {
        if (job_ > 0) ::kill(job_, SIGKILL);
    }

    const BuiltProgram& program() const { return GetParam(); }
    std::string program_path() const { return testing_support::build_path(program().name); }

    // An interactive shell in the folder, which holds a verse file; the shell's terminal modes
    // are in the file `before` once it has shown "started".
    void start_shell() {
        directory_.write("mirt.dta", testing_support::numbered_verse(98, "\r\n"));
        PtyOptions shell;
        shell.working_directory = directory_.path();
        session_.emplace(testing_support::as_interactive_shell(shell));
        ASSERT_TRUE(session_->wait_for_text("$")) << session_->screen().dump();
        // The quotes keep the typed command line from showing the word the shell then writes.
        session_->send("stty -g > before; echo star''ted\r");
        ASSERT_TRUE(session_->wait_for_text("started")) << session_->screen().dump();
    }

    // Types a command line, then one that writes "status=<the status of the one before>" and
    // "finished", and returns the status shown; -1 when it never finishes. Without a command
    // line, the status is that of the shell's last one.
    int run_to_status(const std::string& command_line = {}) {
        const std::string before = command_line.empty() ? "" : command_line + "; ";
        session_->send(before + "echo status=$?; stty -g > after; echo fini''shed\r");
        if (!session_->wait_for_text("finished")) return -1;
        // The last "status=" with a number behind it; the typed line shows "status=$?".
        for (int row = session_->screen().rows() - 1; row >= 0; --row) {
            const std::string text = session_->screen().row_text(row);
            const std::size_t status = text.rfind("status=");
            if (status != std::string::npos && status + 7 < text.size() &&
                std::isdigit(static_cast<unsigned char>(text[status + 7])) != 0) {
                return std::stoi(text.substr(status + 7));
            }
        }
        return -1;
    }

    // The program started in the background with `&`, stopped at once by the terminal.
    pid_t start_job() {
        session_->send(program_path() + " & job=$!\r");
        pid_t job = -1;
        const bool stopped = session_->wait_for_condition([&] {
            for (const pid_t child : children_of(session_->pid())) {
                if (testing_support::is_stopped(child)) job = child;
            }
            return job > 0;
        });
        job_ = stopped ? job : -1;
        return job_;
    }

    // The shell's terminal as before the program: its modes, its title, the cursor shown, and
    // auto-wrap on, which a program that never took the terminal never turned off.
    void expect_shell_terminal_as_it_was(bool taken = false) {
        EXPECT_EQ(contents_of(directory_.path() + "/after"),
                  contents_of(directory_.path() + "/before"))
            << "the shell's terminal modes";
        EXPECT_EQ(session_->screen().title(), "");
        EXPECT_TRUE(session_->screen().cursor_visible());
        if (taken) {
            EXPECT_TRUE(testing_support::last_sent_is(session_->output(), "\033[?7h", "\033[?7l"));
        } else {
            EXPECT_EQ(session_->output().find("\033[?7l"), std::string::npos);
        }
    }

    ScratchDirectory directory_;
    std::optional<PtySession> session_;
    pid_t job_ = -1;
};

// The shell continues a stopped job after TERM and HUP itself; INT and QUIT reach it once it
// is continued.
TEST_P(BackgroundStart, ASignalThatEndsAProcessEndsItWhileItWaitsForTheForeground) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(number));
        start_shell();
        ASSERT_GT(start_job(), 0) << session_->screen().dump();
        const std::string name = std::string(sigabbrev_np(number));
        EXPECT_EQ(run_to_status("kill -" + name + " %1; kill -CONT %1 2>/dev/null; wait $job"),
                  128 + number)
            << session_->screen().dump();
        EXPECT_TRUE(children_of(session_->pid()).empty()) << "the job is gone";
        expect_shell_terminal_as_it_was();
        session_.reset();
    }
}

// timeout(1), started by a shell that goes on after it, runs the program in a process group of
// its own, which the terminal holds in the background; at the end of its time it ends the
// program with TERM and continues it.
TEST_P(BackgroundStart, ATimeLimitFromTimeoutEndsIt) {
    start_shell();
    EXPECT_EQ(run_to_status("bash -c \"timeout 1 " + program_path() + " || exit \\$?\""), 124)
        << session_->screen().dump();
    expect_shell_terminal_as_it_was();
}

TEST_P(BackgroundStart, BroughtToTheForegroundItShowsItsFirstPage) {
    start_shell();
    ASSERT_GT(start_job(), 0) << session_->screen().dump();
    session_->send("fg\r");
    ASSERT_TRUE(session_->wait_until(shows_prompt_at_cursor)) << session_->screen().dump();
    session_->send("\033");
    if (program().window) {
        ASSERT_TRUE(session_->wait_until(shows_inactive_title)) << session_->screen().title();
        session_->send(testing_support::alt_f4);
    }
    // Typed before the program is gone, the shell's next line would be keys of its own.
    ASSERT_TRUE(session_->wait_for_condition([&] { return children_of(session_->pid()).empty(); }))
        << session_->screen().dump();
    EXPECT_EQ(run_to_status(), 0) << "fg's status is the program's" << session_->screen().dump();
    expect_shell_terminal_as_it_was(true);
}

// Stopped from outside in the foreground (by SIGTSTP, which gives the terminal back first, or
// by SIGSTOP, after which the shell takes it itself) and continued with `bg`, the program waits
// in the background for the foreground again; a signal that ends a process still ends it there,
// with the shell's terminal as the shell has it.
TEST_P(BackgroundStart, ContinuedIntoTheBackgroundASignalStillEndsIt) {
    const struct {
        int stop, end;
    } cases[] = {{SIGTSTP, SIGTERM}, {SIGTSTP, SIGINT}, {SIGSTOP, SIGTERM}};
    for (const auto& [stop, number] : cases) {
        SCOPED_TRACE(testing::Message() << strsignal(stop) << ", " << strsignal(number));
        start_shell();
        session_->send(program_path() + "\r");
        ASSERT_TRUE(session_->wait_until(shows_prompt_at_cursor)) << session_->screen().dump();
        const std::vector<pid_t> jobs = children_of(session_->pid());
        ASSERT_EQ(jobs.size(), 1u);
        job_ = jobs.front();
        ::kill(job_, stop);
        ASSERT_TRUE(
            session_->wait_for_condition([&] { return testing_support::is_stopped(job_); }));
        ASSERT_TRUE(session_->wait_for_text("Stopped")) << session_->screen().dump();
        session_->send("bg\r");
        ASSERT_TRUE(session_->wait_for_text("&")) << session_->screen().dump();
        // Continued, and stopped again by the terminal as it waits for the foreground.
        ASSERT_TRUE(
            session_->wait_for_condition([&] { return testing_support::is_stopped(job_); }));
        const std::string name = std::string(sigabbrev_np(number));
        run_to_status("kill -" + name + " %1; kill -CONT %1 2>/dev/null; sleep 0.1");
        EXPECT_TRUE(session_->wait_for_condition([&] {
            return children_of(session_->pid()).empty();
        })) << "the job is gone"
            << session_->screen().dump();
        expect_shell_terminal_as_it_was(true);
        session_.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, BackgroundStart, testing::ValuesIn(built_programs),
                         built_program_name);

}  // namespace
