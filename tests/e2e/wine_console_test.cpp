// mirtcolor and mirtc as Windows programs, the way a user meets them under Wine: the .exe run
// with wine on a pseudo-terminal, where Wine's console host shows the Windows console with its
// own escape sequences and turns the typed keys into console input events.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/batch_pages.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/windows_build.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::as_batch_run;
using testing_support::BatchKeys;
using testing_support::expect_batch_pages;
using testing_support::numbered_verse;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::Rgb;
using testing_support::ScratchDirectory;
using testing_support::TerminalScreen;

// Wine may have to start its services for the first program of a run.
constexpr auto start_wait = 60s;
constexpr auto wait = 20s;

PtyOptions wine_run(const ScratchDirectory& directory, const std::string& program) {
    const std::string exe =
        std::string(MIRT_WINDOWS_BUILD_DIR) + "/" + program + "/" + program + ".exe";
    if (!std::filesystem::exists(exe)) {
        ADD_FAILURE() << exe << " is missing: build the windows preset first (./test.sh does)";
    }
    PtyOptions options;
    options.program = MIRT_WINE_RUN;
    options.arguments = {std::string(MIRT_WINDOWS_BUILD_DIR) + "/wine", exe};
    options.working_directory = directory.path();
    return options;
}

bool shows_prompt(const TerminalScreen& screen) {
    return screen.row_text(24) == "more?" && screen.cursor_row() == 24 &&
           screen.cursor_column() == 5;
}

// Rows 1 to 24 as text.
std::string rows_above_prompt(const TerminalScreen& screen) {
    std::string rows;
    for (int row = 0; row < 24; ++row) rows += screen.row_text(row) + "\n";
    return rows;
}

// A page drawn whole: every row written and the prompt below them.
bool shows_whole_page(const TerminalScreen& screen) {
    for (int row = 0; row < 24; ++row) {
        if (screen.row_text(row).empty()) return false;
    }
    return shows_prompt(screen);
}

// Whether Wine's console host reads the terminal's keys raw, as it does once the program asks
// for its first key; a key typed before then would be taken as a line and echoed.
bool keys_read_raw(const PtySession& session) {
    return (session.terminal_modes().c_lflag & (ICANON | ECHO)) == 0;
}

// Waits until the program's first key can be typed.
bool first_key_awaited(PtySession& session) {
    return session.wait_for_condition([&] { return keys_read_raw(session); }, wait);
}

// Waits for the page a key brings: drawn whole, and other rows than before the key. More output
// alone is not enough: the console host may send output of its own while the old page stands.
bool next_page(PtySession& session, const std::string& rows_before) {
    return session.wait_until(
        [&](const TerminalScreen& screen) {
            return shows_whole_page(screen) && rows_above_prompt(screen) != rows_before;
        },
        wait);
}

int pc_colour_of(Rgb rgb) {
    for (int n = 0; n < 16; ++n) {
        if (TerminalScreen::pc_colour(n) == rgb) return n;
    }
    return -1;
}

// Rows 1 to 24 hold indented verse lines, the prompt stands on row 25 with the cursor behind
// it. Returns the page's text.
std::string expect_page_text(const TerminalScreen& screen) {
    std::string page;
    for (int row = 0; row < 24; ++row) {
        const std::string text = screen.row_text(row);
        EXPECT_EQ(text.substr(0, 42), std::string(35, ' ') + "verse 1") << "row " << row << "\n"
                                                                        << screen.dump();
        EXPECT_EQ(text.size(), 45u) << "row " << row;
        page += text + "\n";
    }
    EXPECT_TRUE(shows_prompt(screen)) << screen.dump();
    return page;
}

