// mirtcolor as a user meets it: the built program on a pseudo-terminal, with real keys.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/draw.hpp"
#include "tests/portable/verse_samples.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/terminal_bytes.hpp"
#include "tests/support/unopenable_verse.hpp"

namespace {

using testing_support::last_colour_code;
using testing_support::numbered_verse;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::Rgb;
using testing_support::ScratchDirectory;
using testing_support::TerminalScreen;

// Runs the built program on a pseudo-terminal and judges it by what the emulated screen, the raw
// output, the terminal modes and the exit status show. options_in prepares a session in a scratch
// directory whose mirt.dta decides what can be drawn, and shows_prompt tells when a page is
// complete and a key is awaited. Tests that page on note the output length, send a key, then wait
// for both new output and a prompt, since the old prompt alone would already satisfy the wait.
// expect_page checks one page's layout and colours and returns its text, so that pages can be
// compared.
PtyOptions options_in(const ScratchDirectory& directory,
                      std::vector<std::pair<std::string, std::string>> environment = {}) {
    PtyOptions options;
    options.program = testing_support::build_path("mirtcolor");
    options.working_directory = directory.path();
    options.environment = std::move(environment);
    return options;
}

// Rows and columns count from 0, so row 24 is the last of 25, and column 5 is just past the five
// characters of the prompt. Checking the cursor as well as the text rejects a screen where the
// prompt is there but the cursor stands elsewhere.
bool shows_prompt(const TerminalScreen& screen) {
    return screen.row_text(24) == "more?" && screen.cursor_row() == 24 &&
           screen.cursor_column() == 5;
}

// Exact match against the 16 PC colours. A colour outside them gives -1, which the lower bounds in
// expect_page turn into a failure.
int pc_colour_of(Rgb rgb) {
    for (int n = 0; n < 16; ++n) {
        if (TerminalScreen::pc_colour(n) == rgb) return n;
    }
    return -1;
}

// Checks one page: 24 indented verse lines on rows 1 to 24, the prompt on row 25, and every
// cell of the screen in one colour pair. Returns the page's text.
std::string expect_page(const TerminalScreen& screen) {
    // A ten-character verse line centred in 80 columns has (80 - 10) / 2 = 35 spaces before it, so
    // each row's text is 45 long.
    const std::string indent(35, ' ');
    std::string page;
    for (int row = 0; row < 24; ++row) {
        const std::string text = screen.row_text(row);
        EXPECT_EQ(text.substr(0, 35), indent) << "row " << row << "\n" << screen.dump();
        EXPECT_EQ(text.size(), 35u + 10u) << "row " << row << "\n" << screen.dump();
        EXPECT_EQ(text.substr(35, 6), "verse ") << "row " << row;
        // Only the 24 verse rows go into the returned text, not the prompt or the colours: two
        // pages that differ in colour alone count as the same page.
        page += text + "\n";
    }
    // A blank shows only its background; the foreground is read from a verse character.
    const auto text_cell = screen.cell(35, 0);
    // Column 35 of row 0 holds the first letter after the indent, so its foreground is really
    // visible. This one cell is the reference for the whole screen.
    const int foreground = pc_colour_of(text_cell.foreground);
    const int background = pc_colour_of(text_cell.background);
    EXPECT_GE(foreground, 0);
    EXPECT_LE(foreground, 14) << "white is never a page foreground";
    EXPECT_GE(background, 0);
    // A PC text attribute has three bits for the background, 0 to 7; the bit above them can mean
    // blink, which the loop below also rules out.
    EXPECT_LE(background, 7);
    EXPECT_NE(foreground, background);
    // All 25 rows are covered, so the prompt's row and the blanks around the text must have the
    // page's colours too.
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            const auto cell = screen.cell(column, row);
            const bool colours_match =
                cell.background == text_cell.background &&
                (cell.character == U' ' || cell.foreground == text_cell.foreground);
            if (!colours_match || cell.blink) {
                ADD_FAILURE() << "cell " << column << "," << row << " is not in the page colours";
                // Stops at the first wrong cell, as a wrongly coloured page could otherwise report
                // up to 2000 failures.
                return page;
            }
        }
    }
    return page;
}

