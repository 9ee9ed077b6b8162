// The PC programs inside the terminal multiplexers users run them in, GNU screen in its default
// settings and tmux: both describe a terminal without background-colour erase, and GNU screen
// in an ASCII locale obeys the 8-bit control bytes 0x80-0x9F.
#include "tests/support/multiplexer.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/x_server.hpp"

namespace {

using testing_support::Multiplexer;
using testing_support::MultiplexerRun;
using testing_support::numbered_verse;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;
using testing_support::TerminalCell;
using testing_support::TerminalScreen;

PtyOptions program_in(const char* program, const ScratchDirectory& directory) {
    PtyOptions options;
    options.program = testing_support::build_path(program);
    options.working_directory = directory.path();
    return options;
}

bool shows_prompt(const TerminalScreen& screen) {
    return screen.row_text(24) == "more?" && screen.cursor_row() == 24 &&
           screen.cursor_column() == 5;
}

// The first cell of the screen whose colours differ from `expected`'s, or "" when none does.
// A page of numbered verse whole: a line on every row above the prompt.
bool shows_whole_page(const TerminalScreen& screen) {
    for (int row = 0; row < 24; ++row) {
        if (screen.row_text(row).find("verse ") == std::string::npos) return false;
    }
    return shows_prompt(screen);
}

// A blank shows only its background.
std::string first_cell_not_like(const TerminalScreen& screen, const TerminalCell& expected) {
    for (int row = 0; row < screen.rows(); ++row) {
        for (int column = 0; column < screen.columns(); ++column) {
            const TerminalCell cell = screen.cell(column, row);
            bool same = cell.background == expected.background &&
                        cell.default_background == expected.default_background;
            if (cell.character != U' ') {
                same = same && cell.foreground == expected.foreground &&
                       cell.default_foreground == expected.default_foreground;
            }
            if (!same) {
                return "cell " + std::to_string(column) + "," + std::to_string(row) + "\n" +
                       screen.dump();
            }
        }
    }
    return "";
}

class InMultiplexer : public testing::TestWithParam<Multiplexer> {};

// Every cell of a mirtcolor page is in the page's colours, its blanks too, although the
// multiplexer's erase leaves the default background; the final clear leaves the user's own
// colours, not a black screen.
TEST_P(InMultiplexer, MirtcolorPagesAreColouredToTheEdgesAndTheEndIsTheUsersScreen) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    MultiplexerRun run(GetParam(), program_in("mirtcolor", directory));
    PtySession& terminal = run.terminal();
    for (const char* key : {"", "x", " "}) {
        SCOPED_TRACE(std::string("after key '") + key + "'");
        const std::string before = terminal.screen().dump();
        terminal.send(key);
        // The new page whole: every cell in the colours of its first verse character.
        EXPECT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
            return shows_prompt(screen) && screen.dump() != before &&
                   first_cell_not_like(screen, screen.cell(35, 0)).empty();
        })) << first_cell_not_like(terminal.screen(), terminal.screen().cell(35, 0));
        // A page in light grey on black (one pair in 112) is in the terminal's own colours,
        // every cell of it; any other page is in its PC colours, every cell of it.
        const TerminalCell text = terminal.screen().cell(35, 0);
        EXPECT_EQ(text.default_background, text.default_foreground);
    }

    terminal.send("\x1b");
    ASSERT_EQ(run.wait_exit(), 0);
    TerminalCell users_own;
    users_own.default_foreground = users_own.default_background = true;
    users_own.foreground = TerminalScreen::pc_colour(7);
    users_own.background = TerminalScreen::pc_colour(0);
    EXPECT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
        return first_cell_not_like(screen, users_own).empty();
    })) << first_cell_not_like(terminal.screen(), users_own);
    EXPECT_EQ(run.text_record(), "");
}

// mirtc sets no colours, so its pages are in the terminal's own.
TEST_P(InMultiplexer, MirtcPagesAreInTheTerminalsOwnColours) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    MultiplexerRun run(GetParam(), program_in("mirtc", directory));
    PtySession& terminal = run.terminal();
    TerminalCell users_own;
    users_own.default_foreground = users_own.default_background = true;
    users_own.foreground = TerminalScreen::pc_colour(7);
    users_own.background = TerminalScreen::pc_colour(0);
    EXPECT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
        return shows_prompt(screen) && screen.row_text(0).substr(35, 6) == "verse " &&
               first_cell_not_like(screen, users_own).empty();
    })) << first_cell_not_like(terminal.screen(), users_own);
    terminal.send("\x1b");
    EXPECT_EQ(run.wait_exit(), 0);
}

