// The command line of every built program as a user meets it: --help, --version and usage
// errors, answered before the terminal or a window is touched; a verse file named in place of
// mirt.dta; and a verse file written in UTF-8, shown in each program's own character set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/built_programs.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/terminal_bytes.hpp"

namespace {

using testing_support::alt_f4;
using testing_support::ChildOptions;
using testing_support::ChildProcess;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;
using testing_support::shows_inactive_title;
using testing_support::shows_prompt_at_cursor;
using testing_support::TerminalScreen;

constexpr std::string_view escape = "\033";

struct Program {
    const char* name;
    bool window = false;  // a text window, which stays after the run until Alt+F4 closes it
    // The message when the named verse file cannot be opened; %s stands for the name.
    const char* open_failure = "Could not open %s";
    // How "Café — “quoted”" is shown: code page 437 has plain stand-ins for the dash and the
    // quotes.
    const char* utf8_line_shown = "Caf\u00e9 - \"quoted\"";
    // How code_page_line is shown: each byte as the program's character set has it.
    const char* code_page_line_shown = "\u250c\u2510 \u2588\u2593\u2588\u2593 \u255f\u00c6est";
};

// Bytes of a code-page file that happen to be well-formed UTF-8, of letters neither character
// set has: box corners, blocks and shades, and a frame piece in code page 437; accented
// capitals and a curly apostrophe in Windows-1252.
const std::string code_page_line =
    "\xda\xbf \xdb\xb2\xdb\xb2 \xc7\x92"
    "est";

constexpr const char* windows_1252_shown = "\u00da\u00bf \u00db\u00b2\u00db\u00b2 \u00c7\u2019est";

const Program programs[] = {
    {.name = "mirtcolor"},
    {.name = "mirtc"},
    {.name = "mirtcwin",
     .window = true,
     .utf8_line_shown = "Caf\u00e9 \u2014 \u201cquoted\u201d",
     .code_page_line_shown = windows_1252_shown},
    {.name = "winmirt",
     .window = true,
     .open_failure = "File not found",
     .utf8_line_shown = "Caf\u00e9 \u2014 \u201cquoted\u201d",
     .code_page_line_shown = windows_1252_shown},
};

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

// The copyright line of the project's licence, as --version says it: "Copyright (C) <year and
// holders>.".
std::string licence_copyright_line() {
    std::ifstream licence(testing_support::source_path("LICENSE"));
    const std::string prefix = "Copyright (c) ";
    for (std::string line; std::getline(licence, line);) {
        if (line.starts_with(prefix)) return "Copyright (C) " + line.substr(prefix.size()) + ".\n";
    }
    return "no copyright line in LICENSE";
}

// The project's version as the build configured it.
std::string project_version() {
    std::ifstream cache(std::string(std::getenv("MIRT_BUILD_DIR")) + "/CMakeCache.txt");
    const std::string key = "CMAKE_PROJECT_VERSION:STATIC=";
    for (std::string line; std::getline(cache, line);) {
        if (line.starts_with(key)) return line.substr(key.size());
    }
    return "";
}

class Command : public testing::TestWithParam<Program> {
protected:
    const Program& program() const { return GetParam(); }

    // A run as a desktop starts one: no terminal, no display.
    ChildOptions plain_run(std::vector<std::string> arguments,
                           const ScratchDirectory& directory) const {
        ChildOptions options;
        options.command = {testing_support::build_path(program().name)};
        options.command.insert(options.command.end(), arguments.begin(), arguments.end());
        options.working_directory = directory.path();
        options.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
        return options;
    }

    PtyOptions terminal_run(std::vector<std::string> arguments,
                            const ScratchDirectory& directory) const {
        PtyOptions options;
        options.program = testing_support::build_path(program().name);
        options.arguments = std::move(arguments);
        options.working_directory = directory.path();
        return options;
    }

    // Ends a run at its prompt with Escape and, for a window, closes the inactive window.
    std::optional<int> end_run(PtySession& session) const {
        session.send(escape);
        if (program().window) {
            if (!session.wait_until(shows_inactive_title)) return std::nullopt;
            session.send(alt_f4);
        }
        return session.wait_exit();
    }