TEST(Mirtcolor, ShowsColouredPagesUntilEscapeAndEndsOnACleanScreen) {
    for (const char* colour_term : {"", "truecolor"}) {
        SCOPED_TRACE(std::string("COLORTERM=") + colour_term);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98));
        PtySession session(options_in(directory, {{"COLORTERM", colour_term}}));
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        std::set<std::string> pages{expect_page(session.screen())};

        // Any key shows a new page: a letter, an arrow key (two codes), Ctrl+C.
        for (const char* key : {"x", "\x1b[A", "\x03", "\r", " "}) {
            SCOPED_TRACE(testing::Message() << "key " << testing::PrintToString(std::string(key)));
            const std::size_t before = session.output().size();
            session.send(key);
            ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
                return session.output().size() > before && shows_prompt(screen);
            }));
            ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
            pages.insert(expect_page(session.screen()));
        }
        EXPECT_EQ(pages.size(), 6u) << "every key drew a new page";

        session.send("\x1b");
        ASSERT_EQ(session.wait_exit(), 0);
        const TerminalScreen& screen = session.screen();
        for (int row = 0; row < 25; ++row) {
            EXPECT_EQ(screen.row_text(row), "") << "row " << row;
        }
        // Light grey on black is the terminal's own colours: the user's normal screen.
        for (int row = 0; row < 25; ++row) {
            for (int column = 0; column < 80; ++column) {
                if (!screen.cell(column, row).default_background) {
                    ADD_FAILURE() << "cell " << column << "," << row << " has a colour of its own";
                    row = 25;
                    break;
                }
            }
        }
        EXPECT_EQ(screen.cursor_row(), 0);
        EXPECT_EQ(screen.cursor_column(), 0);
        EXPECT_TRUE(screen.cursor_visible());
    }
}

// A page as a seed's generator makes it: colour pairs drawn (the background, then the
// foreground) until the two differ, then its 25 lines, each a number of a stored line.
struct SeededPage {
    int clashes = 0;  // pairs of one colour drawn before the page's own
    int background = 0, foreground = 0;
    std::vector<int> lines;
};

std::vector<SeededPage> seeded_pages(std::uint16_t seed, int pages, std::int16_t stored_lines) {
    core::Generator generator;
    generator.seed(seed);
    std::vector<SeededPage> made(static_cast<std::size_t>(pages));
    for (SeededPage& page : made) {
        for (;;) {
            page.background = core::random(generator, 8);
            page.foreground = core::random(generator, 15);
            if (page.foreground != page.background) break;
            ++page.clashes;
        }
        for (int line = 0; line < 25; ++line) {
            page.lines.push_back(core::random(generator, stored_lines) + 1);
        }
    }
    return made;
}

// The first seed whose first pages draw these numbers of pairs of one colour.
std::uint16_t first_seed_with_clashes(const std::vector<int>& clashes, std::int16_t stored_lines) {
    for (int seed = 0; seed <= 0xFFFF; ++seed) {
        const auto pages = seeded_pages(static_cast<std::uint16_t>(seed),
                                        static_cast<int>(clashes.size()), stored_lines);
        bool wanted = true;
        for (std::size_t page = 0; page < pages.size(); ++page) {
            wanted = wanted && pages[page].clashes == clashes[page];
        }
        if (wanted) return static_cast<std::uint16_t>(seed);
    }
    ADD_FAILURE() << "no seed draws these pairs";
    return 0;
}

// A pair of one colour would be an unreadable page: it is drawn again, as often as it comes.
// The seeds' clock is fixed at seeds whose pages draw such pairs, so each run shows them.
TEST(Mirtcolor, APairOfOneColourIsDrawnAgain) {
#ifndef MIRT_TEST_CLOCK
    GTEST_SKIP() << "this build seeds from the real clock (the asan preset fixes it)";
#endif
    constexpr std::int16_t stored_lines = 98;
    const std::vector<int> clash_cases[] = {{1, 0}, {2, 0}, {0, 1}};
    for (const std::vector<int>& clashes : clash_cases) {
        SCOPED_TRACE(testing::Message() << "pairs of one colour: " << clashes[0] << " on page 1, "
                                        << clashes[1] << " on page 2");
        const std::uint16_t seed = first_seed_with_clashes(clashes, stored_lines);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(stored_lines));
        PtySession session(options_in(directory, {{"MIRT_TEST_CLOCK", std::to_string(seed)}}));
        for (const SeededPage& page : seeded_pages(seed, 2, stored_lines)) {
            ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
            ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
            const TerminalScreen& screen = session.screen();
            expect_page(screen);
            EXPECT_EQ(pc_colour_of(screen.cell(35, 0).background), page.background);
            EXPECT_EQ(pc_colour_of(screen.cell(35, 0).foreground), page.foreground);
            // The first of the 25 lines has scrolled away.
            for (int row = 0; row < 24; ++row) {
                const int line = page.lines[static_cast<std::size_t>(row) + 1];
                EXPECT_EQ(screen.row_text(row),
                          std::string(35, ' ') + "verse " + std::to_string(1000 + line))
                    << "row " << row;
            }
            ASSERT_TRUE(session.send_and_wait_key_awaited("x"));
        }
        session.send("\x1b");
        EXPECT_EQ(session.wait_exit(), 0);
    }
}

