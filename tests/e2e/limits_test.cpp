// Each built program under limits a user or an administrator may set: a small stack, a small
// address space on a huge terminal. The run goes on as ever, or ends with a plain message; it
// never crashes with the terminal left raw.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/built_programs.hpp"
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

class Limits : public testing::TestWithParam<BuiltProgram> {
protected:
    Limits() { directory_.write("mirt.dta", testing_support::numbered_verse(98, "\r\n")); }

    // The program started by a shell that sets the limit first, on a terminal of this size.
    PtyOptions limited(const std::string& limit, int columns = 80, int rows = 25) const {
        PtyOptions options;
        options.program = "/bin/sh";
        options.arguments = {"-c", limit + " && exec \"$0\"",
                             testing_support::build_path(GetParam().name)};
        options.working_directory = directory_.path();
        options.columns = columns;
        options.rows = rows;
        return options;
    }

    // Ends a run at its prompt with Escape and, for a window, closes the inactive window.
    std::optional<int> end_run(PtySession& session) const {
        session.send("\033");
        if (GetParam().window) {
            const bool inactive = session.wait_until(shows_inactive_title);
            if (!inactive) return std::nullopt;
            session.send(testing_support::alt_f4);
        }
        return session.wait_exit();
    }

    ScratchDirectory directory_;
};

// 64 KB of stack is less than the terminal description's reader takes, and than the verse
// reader's line once took.
TEST_P(Limits, ASmallStackRunsAsEver) {
    PtySession session(limited("ulimit -s 64"));
    ASSERT_TRUE(session.wait_until(shows_prompt_at_cursor)) << session.screen().dump();
    EXPECT_EQ(end_run(session), 0) << session.screen().dump();
    EXPECT_TRUE(testing_support::modes_given_back(session));
}

// A terminal of 4096 by 4096 cells, more than the screen follows: under a limit of 300 MB of
// address space the first page comes as ever, from the terminal's corner; under 12 MB, less
// than the screen's largest size takes, a PC program says it is out of memory and ends with 1
// (a window keeps its 80 by 25 cells and runs). The test's own view of the terminal stays 80 by
// 25. A build with sanitizers reserves more address space than any such limit leaves: its
// programs only get the huge terminal.
TEST_P(Limits, AHugeTerminalUnderAMemoryLimitRunsOrSaysItIsOutOfMemory) {
    const bool sanitized = testing_support::built_with_sanitizers(GetParam().name);
    const struct {
        const char* limit;
        bool runs;
    } cases[] = {{"300000", true}, {"12000", GetParam().window}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        if (sanitized && !c.runs) continue;
        std::string limit = "stty cols 4096 rows 4096";
        if (!sanitized) limit += std::string(" && ulimit -v ") + c.limit;
        PtySession session(limited(limit));
        if (c.runs) {
            ASSERT_TRUE(session.wait_until([](const TerminalScreen& screen) {
                return screen.row_text(0).find("verse ") != std::string::npos;
            })) << session.screen().dump();
            EXPECT_EQ(end_run(session), 0) << session.screen().dump();
        } else {
            EXPECT_EQ(session.wait_exit(), 1);
            EXPECT_TRUE(session.wait_for_text(std::string(GetParam().name) + ": out of memory"))
                << session.screen().dump();
        }
        EXPECT_TRUE(testing_support::modes_given_back(session));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, Limits, testing::ValuesIn(built_programs), built_program_name);

}  // namespace
