// The PC programs inside the terminal multiplexers users run them in, GNU screen in its default
// settings and tmux: both describe a terminal without background-colour erase, and GNU screen
// in an ASCII locale obeys the 8-bit control bytes 0x80-0x9F.
#include <gtest/gtest.h>

#include <string>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/multiplexer.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using testing_support::numbered_verse;
using testing_support::Multiplexer;
using testing_support::MultiplexerRun;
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
        ASSERT_TRUE(terminal.wait_until([&](const TerminalScreen& screen) {
            return shows_prompt(screen) && screen.dump() != before;
        })) << terminal.screen().dump();
        terminal.settle();
        const TerminalCell text = terminal.screen().cell(35, 0);
        EXPECT_FALSE(text.default_background);
        EXPECT_EQ(first_cell_not_like(terminal.screen(), text), "");
    }

    terminal.send("\x1b");
    ASSERT_EQ(run.wait_exit(), 0);
    TerminalCell users_own;
    users_own.default_foreground = users_own.default_background = true;
    users_own.foreground = TerminalScreen::pc_colour(7);
    users_own.background = TerminalScreen::pc_colour(0);
    EXPECT_EQ(first_cell_not_like(terminal.screen(), users_own), "");
    EXPECT_EQ(run.text_record(), "");
}

// mirtc sets no colours, so its pages are in the terminal's own.
TEST_P(InMultiplexer, MirtcPagesAreInTheTerminalsOwnColours) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98));
    MultiplexerRun run(GetParam(), program_in("mirtc", directory));
    PtySession& terminal = run.terminal();
    ASSERT_TRUE(terminal.wait_until(shows_prompt)) << terminal.screen().dump();
    terminal.settle();
    EXPECT_EQ(terminal.screen().row_text(0).substr(35, 6), "verse ");
    TerminalCell users_own;
    users_own.default_foreground = users_own.default_background = true;
    users_own.foreground = TerminalScreen::pc_colour(7);
    users_own.background = TerminalScreen::pc_colour(0);
    EXPECT_EQ(first_cell_not_like(terminal.screen(), users_own), "");
    terminal.send("\x1b");
    EXPECT_EQ(run.wait_exit(), 0);
}

// In an ASCII locale every glyph is a plain character, and the box corner 0xBE, whose UTF-8
// form holds the byte 0x9B (a control sequence to an 8-bit terminal), cannot erase the page.
TEST_P(InMultiplexer, AnAsciiLocaleGetsPlainCharactersThatCommandNothing) {
    ScratchDirectory directory;
    directory.write("mirt.dta", "B\xbe" "2JB \x82t\xe9\n");
    PtyOptions inside = program_in("mirtcolor", directory);
    inside.environment = {{"LANG", "C"}};
    inside.terminal = {.utf8 = false};
    MultiplexerRun run(GetParam(), inside);
    PtySession& terminal = run.terminal();
    ASSERT_TRUE(terminal.wait_until(shows_prompt)) << terminal.screen().dump();
    terminal.settle();
    const std::string line = std::string(35, ' ') + "B+2JB etO";
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(terminal.screen().row_text(row), line.substr(0, line.find_last_not_of(' ') + 1))
            << "row " << row << "\n" << terminal.screen().dump();
    }
    std::string expected_record;
    for (int row = 0; row < 24; ++row) expected_record += line + "\n";
    EXPECT_EQ(run.text_record(), expected_record + "more?");
    terminal.send("\x1b");
    EXPECT_EQ(run.wait_exit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Clients, InMultiplexer,
                         testing::Values(Multiplexer::screen, Multiplexer::tmux),
                         [](const testing::TestParamInfo<Multiplexer>& client) {
                             return client.param == Multiplexer::screen ? "screen" : "tmux";
                         });

}  // namespace
