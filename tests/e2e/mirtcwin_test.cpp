// mirtcwin as a user meets it in a terminal without a desktop: the terminal stands in for the
// text window, with the window's title, its pages, its keys and its inactive end.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/poll_until.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/terminal_bytes.hpp"
#include "tests/support/unopenable_verse.hpp"

namespace {

using testing_support::alt_f4;
using testing_support::numbered_verse;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::Rgb;
using testing_support::ScratchDirectory;
using testing_support::TerminalScreen;

constexpr std::string_view escape = "\x1b";
constexpr std::string_view ctrl_c = "\x03";

// One stored line: every row of every page is that line. It ends in a bell, which the window
// rings and does not show, so every page rings once a row and the bells count the pages drawn.
constexpr std::string_view one_line = "the only line\a\n";
constexpr int one_line_indent = 33;  // (80 - 14) / 2 spaces
constexpr int bells_per_page = 25;

// The terminal is the program's: raw mode has begun, so keys typed now wait for its prompts.
bool keyboard_taken(const PtySession& session) {
    return (session.terminal_modes().c_lflag & ECHO) == 0;
}

PtyOptions options_in(const ScratchDirectory& directory, int columns = 80, int rows = 25) {
    PtyOptions options;
    options.program = testing_support::build_path("mirtcwin");
    options.working_directory = directory.path();
    options.columns = columns;
    options.rows = rows;
    return options;
}

// The window's title: the program's own path, as much of it as a title holds.
std::string program_path() {
    return std::filesystem::canonical(testing_support::build_path("mirtcwin"))
        .string()
        .substr(0, 79);
}

bool shows_prompt_at(const TerminalScreen& screen, int row) {
    return screen.row_text(row) == "more?" && screen.cursor_row() == row &&
           screen.cursor_column() == 5 && screen.cursor_visible();
}

bool shows_prompt(const TerminalScreen& screen) {
    return shows_prompt_at(screen, 24);
}

bool is_inactive(const TerminalScreen& screen) {
    return screen.title() == "(Inactive " + program_path() + ")";
}

// Sends a key and waits until the program has answered it with a new prompt.
void next_page(PtySession& session, std::string_view key) {
    const std::size_t before = session.output().size();
    session.send(key);
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
        return session.output().size() > before && shows_prompt(screen);
    })) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
}

// The terminal after the program: its modes, its title, its cursor and its own screen back.
void expect_terminal_given_back(const PtySession& session) {
    const termios now = session.terminal_modes();
    const termios& before = session.initial_terminal_modes();
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    const TerminalScreen& screen = session.screen();
    EXPECT_EQ(screen.title(), "") << "the title the terminal had";
    EXPECT_TRUE(screen.cursor_visible());
    const std::string& output = session.output();
    EXPECT_TRUE(testing_support::last_sent_is(output, "\x1b[?7h", "\x1b[?7l"))
        << "auto-wrap back on";
    for (int row = 0; row < screen.rows(); ++row) {
        EXPECT_EQ(screen.row_text(row), "") << "row " << row << ": the window is gone";
    }
}

