// mirtc as a user meets it: on a terminal, and as a batch tool with keys piped in and the pages
// redirected to a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/batch_pages.hpp"
#include "tests/support/key_wait.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using testing_support::awaits_a_key;
using testing_support::numbered_verse;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;
using testing_support::TerminalScreen;

struct BatchRun {
    std::optional<int> status;
    std::string pages;
};

BatchRun run_batch(const std::string& verse, const std::string& keys) {
    ScratchDirectory directory;
    if (!verse.empty()) directory.write("mirt.dta", verse);
    PtyOptions options;
    options.program = testing_support::build_path("mirtc");
    options.working_directory = directory.path();
    PtySession session(testing_support::as_batch_run(options, keys));
    BatchRun run{session.wait_exit(), ""};
    run.pages = directory.read("pages.txt");
    return run;
}

TEST(MirtcBatch, WritesOnePageForEveryKeyUpToEscape) {
    const std::string verse = numbered_verse(98);
    for (const testing_support::BatchKeys& c : testing_support::batch_key_cases()) {
        SCOPED_TRACE(c.label);
        const BatchRun run = run_batch(verse, c.keys);
        EXPECT_EQ(run.status, 0);
        testing_support::expect_batch_pages(run.pages, c.pages);
    }
}

// The terminal of a batch run shows the clears and nothing else: no mode of it is changed, so
// none needs putting back.
TEST(MirtcBatch, TheTerminalIsOnlyCleared) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    PtyOptions options;
    options.program = testing_support::build_path("mirtc");
    options.working_directory = directory.path();
    PtySession session(testing_support::as_batch_run(options, "ab\x1b"));
    ASSERT_EQ(session.wait_exit(), 0);
    EXPECT_NE(session.output().find("\x1b[2J"), std::string::npos) << "the screen is cleared";
    EXPECT_EQ(session.output().find("\x1b[?7l"), std::string::npos) << "auto-wrap stays on";
}

TEST(MirtcBatch, AMissingVerseFileWritesNothingToStandardOutput) {
    const BatchRun run = run_batch("", "k");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.pages, "");
}

PtyOptions terminal_run(const ScratchDirectory& directory) {
    PtyOptions options;
    options.program = testing_support::build_path("mirtc");
    options.working_directory = directory.path();
    return options;
}

bool shows_prompt(const TerminalScreen& screen) {
    return screen.row_text(24) == "more?" && screen.cursor_row() == 24 &&
           screen.cursor_column() == 5;
}

TEST(MirtcTerminal, PagesFillTheScreenWithoutScrollingInItsOwnColours) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    PtySession session(terminal_run(directory));
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
        const TerminalScreen& screen = session.screen();
        for (int row = 0; row < 24; ++row) {
            EXPECT_EQ(screen.row_text(row).substr(0, 42), std::string(35, ' ') + "verse 1")
                << screen.dump();
        }
        EXPECT_EQ(screen.cell(36, 3).foreground, TerminalScreen::pc_colour(7));
        EXPECT_EQ(screen.cell(36, 3).background, TerminalScreen::pc_colour(0));
        EXPECT_EQ(screen.cell(70, 20).background, TerminalScreen::pc_colour(0));
        const std::size_t before = session.output().size();
        session.send(page == 1 ? "\x1b[B" : "\x03");
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& now) {
            return session.output().size() > before && shows_prompt(now);
        }));
    }
    session.send("\x1b");
    ASSERT_EQ(session.wait_exit(), 0);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(session.screen().row_text(row), "");
    EXPECT_EQ(session.screen().cursor_row(), 0);
    EXPECT_EQ(session.screen().cursor_column(), 0);
}