// In an ASCII locale every glyph is a plain character, and the box corner 0xBE, whose UTF-8
// form holds the byte 0x9B (a control sequence to an 8-bit terminal), cannot erase the page.
TEST_P(InMultiplexer, AnAsciiLocaleGetsPlainCharactersThatCommandNothing) {
    ScratchDirectory directory;
    directory.write("mirt.dta",
                    "B\xbe"
                    "2JB \x82t\xe9\n");
    PtyOptions inside = program_in("mirtcolor", directory);
    inside.environment = {{"LANG", "C"}};
    inside.terminal = {.utf8 = false};
    MultiplexerRun run(GetParam(), inside);
    PtySession& terminal = run.terminal();
    const std::string line = std::string(35, ' ') + "B+2JB etO";
    // Every row of the page stands, none erased by what its glyphs hold.
    EXPECT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
        for (int row = 0; row < 24; ++row) {
            if (screen.row_text(row) != line) return false;
        }
        return shows_prompt(screen);
    })) << terminal.screen().dump();
    std::string expected_record;
    for (int row = 0; row < 24; ++row) expected_record += line + "\n";
    EXPECT_EQ(run.text_record(), expected_record + "more?");
    terminal.send("\x1b");
    EXPECT_EQ(run.wait_exit(), 0);
}

// The text window in the multiplexer: once inactive, a plain key closes it, as the row below it
// says.
TEST_P(InMultiplexer, AnInactiveTextWindowClosesOnAPlainKey) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    PtyOptions inside = program_in("mirtcwin", directory);
    inside.rows = 26;
    MultiplexerRun run(GetParam(), inside);
    PtySession& terminal = run.terminal();
    // The window is black on white to its edges, its blanks written where no erase fills them.
    const auto window_is_white = [](const TerminalScreen& screen) {
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column) {
                if (screen.cell(column, row).background != testing_support::Rgb{255, 255, 255}) {
                    return false;
                }
            }
        }
        return shows_prompt(screen);
    };
    EXPECT_TRUE(terminal.wait_until(window_is_white)) << terminal.screen().dump();
    terminal.send("\x1b");
    ASSERT_TRUE(terminal.wait_until([](const TerminalScreen& screen) {
        return screen.row_text(25) == "Escape, Enter or q closes this window.";
    })) << terminal.screen().dump();
    terminal.send("q");
    EXPECT_EQ(run.wait_exit(), 0);
}

// Ctrl+C and a key that closes an inactive window, in one burst: the key came before the window
// turned inactive, so the window stays, inactive, until a key read after that closes it.
TEST_P(InMultiplexer, AKeyTypedWithCtrlCLeavesTheInactiveWindowOpen) {
    for (const char* program : {"mirtcwin", "winmirt"}) {
        for (const char* close_key : {"q", "\r", "\x1b"}) {
            SCOPED_TRACE(std::string(program) + " " + testing::PrintToString(close_key));
            ScratchDirectory directory;
            directory.write("mirt.dta", numbered_verse(98, "\r\n"));
            PtyOptions inside = program_in(program, directory);
            inside.rows = 26;
            MultiplexerRun run(GetParam(), inside);
            PtySession& terminal = run.terminal();
            ASSERT_TRUE(terminal.wait_until(shows_prompt)) << terminal.screen().dump();
            run.send_keys(std::string("\x03") + close_key);
            ASSERT_TRUE(terminal.wait_until([](const TerminalScreen& screen) {
                return screen.row_text(25) == "Escape, Enter or q closes this window.";
            })) << terminal.screen().dump();
            EXPECT_FALSE(run.wait_exit(std::chrono::milliseconds(500)).has_value())
                << "the window closed without a key read once it was inactive";
            terminal.send(close_key);
            EXPECT_EQ(run.wait_exit(), 255);
        }
    }
}