TEST(Mirtcwin, ShowsPagesInTheWindowUntilEscapeThenStaysInactiveUntilClosed) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    PtySession session(options_in(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    EXPECT_EQ(session.screen().title(), program_path());

    const auto expect_page = [](const TerminalScreen& screen) {
        for (int row = 0; row < 24; ++row) {
            const std::string text = screen.row_text(row);
            EXPECT_EQ(text.substr(0, 36), std::string(35, ' ') + "v") << "row " << row;
            EXPECT_EQ(text.size(), 45u) << "row " << row;
        }
        for (const auto& [column, row] : {std::pair{0, 0}, {79, 24}, {40, 24}}) {
            EXPECT_EQ(screen.cell(column, row).foreground, (Rgb{0, 0, 0}));
            EXPECT_EQ(screen.cell(column, row).background, (Rgb{255, 255, 255}));
        }
    };
    expect_page(session.screen());
    const std::string first_page = session.screen().dump();

    next_page(session, "x");
    expect_page(session.screen());
    const std::string second_page = session.screen().dump();
    EXPECT_NE(second_page, first_page);
    next_page(session, "\r");
    EXPECT_NE(session.screen().dump(), second_page);

    session.send(escape);
    ASSERT_TRUE(session.wait_until(is_inactive)) << session.screen().title();
    ASSERT_TRUE(session.wait_key_awaited()) << "the inactive window awaits its closing";
    const auto expect_inactive_and_empty = [&] {
        const TerminalScreen& screen = session.screen();
        for (int row = 0; row < 25; ++row) EXPECT_EQ(screen.row_text(row), "") << "row " << row;
        EXPECT_EQ(screen.cell(40, 12).background, (Rgb{255, 255, 255})) << "still the window";
        EXPECT_FALSE(screen.cursor_visible()) << "no caret: no key is awaited";
    };
    expect_inactive_and_empty();
    // An ended program reads no keys, and Ctrl+C has nothing left to end: the window closes
    // on Alt+F4, with the status the run had (or on Escape, Enter or q: see below).
    session.send("x ");
    session.send(ctrl_c);
    session.send(alt_f4);
    ASSERT_EQ(session.wait_exit(), 0);
    expect_terminal_given_back(session);
}

// A desktop's window manager may take Alt+F4 for itself, so in a terminal an inactive window
// also closes on Escape, Enter or q; a terminal taller than the window says so below it. While
// the program runs, those keys answer its prompt and the line stays empty.
TEST(Mirtcwin, APlainKeyClosesTheInactiveWindowInATerminal) {
    const std::string hint = "Escape, Enter or q closes this window.";
    for (const std::string_view closing : {escape, std::string_view("\r"), std::string_view("q")}) {
        SCOPED_TRACE(testing::PrintToString(std::string(closing)));
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98));
        PtySession session(options_in(directory, 80, 30));
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        EXPECT_EQ(session.screen().row_text(25), "");
        next_page(session, closing == escape ? std::string_view("q") : closing);
        EXPECT_EQ(session.screen().row_text(25), "");

        session.send(escape);
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return is_inactive(screen) && screen.row_text(25) == hint;
        })) << session.screen().dump();
        session.send(closing);
        ASSERT_EQ(session.wait_exit(), 0);
        expect_terminal_given_back(session);
    }
}

TEST(Mirtcwin, CtrlCEndsTheRunWith255AndLeavesTheWindowInactiveUntilClosed) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    PtySession session(options_in(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt));
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    const std::string page = session.screen().dump();

    session.send(ctrl_c);
    ASSERT_TRUE(session.wait_until(is_inactive)) << session.screen().title();
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
        return screen.dump() == page && !screen.cursor_visible();
    })) << "the page stays as it was, without the caret";
    // Keys the ended program must ignore, then one the inactive window still answers: in a
    // smaller terminal, End shows the bottom of the page, with the prompt on the last row.
    session.send("x");
    session.send(" ");
    session.send(ctrl_c);
    // End is typed once the window is drawn at the new size: typed sooner, it could be taken
    // at the old size, where the whole page is in view, and the resize keeps the view at the
    // top.
    const std::size_t before_resize = session.output().size();
    session.resize(40, 10);
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
        return session.output().size() > before_resize && screen.row_text(9).size() == 40;
    })) << session.screen().dump();
    session.send("\x1b[F");
    ASSERT_TRUE(session.wait_until([](const TerminalScreen& screen) {
        return screen.row_text(9) == "more?" && screen.row_text(8).size() == 40;
    })) << session.screen().dump();
    EXPECT_FALSE(session.screen().cursor_visible());

    session.send(alt_f4);
    ASSERT_EQ(session.wait_exit(), 255);
    expect_terminal_given_back(session);
}

TEST(Mirtcwin, AVerseFileThatCannotBeOpenedIsReportedInTheWindow) {
    for (const testing_support::UnopenableVerse& c : testing_support::unopenable_verse_files()) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        c.make(directory);
        PtySession session(options_in(directory));
        ASSERT_TRUE(session.wait_until([](const TerminalScreen& screen) {
            return screen.row_text(0) == "Could not open mirt.dta" && screen.cursor_row() == 1 &&
                   screen.cursor_column() == 0 && screen.cursor_visible();
        })) << session.screen().dump();
        // The caret stands in the row below: a key is awaited, and the window is not inactive.
        EXPECT_EQ(session.screen().title(), program_path());

        session.send("q");
        ASSERT_TRUE(session.wait_until([](const TerminalScreen& screen) {
            return is_inactive(screen) && !screen.cursor_visible();
        })) << session.screen().title();
        EXPECT_EQ(session.screen().row_text(0), "Could not open mirt.dta");

        session.send(alt_f4);
        ASSERT_EQ(session.wait_exit(), 1);
        expect_terminal_given_back(session);
    }
}

