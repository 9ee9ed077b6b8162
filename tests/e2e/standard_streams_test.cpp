// What a caller may hand each built program in place of the usual streams on its terminal: a
// standard input it closed, a standard output it opened for reading only, a terminal that is not
// the program's controlling terminal and goes away. Each run ends as the program says, never by
// hanging, and a terminal that cannot carry the run is an error, never a success.
#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/built_programs.hpp"
#include "tests/support/poll_until.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/terminal_bytes.hpp"

namespace {

using testing_support::built_program_name;
using testing_support::built_programs;
using testing_support::BuiltProgram;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;
using testing_support::shows_inactive_title;
using testing_support::shows_prompt_at_cursor;
using testing_support::TerminalScreen;

class StandardStreams : public testing::TestWithParam<BuiltProgram> {
protected:
    StandardStreams() { directory_.write("mirt.dta", testing_support::numbered_verse(98, "\r\n")); }

    const BuiltProgram& program() const { return GetParam(); }

    // The program started by a shell on the terminal, with the redirections given, which the
    // shell makes before the program runs.
    PtyOptions started_with(const std::string& redirections) const {
        PtyOptions options;
        options.program = "/bin/sh";
        options.arguments = {"-c", "exec \"$0\" " + redirections,
                             testing_support::build_path(program().name)};
        options.working_directory = directory_.path();
        return options;
    }

    ScratchDirectory directory_;
};

// A closed standard stream is /dev/null to the program, and the program's own descriptors never
// take its number. Closed, standard input is an input at its end: a PC program shows its first
// page and ends as after Escape; a window program, whose keys then come from the controlling
// terminal, runs as ever. Closed, standard output or error takes what is written and drops it,
// and the screen is the controlling terminal.
TEST_P(StandardStreams, AClosedStandardStreamIsNullAndTheRunEndsAsEver) {
    const struct {
        const char* redirection;
        bool pc_ends_alone;
    } cases[] = {{"<&-", true}, {">&-", false}, {"2>&-", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.redirection);
        PtySession session(started_with(c.redirection));
        // Keys read from the controlling terminal go through /dev/tty, where no wait for them
        // can be seen: the prompt on the screen says that one is awaited.
        if (program().window) {
            ASSERT_TRUE(session.wait_until(shows_prompt_at_cursor)) << session.screen().dump();
            session.send("\033");
        } else if (!c.pc_ends_alone) {
            ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
            session.send("\033");
        }
        if (program().window) {
            ASSERT_TRUE(session.wait_until(shows_inactive_title)) << session.screen().title();
            session.send(testing_support::alt_f4);
        }
        EXPECT_EQ(session.wait_exit(), 0) << session.screen().dump();
        EXPECT_TRUE(testing_support::modes_given_back(session));
    }
}

// Opened for reading only, a terminal on standard output cannot show the run: the program says
// so and ends with 1, having sent the terminal nothing and left its modes alone.
TEST_P(StandardStreams, AReadOnlyTerminalOnStandardOutputIsReportedAndEndsWithStatus1) {
    PtySession session(started_with("1</dev/tty"));
    EXPECT_EQ(session.wait_exit(), 1) << session.screen().dump();
    EXPECT_EQ(session.screen().row_text(0),
              std::string(program().name) + ": cannot write to the terminal: Bad file descriptor");
    EXPECT_EQ(session.screen().row_text(1), "");
    EXPECT_TRUE(testing_support::modes_given_back(session));
}

// A terminal that is not the program's controlling terminal sends no hang-up signal when it
// goes; that it is gone is a hang-up all the same: a PC program ends by the signal, a window
// program as its closed window ends it. The program runs in a session of its own, which a shell
// there reports the status of.
TEST_P(StandardStreams, ATerminalThatGoesWithoutAHangUpSignalEndsTheRunAsAHangUp) {
    PtyOptions options = started_with("");
    options.program = "/usr/bin/setsid";
    options.arguments = {"-w", "/bin/sh", "-c", "\"$0\"; echo $? > status",
                         testing_support::build_path(program().name)};
    PtySession session(options);
    ASSERT_TRUE(session.wait_until(shows_prompt_at_cursor)) << session.screen().dump();
    session.hang_up();
    std::string status;
    EXPECT_TRUE(testing_support::poll_until([&] {
        status = testing_support::contents_of(directory_.path() + "/status");
        return !status.empty();
    }));
    EXPECT_EQ(status, program().window ? "255\n" : "129\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, StandardStreams, testing::ValuesIn(built_programs),
                         built_program_name);

}  // namespace