// Every cell of the screen in the page's colour pair: a foreground of 0 to 14 on a background
// of 0 to 7, never the same.
void expect_page_colours(const TerminalScreen& screen) {
    const auto text_cell = screen.cell(35, 0);
    const int foreground = pc_colour_of(text_cell.foreground);
    const int background = pc_colour_of(text_cell.background);
    EXPECT_GE(foreground, 0);
    EXPECT_LE(foreground, 14);
    EXPECT_GE(background, 0);
    EXPECT_LE(background, 7);
    EXPECT_NE(foreground, background);
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const auto cell = screen.cell(column, row);
            if (cell.background != text_cell.background ||
                (cell.character != U' ' && cell.foreground != text_cell.foreground)) {
                ADD_FAILURE() << "cell " << column << "," << row << " is not in the page colours";
                return;
            }
        }
    }
}

// Blank and light grey on black, the cursor home. Wine's console host leaves the colour change
// out when the cells go from light grey on a colour to light grey on black (it takes light grey
// on black for the terminal's default colours and sees no change), so after such a page the
// terminal keeps that page's background although the console holds black: then the background
// is not looked at.
void expect_blank_screen_at_home(const TerminalScreen& screen, bool after_light_grey_text) {
    for (int row = 0; row < 25; ++row) EXPECT_EQ(screen.row_text(row), "") << "row " << row;
    if (!after_light_grey_text) {
        EXPECT_EQ(screen.cell(40, 12).background, TerminalScreen::pc_colour(0));
    }
    EXPECT_EQ(screen.cursor_row(), 0);
    EXPECT_EQ(screen.cursor_column(), 0);
}

// Every test here runs the Windows build's programs, and is skipped without one.
class WineConsoleTest : public testing::Test {
protected:
    void SetUp() override { testing_support::skip_without_windows_build(MIRT_WINDOWS_BUILD_DIR); }
};
using WineConsolePrograms = WineConsoleTest;
using WineMirtc = WineConsoleTest;
using WineMirtcolor = WineConsoleTest;
using WineWindowPrograms = WineConsoleTest;

// Keys as a terminal sends them; Wine's console host turns each into one key event.
struct TypedKey {
    const char* label;
    const char* bytes;
};
const std::vector<TypedKey> keys_that_page_on = {
    {"a letter", "x"},   {"Enter", "\r"},     {"Space", " "},        {"Ctrl+C", "\x03"},
    {"Up", "\x1b[A"},    {"PgDn", "\x1b[6~"}, {"F1", "\x1bOP"},      {"F10", "\x1b[21~"},
    {"F11", "\x1b[23~"}, {"F12", "\x1b[24~"}, {"Delete", "\x1b[3~"}, {"e acute", "\xc3\xa9"},
    {"Home", "\x1b[H"},  {"End", "\x1b[F"},   {"Insert", "\x1b[2~"}, {"Alt+x", "\x1bx"},
};

TEST_F(WineMirtcolor, ColouredPagesAnswerEveryKeyUntilEscape) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtySession session(wine_run(directory, "mirtcolor"));
    ASSERT_TRUE(session.wait_until(shows_whole_page, start_wait)) << session.screen().dump();
    ASSERT_TRUE(first_key_awaited(session));
    std::set<std::string> pages{expect_page_text(session.screen())};
    expect_page_colours(session.screen());
    for (const TypedKey& key : keys_that_page_on) {
        SCOPED_TRACE(key.label);
        const std::string before = rows_above_prompt(session.screen());
        session.send(key.bytes);
        ASSERT_TRUE(next_page(session, before)) << session.screen().dump();
        pages.insert(expect_page_text(session.screen()));
        expect_page_colours(session.screen());
    }
    EXPECT_EQ(pages.size(), keys_that_page_on.size() + 1) << "every key drew a new page";

    const bool light_grey_text =
        session.screen().cell(35, 0).foreground == TerminalScreen::pc_colour(7);
    session.send("\x1b");
    ASSERT_EQ(session.wait_exit(wait), 0);
    expect_blank_screen_at_home(session.screen(), light_grey_text);
    EXPECT_EQ(session.screen().cell(40, 12).foreground, TerminalScreen::pc_colour(7));
}