TEST(MirtcTerminal, AWideLineTakesTwoRowsAndScrollsThePage) {
    // howwide 79 gives one space of indent: 80 columns, which wraps and leaves an empty row.
    ScratchDirectory directory;
    directory.write("mirt.dta", std::string(79, 'w') + "\n");
    PtySession session(terminal_run(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    const TerminalScreen& screen = session.screen();
    // Each of the 24 lines takes two rows; the last 12 stand in rows 1 to 24.
    for (int row = 0; row < 24; ++row) {
        const std::string expected = row % 2 == 0 ? " " + std::string(79, 'w') : "";
        EXPECT_EQ(screen.row_text(row), expected) << "row " << row << "\n" << screen.dump();
    }
    session.send("\x1b");
    EXPECT_EQ(session.wait_exit(), 0);
}

TEST(MirtcTerminal, VerseBytesNeverReachTheTerminalRaw) {
    ScratchDirectory directory;
    directory.write("mirt.dta",
                    "ab\x1b]2;pwned\x07\x1b[2Jcd\x9b"
                    "31m\n");
    PtySession session(terminal_run(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    EXPECT_EQ(session.output().find("pwned\x07"), std::string::npos);
    EXPECT_EQ(session.output().find("\x1b[2Jcd"), std::string::npos);
    EXPECT_NE(session.screen().title(), "pwned");
    EXPECT_NE(session.screen().row_text(0).find("ab"), std::string::npos);
    session.send("\x1b");
    EXPECT_EQ(session.wait_exit(), 0);
}

// Keys from a pipe and the pages on the terminal, as in `key-source | mirtc`: both ends of the
// pipe stay the test's, so it types keys at its own pace and sees what the program left unread.
class KeyPipe {
public:
    KeyPipe() {
        if (::pipe2(ends_.data(), O_CLOEXEC) != 0) ends_ = {-1, -1};
    }
    ~KeyPipe() {
        for (const int fd : ends_) {
            if (fd >= 0) ::close(fd);
        }
    }
    KeyPipe(const KeyPipe&) = delete;
    KeyPipe& operator=(const KeyPipe&) = delete;

    bool open() const { return ends_[0] >= 0; }
    int program_end() const { return ends_[0]; }
    // The pipe's name, as the program's descriptor of it links to it (pipe:[N]).
    std::string name() const {
        std::error_code error;
        return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(ends_[0]), error);
    }
    bool type(std::string_view keys) const {
        return ::write(ends_[1], keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    }
    // What the pipe still holds, without waiting.
    std::string unread() const {
        std::string left;
        std::array<char, 256> buffer;
        for (;;) {
            pollfd readable{ends_[0], POLLIN, 0};
            if (::poll(&readable, 1, 0) <= 0) return left;
            const ssize_t count = ::read(ends_[0], buffer.data(), buffer.size());
            if (count <= 0) return left;
            left.append(buffer.data(), static_cast<std::size_t>(count));
        }
    }

private:
    std::array<int, 2> ends_{-1, -1};
};

const auto prompt_at = [](int row) {
    return [row](const TerminalScreen& screen) {
        return screen.row_text(row) == "more?" && screen.cursor_row() == row &&
               screen.cursor_column() == 5;
    };
};

// While mirtc waits for the next byte of a key pipe, a resized terminal shows the page again at
// once, cut at its new edges; the next page, which starts with a clear, fills the new size.
TEST(MirtcKeyPipe, AResizedTerminalIsRepaintedAtOnceAndTheNextPageTakesItsSize) {
    ScratchDirectory directory;
    // One line of 90 characters: indented by one space it wraps on a screen of 80 columns.
    const std::string line = "a long verse line " + std::string(72, 'x');
    const std::string indented = " " + line;
    directory.write("mirt.dta", line + "\n");
    KeyPipe keys;
    ASSERT_TRUE(keys.open());
    PtyOptions options = terminal_run(directory);
    options.stdin_descriptor = keys.program_end();
    PtySession session(options);
    // 24 lines of two rows each scroll the page: its last line ends on row 24, the prompt below.
    ASSERT_TRUE(session.wait_until(prompt_at(24))) << session.screen().dump();
    EXPECT_EQ(session.screen().row_text(23), line.substr(79));

    const struct {
        int columns, rows;
        std::string repainted_first_row;  // the waiting page, cut at the new edges
        std::string first_row;            // of the next page
        int prompt_row;
    } sizes[] = {
        // The 80-column page shown whole; then 24 lines of one row each and the prompt.
        {100, 30, indented.substr(0, 80), indented, 24},
        // The 100-column page cut at 60; then every line takes two rows and the page scrolls.
        {60, 20, indented.substr(0, 60), line.substr(59), 19},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows);
        const std::size_t before = session.output().size();
        session.resize(size.columns, size.rows);
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return session.output().size() > before &&
                   screen.row_text(0) == size.repainted_first_row;
        })) << "no repaint after the resize\n"
            << session.screen().dump();

        // The waiting page may show its prompt where the next one will: the next page is known
        // by its first row.
        ASSERT_TRUE(keys.type("x"));
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return prompt_at(size.prompt_row)(screen) && screen.row_text(0) == size.first_row;
        })) << "the next page does not fill the new size\n"
            << session.screen().dump();
    }
    // One byte is one key: the bytes behind the Escape stay in the pipe.
    ASSERT_TRUE(
        keys.type("\x1b"
                  "after"));
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_EQ(keys.unread(), "after");
}

// Every row of a numbered page a verse line, the prompt below them, nothing else on the screen.
bool shows_whole_page(const TerminalScreen& screen) {
    if (!shows_prompt(screen)) return false;
    for (int row = 0; row < 24; ++row) {
        if (!screen.row_text(row).starts_with(std::string(35, ' ') + "verse ")) return false;
    }
    return true;
}