// The multiplexer's window resized while a page waits: the page is shown again at once, and the
// next one fills the new size.
TEST_P(InMultiplexer, AResizedWindowIsRepaintedAndTheNextPageTakesItsSize) {
    ScratchDirectory directory;
    const std::string line = "a long verse line " + std::string(72, 'x');
    directory.write("mirt.dta", line + "\n");
    MultiplexerRun run(GetParam(), program_in("mirtcolor", directory));
    PtySession& terminal = run.terminal();
    ASSERT_TRUE(terminal.wait_until(shows_prompt)) << terminal.screen().dump();
    terminal.resize(100, 30);
    ASSERT_TRUE(testing_support::poll_until([&] {
        return run.window_size() == std::pair{100, 30};
    }));
    ASSERT_TRUE(terminal.wait_until([](const TerminalScreen& screen) {
        return screen.row_text(0).find("verse") != std::string::npos &&
               screen.row_text(24) == "more?";
    })) << terminal.screen().dump();
    terminal.send("x");
    // The next page fills the new size: 25 rows of the line and the prompt below, all in the
    // page's colours.
    EXPECT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
        for (int row = 0; row < 25; ++row) {
            if (screen.row_text(row) != " " + line) return false;
        }
        return screen.row_text(25) == "more?" &&
               first_cell_not_like(screen, screen.cell(1, 0)).empty();
    })) << terminal.screen().dump();
    terminal.send("\x1b");
    EXPECT_EQ(run.wait_exit(), 0);
}

// Names another build folder to what the test starts meanwhile, as a test process whose build
// lies there would see it.
class BuildFolderNamed {
public:
    explicit BuildFolderNamed(const std::string& path) : own_(std::getenv("MIRT_BUILD_DIR")) {
        ::setenv("MIRT_BUILD_DIR", path.c_str(), 1);
    }
    ~BuildFolderNamed() { ::setenv("MIRT_BUILD_DIR", own_.c_str(), 1); }
    BuildFolderNamed(const BuildFolderNamed&) = delete;
    BuildFolderNamed& operator=(const BuildFolderNamed&) = delete;

private:
    std::string own_;
};

// A multiplexer's sockets are addresses of at most 107 bytes, and the client that asks GNU screen
// a question makes one more for the answer: a session works wherever the tests' build folder
// lies, however long its path (a clone's, with large process ids on a busy machine).
TEST_P(InMultiplexer, ASessionAnswersQuestionsWhateverTheBuildFoldersPath) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    const PtyOptions inside = program_in("mirtcolor", directory);
    const std::string long_build = directory.path() + "/" + std::string(110, 'b');
    std::filesystem::create_directory(long_build);
    std::optional<MultiplexerRun> run;
    {
        const BuildFolderNamed elsewhere(long_build);
        run.emplace(GetParam(), inside);
    }
    ASSERT_TRUE(run->terminal().wait_until(shows_prompt)) << run->terminal().screen().dump();
    EXPECT_EQ(run->window_size(), (std::pair{80, 25}));
    run->terminal().send("\x1b");
    EXPECT_EQ(run->wait_exit(), 0);
}

// Alt with Enter, Backspace, Tab or Escape reaches the program as Escape and that key's byte in
// one burst: one key, an Alt chord. The PC programs answer it with a page, the text windows not
// at all (it types no character), and no program takes it for Escape.
TEST_P(InMultiplexer, AltWithEnterBackspaceTabOrEscapeNeverEndsTheRun) {
    for (const char* program : {"mirtcolor", "mirtc", "mirtcwin", "winmirt"}) {
        SCOPED_TRACE(program);
        const bool window = std::string_view(program).find("win") != std::string_view::npos;
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98, "\r\n"));
        MultiplexerRun run(GetParam(), program_in(program, directory));
        PtySession& terminal = run.terminal();
        ASSERT_TRUE(terminal.wait_until(shows_prompt)) << terminal.screen().dump();
        for (const char* chord : {"\x1b\r", "\x1b\x7f", "\x1b\t", "\x1b\x1b"}) {
            SCOPED_TRACE(testing::PrintToString(std::string(chord)));
            ASSERT_TRUE(terminal.wait_until(shows_whole_page)) << terminal.screen().dump();
            const std::string before = terminal.screen().dump();
            terminal.send(chord);
            // A window answers only the letter that follows; were the chord Escape, the run
            // would have ended before it.
            if (window) terminal.send("x");
            ASSERT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
                return shows_whole_page(screen) && screen.dump() != before;
            })) << terminal.screen().dump();
            ASSERT_FALSE(run.wait_exit(std::chrono::milliseconds(0)).has_value());
        }
        terminal.send("\x1b");
        if (window) {
            ASSERT_TRUE(terminal.wait_for_condition(
                [&] { return run.text_record().find("more?") == std::string::npos; }));
            terminal.send("q");
        }
        EXPECT_EQ(run.wait_exit(), 0);
    }
}