std::size_t count_of(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// The pages go to a file while the keys are typed on the console: each key must show exactly
// one more page, so a key read twice (or a Ctrl+C seen both as a key and as a signal) shows.
TEST_F(WineMirtc, EveryKeyTypedOnTheConsoleShowsExactlyOnePage) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtyOptions options = wine_run(directory, "mirtc");
    options.stdout_to_file = true;
    options.stdout_path = directory.path() + "/pages.txt";
    PtySession session(options);
    // The file changes without any output on the terminal, so it is looked at again and again.
    const auto pages_reach = [&](std::size_t lines, std::size_t prompts, auto timeout) {
        return session.wait_for_condition(
            [&] {
                const std::string pages = directory.read("pages.txt");
                return count_of(pages, "\r\n") >= lines && count_of(pages, "more?") >= prompts;
            },
            timeout);
    };
    ASSERT_TRUE(pages_reach(24, 0, start_wait)) << "the first page";
    ASSERT_TRUE(first_key_awaited(session));
    std::size_t typed = 0;
    for (const TypedKey& key : keys_that_page_on) {
        SCOPED_TRACE(key.label);
        session.send(key.bytes);
        ++typed;
        // The prompt of a page reaches the file with the first line of the next page.
        ASSERT_TRUE(pages_reach(24 * (typed + 1), typed, wait));
        EXPECT_EQ(count_of(directory.read("pages.txt"), "more?"), typed);
    }
    // A character that code page 437 lacks is no key: only the letter after it pages on, which
    // the count of pages at the end shows.
    session.send("\xe2\x82\xac");
    session.send("x");
    ++typed;
    ASSERT_TRUE(pages_reach(24 * (typed + 1), typed, wait));
    session.send("\x1b");
    ASSERT_EQ(session.wait_exit(wait), 0);
    expect_batch_pages(directory.read("pages.txt"), static_cast<int>(typed) + 1);
}

TEST_F(WineMirtc, BatchWritesOnePageForEveryKeyUpToEscape) {
    for (const BatchKeys& c : testing_support::batch_key_cases()) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98, "\r\n"));
        PtySession session(as_batch_run(wine_run(directory, "mirtc"), c.keys));
        EXPECT_EQ(session.wait_exit(start_wait), 0);
        expect_batch_pages(directory.read("pages.txt"), c.pages);
    }
}

// A reader that stops reading (head, after its first 100 bytes) or is gone before the first page
// is no write error: mirtc pages on until Escape and ends quietly with its own status, as it
// does on Linux. Under Wine such a pipe's writes fail as a pipe with no process on its other end.
TEST_F(WineMirtc, AReaderThatStopsReadingIsNoWriteError) {
    const struct {
        const char* label;
        const char* reader;
    } cases[] = {
        {"head -c 100", "head -c 100 >/dev/null"},
        {"a reader that is gone at once", "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98, "\r\n"));
        PtyOptions options = wine_run(directory, "mirtc");
        options.arguments.insert(options.arguments.begin(),
                                 {"-c",
                                  "printf 'abcdefgh\\033' | \"$0\" \"$@\" 2>errors.txt | " +
                                      std::string(c.reader) + "; exit \"${PIPESTATUS[1]}\"",
                                  options.program});
        options.program = "/bin/bash";
        PtySession session(options);
        EXPECT_EQ(session.wait_exit(start_wait), 0);
        EXPECT_EQ(directory.read("errors.txt"), "");
    }
}

// With the keys piped in and the pages in a file, the console is still there (CONOUT$): every
// page's clear acts on it, so what stood on the terminal before the program is gone, and the
// cursor is home.
TEST_F(WineMirtc, TheClearsOfABatchRunActOnTheConsole) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtyOptions options = wine_run(directory, "mirtc");
    options.arguments.insert(
        options.arguments.begin(),
        {"-c", "printf 'before the program\\n' >&2; exec \"$0\" \"$@\"", options.program});
    options.program = "/bin/sh";
    PtySession session(as_batch_run(options, "a\x1b"));
    EXPECT_EQ(session.wait_exit(start_wait), 0);
    expect_batch_pages(directory.read("pages.txt"), 2);
    expect_blank_screen_at_home(session.screen(), false);
}