// Stopped and continued while it waits for the next byte of a key pipe, mirtc shows its page
// again at once over what the shell wrote meanwhile.
TEST(MirtcKeyPipe, ContinuedAfterAStopItRepaintsThePageAtOnce) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    KeyPipe keys;
    ASSERT_TRUE(keys.open());
    PtyOptions options = terminal_run(directory);
    options.stdin_descriptor = keys.program_end();
    PtySession session(options);
    ASSERT_TRUE(session.wait_until(shows_whole_page)) << session.screen().dump();
    ASSERT_TRUE(session.wait_for_condition([&] {
        return awaits_a_key(session.pid(), keys.name());
    })) << "the next key is awaited on the pipe";
    session.signal(SIGSTOP);
    ASSERT_TRUE(session.wait_stopped());
    session.write_from_outside("[1]+  Stopped   shell text\r\n$ fg\r\n");
    ASSERT_TRUE(session.wait_for_text("shell text")) << session.screen().dump();
    session.signal(SIGCONT);
    ASSERT_TRUE(session.wait_continued());
    ASSERT_TRUE(session.wait_until(shows_whole_page)) << session.screen().dump();

    const std::size_t before = session.output().size();
    ASSERT_TRUE(keys.type("x"));
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
        return session.output().size() > before && shows_whole_page(screen);
    })) << session.screen().dump();
    ASSERT_TRUE(keys.type("\x1b"));
    EXPECT_EQ(session.wait_exit(), 0);
}

// Reads what the pipe carries until `text` has come, or for at most the default wait.
bool read_until(int pipe, std::string_view text) {
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + testing_support::default_wait;
    while (received.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd readable{pipe, POLLIN, 0};
        if (::poll(&readable, 1, static_cast<int>(left.count())) <= 0) continue;
        std::array<char, 4096> buffer;
        const ssize_t count = ::read(pipe, buffer.data(), buffer.size());
        if (count > 0) received.append(buffer.data(), static_cast<std::size_t>(count));
        if (count == 0) return false;
    }
    return true;
}

// Pages written where they cannot go: the pages and the key reads go on, and at the end a
// failed write is reported as the standard tools do, a broken pipe (a reader that had enough)
// is not.
TEST(MirtcOutput, AFailedWriteIsReportedAtTheEndAndABrokenPipeIsNot) {
    const struct {
        const char* label;
        bool pipe;
        int status;
        std::string message;
    } cases[] = {
        {"a full device", false, 1, "mirtc: write error: No space left on device"},
        {"a pipe whose reader has gone", true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98));
        PtyOptions options = terminal_run(directory);
        options.stdout_to_file = true;
        options.stdout_path = "/dev/full";
        int reader = -1;
        if (c.pipe) {
            options.stdout_path = directory.path() + "/pages";
            ASSERT_EQ(::mkfifo(options.stdout_path.c_str(), 0644), 0);
            reader = ::open(options.stdout_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(reader, 0);
        }
        PtySession session(options);
        if (c.pipe) {
            ASSERT_TRUE(read_until(reader, "verse 1"));
            ::close(reader);
        }
        // Each key is taken: a page after each, written or not.
        for (const char* key : {"a", "b", "c"}) {
            ASSERT_TRUE(session.send_and_wait_key_awaited(key)) << key;
        }
        session.send("\x1b");
        EXPECT_EQ(session.wait_exit(), c.status);
        std::string shown;
        for (int row = 0; row < session.screen().rows(); ++row) {
            if (!session.screen().row_text(row).empty())
                shown += session.screen().row_text(row) + "\n";
        }
        EXPECT_EQ(shown, c.message.empty() ? "" : c.message + "\n") << session.screen().dump();
    }
}

// Pages redirected into a file under a file-size limit, as a shell's ulimit sets it: the first
// page passes the limit and the signal that brings ends the run, with the terminal put back.
TEST(MirtcOutput, AFileSizeLimitEndsTheRunByItsSignalWithTheTerminalGivenBack) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    PtyOptions options = terminal_run(directory);
    options.arguments = {"-c", "ulimit -f 1; exec \"$0\" > pages.txt", options.program};
    options.program = "/bin/sh";
    PtySession session(options);
    EXPECT_EQ(session.wait_exit(), 128 + SIGXFSZ);
    EXPECT_TRUE(testing_support::modes_given_back(session));
    EXPECT_TRUE(testing_support::last_sent_is(session.output(), "\x1b[?7h", "\x1b[?7l"))
        << "auto-wrap back on";
}

}  // namespace