    std::string open_failure(const std::string& shown_name) const {
        std::string message = program().open_failure;
        if (const auto at = message.find("%s"); at != std::string::npos) {
            message.replace(at, 2, shown_name);
        }
        return message;
    }
};

TEST_P(Command, OptionsAreAnsweredOnTheStandardStreamsWithTheirStatus) {
    const std::string name = program().name;
    const std::string usage_error_end = "; see '" + name + " --help'\n";
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string output_start;  // the start of standard output
        std::string error;         // all of standard error
    } cases[] = {
        {{"--help"}, 0, "Usage: " + name + " [FILE]\n", ""},
        {{"-h"}, 0, "Usage: " + name + " [FILE]\n", ""},
        {{"--version"}, 0, name + " " + project_version() + "\n" + licence_copyright_line(), ""},
        {{"poems.txt", "--help"}, 0, "Usage: " + name + " [FILE]\n", ""},
        {{"--colour"}, 2, "", name + ": unknown option '--colour'" + usage_error_end},
        {{"-x", "--help"}, 2, "", name + ": unknown option '-x'" + usage_error_end},
        {{"one.txt", "two.txt"},
         2,
         "",
         name + ": one verse file only, not also 'two.txt'" + usage_error_end},
    };
    ScratchDirectory directory;  // no mirt.dta: nothing may be loaded
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // Without a terminal and a display a window program could open no window at all, so
        // an answer shows that the options came first.
        ChildProcess run(plain_run(c.arguments, directory));
        EXPECT_EQ(run.wait_exit(), c.status);
        EXPECT_TRUE(run.output().starts_with(c.output_start)) << run.output();
        if (c.output_start.empty()) {
            EXPECT_EQ(run.output(), "");
        }
        EXPECT_EQ(run.error_output(), c.error);
    }
    // The whole help: every paragraph is there, and the version line matches the version.
    ChildProcess help(plain_run({"--help"}, directory));
    ASSERT_EQ(help.wait_exit(), 0);
    for (const char* part : {"--version", "mirt.dta", "UTF-8", "Keys:", "Escape", "Exit status:"}) {
        EXPECT_NE(help.output().find(part), std::string::npos) << part << "\n" << help.output();
    }
    EXPECT_FALSE(project_version().empty());
}

TEST_P(Command, OptionsOnATerminalLeaveItAlone) {
    ScratchDirectory directory;
    for (const char* option : {"--help", "--version", "--bogus"}) {
        SCOPED_TRACE(option);
        PtySession session(terminal_run({option}, directory));
        const std::optional<int> status = session.wait_exit();
        EXPECT_EQ(status, std::string_view(option) == "--bogus" ? 2 : 0);
        // No escape sequence at all: no alternate screen, no title, no colours, no modes.
        EXPECT_EQ(session.output().find('\033'), std::string::npos) << session.screen().dump();
        EXPECT_NE(session.screen().row_text(0), "") << "the answer is on the terminal";
        EXPECT_EQ(session.screen().title(), "");
        const termios now = session.terminal_modes();
        EXPECT_EQ(now.c_lflag, session.initial_terminal_modes().c_lflag);
    }
}

TEST_P(Command, ANamedVerseFileIsReadInPlaceOfMirtDta) {
    ScratchDirectory directory;
    directory.write("mirt.dta", "decoy line\r\n");
    const struct {
        const char* label;
        std::vector<std::string> arguments;
        std::string file;  // where the verse is, in the directory
    } cases[] = {
        {"a name in a subfolder", {"verse/poems.txt"}, "verse/poems.txt"},
        {"a name that starts with a dash, after --", {"--", "-poems"}, "-poems"},
        {"a lone dash names a file", {"-"}, "-"},
    };
    std::filesystem::create_directory(directory.path() + "/verse");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        directory.write(c.file, "named verse\r\n");
        PtySession session(terminal_run(c.arguments, directory));
        ASSERT_TRUE(session.wait_until(shows_prompt_at_cursor)) << session.screen().dump();
        ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
        const std::string row = session.screen().row_text(0);
        EXPECT_EQ(row, std::string(34, ' ') + "named verse") << session.screen().dump();
        EXPECT_EQ(end_run(session), 0);
    }
}