// Made larger while a mirtcolor page waits, the multiplexer's window shows the page in its
// colours to the new edges, although the multiplexer erases only in its own background.
TEST_P(InMultiplexer, AnEnlargedWindowIsInThePagesColoursToItsEdges) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    MultiplexerRun run(GetParam(), program_in("mirtcolor", directory));
    PtySession& terminal = run.terminal();
    ASSERT_TRUE(terminal.wait_until(shows_prompt)) << terminal.screen().dump();
    // A page in light grey on black (one pair in 112) is in the terminal's own colours, as the
    // multiplexer's erase is: take the next.
    for (int page = 0; page < 5 && terminal.screen().cell(35, 0).default_background; ++page) {
        const std::string before = terminal.screen().dump();
        terminal.send("x");
        ASSERT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
            return shows_prompt(screen) && screen.dump() != before;
        }));
    }
    const TerminalCell page = terminal.screen().cell(35, 0);
    ASSERT_FALSE(page.default_background) << terminal.screen().dump();

    terminal.resize(100, 30);
    ASSERT_TRUE(testing_support::poll_until([&] {
        return run.window_size() == std::pair{100, 30};
    }));
    std::string unlike;
    EXPECT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
        unlike = first_cell_not_like(screen, page);
        return unlike.empty();
    })) << unlike;
    terminal.send("\x1b");
    EXPECT_EQ(run.wait_exit(), 0);
}

// The process running a built program in a folder: job control needs its own id, and the
// multiplexer's shell started it.
std::optional<pid_t> process_of(const char* program, const std::string& folder) {
    const std::filesystem::path executable = testing_support::build_path(program);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        std::error_code error;
        const auto exe = std::filesystem::read_symlink(entry.path() / "exe", error);
        if (error || exe != executable) continue;
        const auto cwd = std::filesystem::read_symlink(entry.path() / "cwd", error);
        if (!error && cwd == folder) return std::stoi(entry.path().filename().string());
    }
    return std::nullopt;
}

// Job control in the multiplexer's shell: stopped with SIGTSTP, the program gives the shell its
// screen back (in tmux the window's alternate screen goes with it); fg brings its page back
// whole, raw keys and all.
TEST_P(InMultiplexer, AStoppedProgramGivesTheShellItsScreenAndFgBringsThePageBack) {
    for (const char* program : {"mirtcolor", "mirtcwin"}) {
        SCOPED_TRACE(program);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98));
        MultiplexerRun run(GetParam(),
                           testing_support::as_interactive_shell(program_in(program, directory)));
        PtySession& terminal = run.terminal();
        ASSERT_TRUE(terminal.wait_for_text("$")) << terminal.screen().dump();
        terminal.send(testing_support::build_path(program) + "\r");
        ASSERT_TRUE(terminal.wait_until(shows_prompt)) << terminal.screen().dump();
        std::optional<pid_t> job;
        ASSERT_TRUE(terminal.wait_for_condition([&] {
            job = process_of(program, directory.path());
            return job.has_value();
        }));

        ::kill(*job, SIGTSTP);
        ASSERT_TRUE(terminal.wait_for_condition([&] {
            return run.text_record().find("Stopped") != std::string::npos;
        })) << run.text_record();
        const bool window = std::string_view(program) == "mirtcwin";
        // GNU screen in its default settings has no alternate screen: the window's cells stay.
        if (window && GetParam() == Multiplexer::tmux) {
            EXPECT_EQ(run.text_record().find("more?"), std::string::npos)
                << "the window's screen is gone\n"
                << run.text_record();
        }

        terminal.send("fg\r");
        ASSERT_TRUE(terminal.wait_for_condition([&] {
            const std::string shown = run.text_record();
            return shown.find("Stopped") == std::string::npos && shown.ends_with("more?");
        })) << run.text_record();
        // The multiplexer's client shows it a moment after the multiplexer has it.
        EXPECT_TRUE(terminal.wait_until([](const TerminalScreen& screen) {
            for (int row = 0; row < 24; ++row) {
                if (!screen.row_text(row).starts_with(std::string(35, ' ') + "verse "))
                    return false;
            }
            return shows_prompt(screen);
        })) << terminal.screen().dump();
        const std::string before = terminal.screen().dump();
        terminal.send("x");
        ASSERT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
            return shows_prompt(screen) && screen.dump() != before;
        })) << terminal.screen().dump();
        terminal.send("\x1b");
        if (window) {
            ASSERT_TRUE(terminal.wait_for_condition(
                [&] { return run.text_record().find("more?") == std::string::npos; }));
            terminal.send("\x1b[1;3S");  // Alt+F4 closes the inactive window
        }
        EXPECT_TRUE(terminal.wait_for_condition(
            [&] { return !process_of(program, directory.path()).has_value(); }));
    }
}