// A terminal that goes away closes the window: a running program ends with 255, an ended one
// with the status it had.
TEST(Mirtcwin, AHangUpClosesTheWindow) {
    struct Case {
        const char* label;
        std::string_view before;
        int status;
    };
    const Case cases[] = {
        {"at the prompt", "", 255},
        {"inactive after Escape", escape, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98));
        PtySession session(options_in(directory));
        ASSERT_TRUE(session.wait_until(shows_prompt));
        if (!c.before.empty()) {
            session.send(c.before);
            ASSERT_TRUE(session.wait_until(is_inactive));
        }
        session.hang_up();
        EXPECT_EQ(session.wait_exit(), c.status);
    }
}

TEST(Mirtcwin, AlsoASignalGivesTheTerminalBack) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    PtySession session(options_in(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt));
    session.signal(SIGTERM);
    ASSERT_EQ(session.wait_exit(), 128 + SIGTERM);
    expect_terminal_given_back(session);
}

// A terminal smaller than the window shows part of it: the view follows the cursor, so the
// prompt is in view, and the view keys move it over the rest of the page.
TEST(Mirtcwin, ASmallTerminalShowsTheViewThatFollowsTheCursor) {
    ScratchDirectory directory;
    directory.write("mirt.dta", one_line);
    PtySession session(options_in(directory, 40, 10));
    const std::string line_start = std::string(one_line_indent, ' ') + "the onl";
    const auto prompt_in_last_row = [](const TerminalScreen& screen) {
        return shows_prompt_at(screen, 9);
    };
    ASSERT_TRUE(session.wait_until(prompt_in_last_row)) << session.screen().dump();
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(session.screen().row_text(row), line_start) << "row " << row;
    }

    struct Step {
        const char* key;
        const char* label;
        std::string first_row;
        std::string last_row;
        int caret_column;  // in the last row; -1 when the caret is out of view
    };
    const Step steps[] = {
        {"\x1b[A", "Up: one row up, the prompt below the view", line_start, line_start, -1},
        {"\x1b[B", "Down: back to the prompt", line_start, "more?", 5},
        {"\x1b[C\x1b[C\x1b[C\x1b[C\x1b[C", "Right five times: more of the line",
         std::string(one_line_indent - 5, ' ') + "the only lin", "", 0},
        {"\x1b[H", "Home: the top left", line_start, line_start, -1},
        {"\x1b[F", "End: the bottom left, with the prompt", line_start, "more?", 5},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        session.send(step.key);
        EXPECT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return screen.row_text(0) == step.first_row && screen.row_text(9) == step.last_row &&
                   screen.cursor_visible() == (step.caret_column >= 0);
        }));
        const TerminalScreen& screen = session.screen();
        EXPECT_EQ(screen.row_text(0), step.first_row) << screen.dump();
        EXPECT_EQ(screen.row_text(9), step.last_row);
        EXPECT_EQ(screen.cursor_visible(), step.caret_column >= 0);
        if (step.caret_column >= 0) {
            EXPECT_EQ(screen.cursor_column(), step.caret_column);
            EXPECT_EQ(screen.cursor_row(), 9);
        }
    }

    // The Escape answers the first prompt: no view key answered one, so one page was drawn.
    session.send(escape);
    ASSERT_TRUE(session.wait_until(is_inactive));
    EXPECT_EQ(session.screen().bells(), bells_per_page) << "view keys answer no prompt";
    session.send(alt_f4);
    EXPECT_EQ(session.wait_exit(), 0);
}

// Keys typed before the first page wait in the window's queue and answer the prompts in the
// order typed, oldest first: two pages for the letters, and the Escape ends the run at the
// third prompt. Keys without a character among them answer none.
TEST(Mirtcwin, KeysTypedAheadAnswerThePromptsInTheOrderTyped) {
    ScratchDirectory directory;
    directory.write("mirt.dta", one_line);
    PtySession session(options_in(directory));
    ASSERT_TRUE(testing_support::poll_until([&] { return keyboard_taken(session); }));
    session.send("a\x1b[Ab");
    session.send(escape);
    ASSERT_TRUE(session.wait_until(is_inactive)) << session.screen().dump();
    EXPECT_EQ(session.screen().bells(), 3 * bells_per_page) << "three pages before the end";
    session.send(alt_f4);
    EXPECT_EQ(session.wait_exit(), 0);
}