TEST_P(Command, ANamedVerseFileThatCannotBeOpenedIsReportedByItsName) {
    ScratchDirectory directory;
    directory.write("mirt.dta", "decoy line\r\n");
    std::filesystem::create_directory(directory.path() + "/folder");
    const struct {
        const char* label;
        std::string name;
        std::string shown;
    } cases[] = {
        {"missing", "poems.txt", "poems.txt"},
        {"a folder", "folder", "folder"},
        {"control bytes in the name", "no\033[2J\033]2;owned\007file", "no?[2J?]2;owned?file"},
        {"a name beyond ASCII, in the program's character set",
         "Caf\u00e9 \u2014 \u201cquoted\u201d.txt",
         std::string(program().utf8_line_shown) + ".txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        PtySession session(terminal_run({c.name}, directory));
        const std::string message = open_failure(c.shown);
        ASSERT_TRUE(session.wait_for_text(message)) << session.screen().dump();
        if (program().window) {
            if (program().open_failure == std::string_view("Could not open %s")) {
                session.send("k");  // the one key the message waits for
            }
            ASSERT_TRUE(session.wait_until(shows_inactive_title)) << session.screen().title();
            EXPECT_EQ(session.screen().title().find("owned"), std::string::npos);
            session.send(alt_f4);
        } else {
            session.send("k");
        }
        EXPECT_EQ(session.wait_exit(), 1);
    }
}

// Where standard error is a file, the message names the file in the bytes the user wrote.
TEST(PcCommand, AMessageInAFileNamesTheVerseFileInTheBytesWritten) {
    for (const char* program : {"mirtcolor", "mirtc"}) {
        SCOPED_TRACE(program);
        ScratchDirectory directory;
        const std::string errors = directory.path() + "/errors.txt";
        ChildOptions options;
        options.command = {"/bin/sh", "-c", "\"$0\" \"$1\" 2> errors.txt",
                           testing_support::build_path(program), "caf\u00e9.dta"};
        options.working_directory = directory.path();
        ChildProcess run(options);
        EXPECT_EQ(run.wait_exit(), 1);
        EXPECT_EQ(directory.read("errors.txt"), "Could not open caf\u00e9.dta\r\n");
    }
}

TEST_P(Command, AUtf8VerseFileIsShownInTheProgramsCharacterSet) {
    ScratchDirectory directory;
    // 15 characters in 21 bytes: the indent is (80 - 15) / 2 = 32, counted in stored bytes.
    directory.write("poems.txt", "Caf\u00e9 \u2014 \u201cquoted\u201d\r\n");
    PtySession session(terminal_run({"poems.txt"}, directory));
    ASSERT_TRUE(session.wait_until(shows_prompt_at_cursor)) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    EXPECT_EQ(session.screen().row_text(0), std::string(32, ' ') + program().utf8_line_shown)
        << session.screen().dump();
    EXPECT_EQ(end_run(session), 0);
}

// A code-page file is not UTF-8 because its bytes could be read so: none of its characters is
// one the program could show, so every byte stays as it is.
TEST_P(Command, ACodePageFileWhoseBytesFormUtf8StaysBytes) {
    ScratchDirectory directory;
    // 13 bytes: the indent is (80 - 13) / 2 = 33.
    directory.write("poems.txt", code_page_line + "\r\n");
    PtySession session(terminal_run({"poems.txt"}, directory));
    ASSERT_TRUE(session.wait_until(shows_prompt_at_cursor)) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    EXPECT_EQ(session.screen().row_text(0), std::string(33, ' ') + program().code_page_line_shown)
        << session.screen().dump();
    EXPECT_EQ(end_run(session), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, Command, testing::ValuesIn(programs),
                         [](const testing::TestParamInfo<Program>& param) {
                             return std::string(param.param.name);
                         });

// In batch mode mirtc's pages are the stored bytes: a UTF-8 line arrives in code page 437.
TEST(MirtcCommand, BatchPagesOfAUtf8VerseFileHoldCodePage437) {
    ScratchDirectory directory;
    directory.write("poems.txt", "Caf\u00e9 \u2014 \u201cquoted\u201d\n");
    PtyOptions options;
    options.program = testing_support::build_path("mirtc");
    options.arguments = {"poems.txt"};
    options.working_directory = directory.path();
    PtySession session(testing_support::as_batch_run(options, "\033"));
    ASSERT_EQ(session.wait_exit(), 0);
    const std::string pages = directory.read("pages.txt");
    const std::string line = std::string(32, ' ') + "Caf\x82 - \"quoted\"\r\n";
    ASSERT_EQ(pages.size(), 24 * line.size() + 5) << pages;
    for (int row = 0; row < 24; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        EXPECT_EQ(pages.substr(static_cast<std::size_t>(row) * line.size(), line.size()), line);
    }
    EXPECT_TRUE(pages.ends_with("more?"));
}

}  // namespace
