// winmirt as a user meets it in a terminal without a desktop: its own reader, its 24-row pages,
// its inactive end, and its runtime error report.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "core/eighty_column_generator.hpp"
#include "tests/portable/verse_samples.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/terminal_bytes.hpp"

namespace {

using testing_support::alt_f4;
using testing_support::numbered_verse;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;
using testing_support::TerminalScreen;

// One stored line that ends in a bell, which the window rings and does not show: every page
// rings once a row, so the bells count the pages drawn.
constexpr std::string_view ringing_line = "only\a\r\n";
constexpr int bells_per_page = 24;

PtyOptions options_in(const ScratchDirectory& directory) {
    PtyOptions options;
    options.program = testing_support::build_path("winmirt");
    options.working_directory = directory.path();
    return options;
}

std::string program_path() {
    return std::filesystem::canonical(testing_support::build_path("winmirt"))
        .string()
        .substr(0, 79);
}

bool is_inactive(const TerminalScreen& screen) {
    return screen.title() == "(Inactive " + program_path() + ")";
}

bool shows_prompt(const TerminalScreen& screen) {
    return screen.row_text(24) == "more?" && screen.cursor_row() == 24 &&
           screen.cursor_column() == 5;
}

// The draws are seeded from the local time of day to the hundredth: with the seeds' clock fixed
// at 09:34:56.78 UTC in a zone three hours ahead, the pages are those of 12:34:56.78.
TEST(Winmirt, PagesAreDrawnFromTheLocalTimeOfDayToTheHundredth) {
#ifndef MIRT_TEST_CLOCK
    GTEST_SKIP() << "this build seeds from the real clock (the asan preset fixes it)";
#endif
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(100, "\r\n"));
    PtyOptions options = options_in(directory);
    // A POSIX zone named TST whose local time is UTC + 3 hours.
    options.environment = {{"MIRT_TEST_CLOCK", "34496.78"}, {"TZ", "TST-3"}};
    PtySession session(options);
    core::EightyColumnGenerator generator;
    generator.seed(12, 34, 56, 78);
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
        for (int row = 0; row < 24; ++row) {
            const int slot = generator.draw_below(100) + 1;
            EXPECT_EQ(session.screen().row_text(row),
                      std::string(35, ' ') + "verse " + std::to_string(1000 + slot))
                << "row " << row;
        }
        ASSERT_TRUE(session.send_and_wait_key_awaited("x"));
    }
    session.send("\x1b");
    ASSERT_TRUE(session.wait_until(is_inactive));
    session.send(alt_f4);
    EXPECT_EQ(session.wait_exit(), 0);
}

TEST(Winmirt, ShowsPagesOf24RowsAndEndsInAnEmptyInactiveWindow) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(100, "\r\n"));
    PtySession session(options_in(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    EXPECT_EQ(session.screen().title(), program_path());
    for (int page = 0; page < 3; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
        for (int row = 0; row < 24; ++row) {
            const std::string text = session.screen().row_text(row);
            EXPECT_EQ(text.substr(0, 42), std::string(35, ' ') + "verse 1")
                << session.screen().dump();
            EXPECT_EQ(text.size(), 45u) << "row " << row;
        }
        const std::size_t before = session.output().size();
        session.send(page == 0 ? "x" : "\r");
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return session.output().size() > before && shows_prompt(screen);
        }));
    }
    session.send("\x1b");
    ASSERT_TRUE(session.wait_until(is_inactive)) << session.screen().title();
    for (int row = 0; row < 25; ++row) EXPECT_EQ(session.screen().row_text(row), "");
    // An inactive window reads no keys, and Ctrl+C has nothing left to end: the window closes
    // on Alt+F4, with the status the run had (in a terminal, on Escape, Enter or q too).
    session.send("x\x03");
    session.send(alt_f4);
    EXPECT_EQ(session.wait_exit(), 0);
}