TEST(Mirtcwin, AResizedTerminalShowsTheWindowAtItsNewSizeWhileAKeyIsAwaited) {
    ScratchDirectory directory;
    directory.write("mirt.dta", one_line);
    PtySession session(options_in(directory, 40, 10));
    ASSERT_TRUE(session.wait_until([](const TerminalScreen& s) { return shows_prompt_at(s, 9); }));
    const std::string line = std::string(one_line_indent, ' ') + "the only line";

    session.resize(80, 25);
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    for (int row = 0; row < 24; ++row) EXPECT_EQ(session.screen().row_text(row), line);

    // Smaller again: the view scrolls to the prompt at once; Home leaves it, End brings it back.
    session.resize(60, 20);
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& s) {
        return s.row_text(0) == line && shows_prompt_at(s, 19);
    })) << session.screen().dump();
    session.send("\x1b[H");
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& s) {
        return s.row_text(19) == line && !s.cursor_visible();
    })) << session.screen().dump();
    session.send("\x1b[F");
    EXPECT_TRUE(session.wait_until([](const TerminalScreen& s) { return shows_prompt_at(s, 19); }))
        << session.screen().dump();
}

// Runs the program as a desktop would start it with no display: in a session of its own, with
// no terminal at all.
testing_support::ChildOptions without_terminal_or_display(const ScratchDirectory& directory) {
    testing_support::ChildOptions options;
    options.command = {testing_support::build_path("mirtcwin")};
    options.working_directory = directory.path();
    options.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
    return options;
}

// A desktop module left beside the program by another build (here one whose entry points end
// the process when entered) is refused before anything of it runs: the program says so and shows
// its window in the terminal.
TEST(Mirtcwin, ADesktopModuleBuiltForAnotherLayoutIsNeverEntered) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    const std::filesystem::path root(directory.path());
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / MIRT_DESKTOP_MODULE_DIR);
    std::filesystem::create_hard_link(testing_support::build_path("mirtcwin"),
                                      root / "bin" / "mirtcwin");
    std::filesystem::copy_file(
        std::filesystem::path(std::getenv("MIRT_BUILD_DIR")) / "tests" / "other_layout_desktop.so",
        root / MIRT_DESKTOP_MODULE_DIR / "mirt-desktop.so");
    PtyOptions run = options_in(directory);
    run.program = (root / "bin" / "mirtcwin").string();
    run.environment.emplace_back("DISPLAY", ":0");
    PtySession session(run);
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    EXPECT_NE(session.output().find("mirt-desktop.so was built for another version; the window "
                                    "appears in the terminal"),
              std::string::npos)
        << session.output();
    session.send(escape);
    ASSERT_TRUE(session.wait_until([](const TerminalScreen& screen) {
        return screen.title().starts_with("(Inactive ");
    })) << session.screen().title();
    session.send(alt_f4);
    EXPECT_EQ(session.wait_exit(), 0);
    // The user's own screen comes back with the message on it, which the window had covered.
    EXPECT_EQ(session.screen().row_text(0).rfind("mirtcwin: the desktop window's module", 0), 0u)
        << session.screen().dump();
    EXPECT_EQ(session.terminal_modes().c_lflag, session.initial_terminal_modes().c_lflag);
}

TEST(Mirtcwin, WithoutADisplayOrATerminalItSaysSoAndEndsWithStatus1) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    testing_support::ChildProcess run(without_terminal_or_display(directory));
    EXPECT_EQ(run.wait_exit(), 1);
    EXPECT_EQ(run.error_output(), "mirtcwin: no display and no terminal for the text window\n");
}

// The message names the program by its file's own name, whatever name it was started under:
// the name it was given comes from outside and may hold anything, or nothing.
TEST(TextWindowPrograms, WithoutADisplayOrATerminalTheMessageNamesTheProgramCleanly) {
    const std::string given_names[] = {"", "\033]2;pwned\007\033[2J", "x\2332J", "/x/\xc2\x9d"};
    for (const char* program : {"mirtcwin", "winmirt"}) {
        for (const std::string& given : given_names) {
            SCOPED_TRACE(testing::Message()
                         << program << " started as " << testing::PrintToString(given));
            ScratchDirectory directory;
            directory.write("mirt.dta", numbered_verse(98));
            testing_support::ChildOptions options;
            options.command = {"/bin/bash", "-c", "exec -a \"$1\" \"$0\"",
                               testing_support::build_path(program), given};
            options.working_directory = directory.path();
            options.environment = {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
            testing_support::ChildProcess child(options);
            EXPECT_EQ(child.wait_exit(), 1);
            EXPECT_EQ(child.error_output(),
                      std::string(program) + ": no display and no terminal for the text window\n");
        }
    }
}

}  // namespace