// How often the process has given up the processor: it changes once the process has run.
std::string switches_of(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string switches;
    for (std::string line; std::getline(status, line);) {
        if (line.find("ctxt_switches:") != std::string::npos) switches += line;
    }
    return switches;
}

// Stopped and continued from another shell (kill -STOP, which no handler sees, then kill
// -CONT), and then brought back with fg. The shell holds the terminal from the stop on, so the
// continued program waits in the background; fg gives it the terminal again, raw, and its page
// whole.
TEST_P(InMultiplexer, StoppedAndContinuedFromOutsideItComesBackWithFg) {
    for (const char* program : {"mirtcolor", "mirtc", "mirtcwin", "winmirt"}) {
        SCOPED_TRACE(program);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98, "\r\n"));
        MultiplexerRun run(GetParam(),
                           testing_support::as_interactive_shell(program_in(program, directory)));
        PtySession& terminal = run.terminal();
        ASSERT_TRUE(terminal.wait_for_text("$")) << terminal.screen().dump();
        terminal.send(testing_support::build_path(program) + "\r");
        ASSERT_TRUE(terminal.wait_until(shows_prompt)) << terminal.screen().dump();
        std::optional<pid_t> job;
        ASSERT_TRUE(terminal.wait_for_condition([&] {
            job = process_of(program, directory.path());
            return job.has_value();
        }));

        ::kill(*job, SIGSTOP);
        ASSERT_TRUE(terminal.wait_for_condition([&] {
            return run.text_record().find("Stopped") != std::string::npos;
        })) << run.text_record();
        const std::string before_continue = switches_of(*job);
        ::kill(*job, SIGCONT);
        // The shell hears of the continue at once; the program has run once it switched.
        ASSERT_TRUE(
            terminal.wait_for_condition([&] { return switches_of(*job) != before_continue; }));

        terminal.send("fg\r");
        EXPECT_TRUE(terminal.wait_until(shows_whole_page)) << terminal.screen().dump();
        // Raw again: one key, no Enter, no echo, is the next page.
        const std::string before = terminal.screen().dump();
        terminal.send("x");
        ASSERT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
            return shows_prompt(screen) && screen.dump() != before;
        })) << terminal.screen().dump();
        terminal.send("\x1b");
        if (std::string_view(program).find("win") != std::string_view::npos) {
            ASSERT_TRUE(terminal.wait_for_condition(
                [&] { return run.text_record().find("more?") == std::string::npos; }));
            terminal.send("q");
        }
        EXPECT_TRUE(terminal.wait_for_condition(
            [&] { return !process_of(program, directory.path()).has_value(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Clients, InMultiplexer,
                         testing::Values(Multiplexer::screen, Multiplexer::tmux),
                         [](const testing::TestParamInfo<Multiplexer>& client) {
                             return client.param == Multiplexer::screen ? "screen" : "tmux";
                         });

}  // namespace