// The store keeps 100 lines: a 101st, the only one with any text, never reaches a page, and
// every row of every page is blank. A store that kept it would draw it into a page's 24 rows
// about one page in five; on 60 pages it would show but in one run in a million. The
// pages all look alike, so each is known to be drawn by the program taking its key and
// waiting for the next one.
TEST(Winmirt, AHundredAndFirstLineIsNeverShown) {
    constexpr int pages = 60;
    std::string verse;
    for (int line = 0; line < 100; ++line) verse += "\r\n";
    ScratchDirectory directory;
    directory.write("mirt.dta", verse + "X\r\n");
    PtySession session(options_in(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        if (page > 0) {
            ASSERT_TRUE(session.send_and_wait_key_awaited("x"));
        }
        ASSERT_TRUE(shows_prompt(session.screen())) << session.screen().dump();
        for (int row = 0; row < 24; ++row) {
            ASSERT_EQ(session.screen().row_text(row), "") << "row " << row << "\n"
                                                          << session.screen().dump();
        }
    }
    session.send("\x1b");
    ASSERT_TRUE(session.wait_until(is_inactive));
    session.send(alt_f4);
    EXPECT_EQ(session.wait_exit(), 0);
}

TEST(Winmirt, StoredLinesGoToTheWindowAsTheyAre) {
    struct Case {
        const char* label;
        std::string verse;
        std::string row;  // what every row of the page shows
    };
    const Case cases[] = {
        {"one line", "only\r\n", std::string(38, ' ') + "only"},
        {"no line stored", "", ""},
        {"LF alone is text, and the window ignores it", "ab\ncd\n", std::string(37, ' ') + "abcd"},
        {"TAB and other control bytes show nothing",
         "a\tb\x01"
         "c\r\n",
         std::string(37, ' ') + "abc"},
        {"a backspace erases the character before it", "abX\bc\r\n", std::string(37, ' ') + "abc"},
        {"a long line keeps 80 bytes", std::string(120, 'w') + "\r\n", " " + std::string(79, 'w')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        directory.write("mirt.dta", c.verse);
        PtySession session(options_in(directory));
        ASSERT_TRUE(session.wait_for_text("more?")) << session.screen().dump();
        ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
        EXPECT_EQ(session.screen().row_text(0), c.row) << session.screen().dump();
        EXPECT_EQ(session.screen().row_text(10), c.row);
        session.send("\x1b");
        ASSERT_TRUE(session.wait_until(is_inactive));
        session.send(alt_f4);
        EXPECT_EQ(session.wait_exit(), 0);
    }
}

TEST(Winmirt, AMissingVerseFileIsReportedInTheWindowWithoutWaitingForAKey) {
    for (const bool as_directory : {false, true}) {
        SCOPED_TRACE(as_directory ? "a directory named mirt.dta" : "no mirt.dta");
        ScratchDirectory directory;
        if (as_directory) ::mkdir((directory.path() + "/mirt.dta").c_str(), 0755);
        PtySession session(options_in(directory));
        ASSERT_TRUE(session.wait_until(is_inactive)) << session.screen().dump();
        EXPECT_EQ(session.screen().row_text(0), "File not found");
        EXPECT_EQ(session.screen().row_text(1), "");
        EXPECT_FALSE(session.screen().cursor_visible()) << "no key is awaited";
        session.send(alt_f4);
        EXPECT_EQ(session.wait_exit(), 1);
    }
}

TEST(Winmirt, AReadErrorAfterTheOpenEndsThroughTheRuntimeErrorReport) {
    ScratchDirectory directory;
    // Reading a process's own memory at offset 0 fails with EIO, though the open works.
    ASSERT_EQ(::symlink("/proc/self/mem", (directory.path() + "/mirt.dta").c_str()), 0);
    PtySession session(options_in(directory));
    EXPECT_EQ(session.wait_exit(), 5);
    EXPECT_EQ(session.screen().row_text(0), "Runtime error 005 at 0001:0000.");
    EXPECT_NE(session.screen().title(), "(Inactive " + program_path() + ")")
        << "no window was ever shown";
}

TEST(Winmirt, CtrlCEndsWith255AndLeavesThePageInTheInactiveWindow) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(100, "\r\n"));
    PtySession session(options_in(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt));
    session.send("\x03");
    ASSERT_TRUE(session.wait_until(is_inactive));
    EXPECT_EQ(session.screen().row_text(24), "more?") << "the window keeps what it shows";
    session.send(alt_f4);
    EXPECT_EQ(session.wait_exit(), 255);
}

// Keys typed while pages are written wait in the window's queue and answer the prompts in the
// order typed, oldest first: 'a' answers the first prompt, 'b' the second, and the Escape ends
// the run at the third, with no page after it.
TEST(Winmirt, AnEscapeTypedAheadEndsTheRunAfterThePageItArrivesDuring) {
    ScratchDirectory directory;
    directory.write("mirt.dta", ringing_line);
    PtySession session(options_in(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt));
    session.send("ab");
    session.send("\x1b");
    ASSERT_TRUE(session.wait_until(is_inactive));
    EXPECT_EQ(session.screen().bells(), 3 * bells_per_page) << "three pages before the end";
    session.send(alt_f4);
    EXPECT_EQ(session.wait_exit(), 0);
}

}  // namespace