TEST(Mirtcolor, AFunctionKeyWhoseSecondCodeIsNotEscapePagesOn) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    PtySession session(options_in(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt));
    // F1, F5, Ctrl+Left and Alt+x as a terminal sends them. Each starts with the Escape byte, so a
    // program that took that byte alone for the Escape key would end here instead of showing a
    // prompt.
    for (const char* key : {"\x1bOP", "\x1b[15~", "\x1b[1;5D", "\x1bx"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(key)));
        const std::size_t before = session.output().size();
        session.send(key);
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return session.output().size() > before && shows_prompt(screen);
        }));
    }
    // The run goes on: one more key brings one more page, and Escape ends it.
    const std::size_t before = session.output().size();
    session.send("x");
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
        return session.output().size() > before && shows_prompt(screen);
    }));
    session.send("\x1b");
    EXPECT_EQ(session.wait_exit(), 0);
}

TEST(Mirtcolor, AVerseFileThatCannotBeOpenedIsReportedWhereTheCursorStands) {
    for (const testing_support::UnopenableVerse& c : testing_support::unopenable_verse_files()) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        c.make(directory);
        PtySession session(options_in(directory));
        ASSERT_TRUE(session.wait_key_awaited()) << "one key is awaited";
        EXPECT_EQ(session.screen().row_text(0), "Could not open mirt.dta");
        EXPECT_EQ(session.screen().cursor_row(), 1);
        EXPECT_EQ(session.screen().cursor_column(), 0);
        EXPECT_EQ(session.screen().row_text(1), "") << "no page is shown";
        ASSERT_FALSE(session.wait_exit(std::chrono::milliseconds(0)).has_value());
        session.send("q");
        EXPECT_EQ(session.wait_exit(), 1);
        EXPECT_EQ(session.screen().row_text(0), "Could not open mirt.dta") << "screen untouched";
    }
}

TEST(Mirtcolor, SignalsLeaveTheTerminalAsItWas) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal_number));
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98));
        PtySession session(options_in(directory));
        ASSERT_TRUE(session.wait_until(shows_prompt));
        // The signal goes to the program directly. Typing Ctrl+C would not do for SIGINT, since
        // the program reads that as a key and shows a page.
        session.signal(signal_number);
        // For example, SIGTERM is 15, so the status is 143. The modes are read only after the
        // exit, when the program can no longer change them.
        ASSERT_EQ(session.wait_exit(), 128 + signal_number);
        const termios now = session.terminal_modes();
        const termios& before = session.initial_terminal_modes();
        EXPECT_EQ(now.c_lflag, before.c_lflag);
        EXPECT_EQ(now.c_iflag, before.c_iflag);
        EXPECT_EQ(now.c_oflag, before.c_oflag);
        EXPECT_TRUE(session.screen().cursor_visible());
        const std::string& output = session.output();
        // The first sequence turns auto-wrap on and the second turns it off; the one that turns it
        // on has to be the later of the two.
        EXPECT_TRUE(testing_support::last_sent_is(output, "\x1b[?7h", "\x1b[?7l"))
            << "auto-wrap back on";
        EXPECT_EQ(last_colour_code(output), "\x1b[0m") << "colours reset last";
    }
}

}  // namespace

namespace {

// Resized while a page waits for its key, the terminal shows the page again at once; the next
// page, which starts with a clear, fills the new size as a PC's mode set would.
TEST(Mirtcolor, AResizedTerminalIsRepaintedAtOnceAndTheNextPageTakesItsSize) {
    ScratchDirectory directory;
    // One line of 90 characters: indented by one space it wraps on a screen of 80 columns.
    const std::string line = "a long verse line " + std::string(72, 'x');
    directory.write("mirt.dta", line + "\n");
    PtySession session(options_in(directory));
    const auto prompt_at = [](int row) {
        return [row](const TerminalScreen& screen) {
            return screen.row_text(row) == "more?" && screen.cursor_row() == row &&
                   screen.cursor_column() == 5;
        };
    };
    ASSERT_TRUE(session.wait_until(prompt_at(24))) << session.screen().dump();
    EXPECT_EQ(session.screen().row_text(23), line.substr(79));

    const struct {
        int columns, rows;
        std::string first_row;  // of the next page
        int prompt_row;
    } sizes[] = {
        // 25 lines of one row each, then the prompt below them: nothing scrolls.
        {100, 30, " " + line, 25},
        // Every line takes two rows, and the page scrolls to its end.
        {60, 20, line.substr(59), 19},
    };
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows);
        const std::size_t before = session.output().size();
        session.resize(size.columns, size.rows);
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return session.output().size() > before && screen.cursor_visible() &&
                   screen.row_text(0).find("verse") != std::string::npos;
        })) << "no repaint after the resize\n"
            << session.screen().dump();

        session.send("x");
        ASSERT_TRUE(session.wait_until(prompt_at(size.prompt_row))) << session.screen().dump();
        EXPECT_EQ(session.screen().row_text(0), size.first_row);
    }
    session.send("\x1b");
    EXPECT_EQ(session.wait_exit(), 0);
}

}  // namespace