// The operand reaches the program whole through the wide command line, whatever characters the
// name has, and the program opens the file by that name.
TEST_F(WineMirtc, AVerseFileNamedInAnyCharactersIsRead) {
    ScratchDirectory directory;
    const std::string name = "vers \xc3\xa9t\xc3\xa9 \xe2\x82\xac \xe4\xb8\xad.dta";
    directory.write(name, numbered_verse(98, "\r\n"));
    PtyOptions options = wine_run(directory, "mirtc");
    options.arguments.push_back(name);
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    PtySession session(as_batch_run(options, "a\x1b"));
    EXPECT_EQ(session.wait_exit(start_wait), 0);
    expect_batch_pages(directory.read("pages.txt"), 2);
}

TEST_F(WineMirtc, PagesFillTheConsoleInItsOwnColours) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtySession session(wine_run(directory, "mirtc"));
    ASSERT_TRUE(session.wait_until(shows_whole_page, start_wait)) << session.screen().dump();
    ASSERT_TRUE(first_key_awaited(session));
    for (const char* key : {"\x1b[B", "\x03"}) {
        expect_page_text(session.screen());
        EXPECT_EQ(session.screen().cell(36, 3).foreground, TerminalScreen::pc_colour(7));
        EXPECT_EQ(session.screen().cell(36, 3).background, TerminalScreen::pc_colour(0));
        EXPECT_EQ(session.screen().cell(70, 20).background, TerminalScreen::pc_colour(0));
        const std::string before = rows_above_prompt(session.screen());
        session.send(key);
        ASSERT_TRUE(next_page(session, before)) << session.screen().dump();
    }
    session.send("\x1b");
    ASSERT_EQ(session.wait_exit(wait), 0);
    expect_blank_screen_at_home(session.screen(), false);
}

// A bell in the verse rings the terminal's bell, through the system's beep.
TEST_F(WineMirtcolor, ABellInTheVerseRings) {
    ScratchDirectory directory;
    directory.write("mirt.dta", "ring\a\r\n");
    PtySession session(wine_run(directory, "mirtcolor"));
    ASSERT_TRUE(session.wait_until(
        [](const TerminalScreen& screen) { return screen.bells() > 0 && shows_prompt(screen); },
        start_wait))
        << session.screen().dump();
    session.send("\x1b");
    EXPECT_EQ(session.wait_exit(wait), 0);
}

// The message names the file as the user wrote it, in whatever characters.
TEST_F(WineConsolePrograms, AMissingVerseFileIsReportedAndOneKeyEndsWithStatus1) {
    for (const char* program : {"mirtcolor", "mirtc"}) {
        for (const std::string name : {"", "caf\u00e9.dta"}) {
            SCOPED_TRACE(testing::Message() << program << " " << name);
            ScratchDirectory directory;
            PtyOptions run = wine_run(directory, program);
            if (!name.empty()) run.arguments.push_back(name);
            const std::string message = "Could not open " + (name.empty() ? "mirt.dta" : name);
            PtySession session(run);
            ASSERT_TRUE(session.wait_for_text(message, start_wait)) << session.screen().dump();
            ASSERT_TRUE(first_key_awaited(session));
            EXPECT_EQ(session.screen().row_text(0), message);
            EXPECT_EQ(session.screen().row_text(1), "") << "no page is shown";
            session.send("q");
            EXPECT_EQ(session.wait_exit(wait), 1);
            EXPECT_EQ(session.screen().row_text(0), message) << "screen untouched";
        }
    }
}

// Loading can take for ever (here a pipe whose writer is silent) and nothing reads keys yet:
// Ctrl+C ends the program there, as the console's interrupt ends any program: with the status
// Windows gives it (STATUS_CONTROL_C_EXIT), whose low byte Wine hands on.
TEST_F(WineConsolePrograms, CtrlCEndsAProgramThatIsStillLoading) {
    for (const char* program : {"mirtcolor", "mirtc"}) {
        SCOPED_TRACE(program);
        ScratchDirectory directory;
        const std::string verse = directory.path() + "/mirt.dta";
        const int writer = testing_support::silent_pipe_at(verse);
        ASSERT_GE(writer, 0);
        PtySession session(wine_run(directory, program));
        ASSERT_TRUE(session.wait_for_condition(
            [&] { return testing_support::opened_by_another_process(verse); }, start_wait));
        session.send("\x03");
        EXPECT_EQ(session.wait_exit(wait), 0xC000013A & 0xFF) << session.screen().dump();
        ::close(writer);
    }
}

// The message goes onto the console from where the shell left the cursor and wraps at the
// edge of a narrow terminal, which Wine's console host takes as the console's size.
TEST_F(WineConsolePrograms, TheOpenFailureMessageWrapsOnANarrowTerminal) {
    for (const char* program : {"mirtcolor", "mirtc"}) {
        SCOPED_TRACE(program);
        ScratchDirectory directory;
        PtyOptions run = wine_run(directory, program);
        run.columns = 20;
        run.rows = 10;
        run.arguments.insert(run.arguments.begin(),
                             {"-c", "printf 'shell text\\r\\n'; exec \"$0\" \"$@\"", run.program});
        run.program = "/bin/sh";
        PtySession session(run);
        ASSERT_TRUE(session.wait_until(
            [](const TerminalScreen& screen) {
                return screen.row_text(0) == "shell text" &&
                       screen.row_text(1) == "Could not open mirt." && screen.row_text(2) == "dta";
            },
            start_wait))
            << session.screen().dump();
        ASSERT_TRUE(first_key_awaited(session));
        session.send("q");
        EXPECT_EQ(session.wait_exit(wait), 1);
    }
}

// A console starts a window program without standard output or error of its own (the helper
// does so under Wine, which would otherwise hand its own over). The program's answers to its
// command line reach the console it was started from all the same, and a standard output
// redirected to a file keeps what is written to it.
TEST_F(WineWindowPrograms, CommandLineAnswersReachTheConsoleTheyWereStartedFrom) {
    struct Case {
        const char* program;
        const char* argument;
        bool output_to_file;
        const char* on_screen;  // the start of the first row, "" for none
        const char* in_file;    // the start of the redirected output
        int status;
    };
    const std::vector<Case> cases = {
        {"mirtcwin", "--help", false, "Usage: mirtcwin [FILE]", "", 0},
        {"winmirt", "--version", false, "winmirt ", "", 0},
        {"mirtcwin", "--bad", false, "mirtcwin: unknown option '--bad'; see 'mirtcwin --help'", "",
         2},
        {"winmirt", "--help", true, "", "Usage: winmirt [FILE]", 0},
        {"winmirt", "--bad", true, "winmirt: unknown option '--bad'; see 'winmirt --help'", "", 2},
    };
    const std::string helper =
        std::string(MIRT_WINDOWS_BUILD_DIR) + "/tests/start_without_streams.exe";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.argument +
                     (c.output_to_file ? " > file" : ""));
        ScratchDirectory directory;
        PtyOptions run = wine_run(directory, c.program);
        const std::string program = run.arguments.back();
        run.arguments.back() = helper;
        if (c.output_to_file) {
            run.arguments.push_back("--keep-output");
            run.stdout_to_file = true;
            run.stdout_path = directory.path() + "/output.txt";
        }
        run.arguments.insert(run.arguments.end(), {program, c.argument});
        PtySession session(run);
        if (*c.on_screen != '\0') {
            EXPECT_TRUE(session.wait_for_text(c.on_screen, start_wait)) << session.screen().dump();
        }
        EXPECT_EQ(session.wait_exit(start_wait), c.status);
        ASSERT_TRUE(session.wait_output_end()) << "the console host let the terminal go";
        EXPECT_TRUE(session.screen().row_text(0).starts_with(c.on_screen))
            << session.screen().dump();
        if (*c.on_screen == '\0') {
            EXPECT_EQ(session.screen().row_text(0), "");
        }
        if (c.output_to_file) {
            const std::string output = directory.read("output.txt");
            EXPECT_TRUE(output.starts_with(c.in_file)) << output;
            if (*c.in_file == '\0') {
                EXPECT_EQ(output, "");
            }
        }
    }
}

}  // namespace
