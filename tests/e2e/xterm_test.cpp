// The PC programs in xterm, on an X server of the test's own, in an ASCII locale (LANG=C):
// xterm is then an 8-bit terminal, to which the bytes 0x80-0x9F are commands; and in a UTF-8
// locale, with verse written in UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/x_server.hpp"
#include "tests/support/xterm_run.hpp"

namespace {

using testing_support::PtyOptions;
using testing_support::ScratchDirectory;
using testing_support::TerminalScreen;
using testing_support::XServer;
using testing_support::XtermRun;

PtyOptions ascii_locale_run(const char* program, const ScratchDirectory& directory) {
    PtyOptions options;
    options.program = testing_support::build_path(program);
    options.working_directory = directory.path();
    options.environment = {{"LANG", "C"}};
    return options;
}

bool shows_prompt(const TerminalScreen& screen) {
    return screen.row_text(24) == "more?";
}

// The box corner 0xBE is U+255B, whose UTF-8 form ends in 0x9B, the 8-bit control sequence
// introducer: sent as UTF-8 it would make "2J" erase the page. Each glyph is a plain character
// here, so all 24 lines stand.
TEST(Xterm, InAnAsciiLocaleAVerseLineCannotEraseThePage) {
    XServer x;
    ScratchDirectory directory;
    directory.write("mirt.dta",
                    "B\xbe"
                    "2JB \x82t\xe9\n");
    XtermRun xterm(x, ascii_locale_run("mirtcolor", directory));
    const std::string line = std::string(35, ' ') + "B+2JB etO";
    std::string shown;
    EXPECT_TRUE(xterm.wait_until([&](const TerminalScreen& screen) {
        shown = screen.dump();
        for (int row = 0; row < 24; ++row) {
            if (screen.row_text(row) != line) return false;
        }
        return shows_prompt(screen);
    })) << shown;
    xterm.press("Escape");
    EXPECT_EQ(xterm.wait_exit(), 0);
}

// In a Latin-1 locale the code page 437 letters Latin-1 has go out as its bytes: xterm shows
// them as they are, and the rest (box drawing) as ASCII stand-ins. The cent sign, byte 0x9B of
// code page 437, is 0xA2 in Latin-1, clear of the control bytes.
TEST(Xterm, InALatin1LocaleTheLettersAreLatin1) {
    XServer x;
    ScratchDirectory directory;
    directory.write("mirt.dta",
                    "B\xbe"
                    "2JB \x82t\xe9 \x81\x9b\n");
    PtyOptions options = ascii_locale_run("mirtcolor", directory);
    options.environment = {{"LANG", "en_US.ISO-8859-1"}};
    XtermRun xterm(x, options);
    const std::string line = std::string(34, ' ') + "B+2JB \u00e9tO \u00fc\u00a2";
    std::string shown;
    EXPECT_TRUE(xterm.wait_until([&](const TerminalScreen& screen) {
        shown = screen.dump();
        for (int row = 0; row < 24; ++row) {
            if (screen.row_text(row) != line) return false;
        }
        return shows_prompt(screen);
    })) << shown;
    xterm.press("Escape");
    EXPECT_EQ(xterm.wait_exit(), 0);
}

// mirtc sets no colours: its text is in xterm's own foreground and background.
TEST(Xterm, MirtcShowsTheTerminalsOwnColours) {
    XServer x;
    ScratchDirectory directory;
    directory.write("mirt.dta", "a verse line\n");
    XtermRun xterm(x, ascii_locale_run("mirtc", directory));
    ASSERT_TRUE(xterm.wait_until(shows_prompt)) << xterm.shown()->dump();
    const auto screen = xterm.shown();
    for (const auto& [column, row] : {std::pair{34, 0}, std::pair{40, 12}, std::pair{0, 24}}) {
        SCOPED_TRACE("cell " + std::to_string(column) + "," + std::to_string(row));
        EXPECT_NE(screen->cell(column, row).character, U' ');
        EXPECT_TRUE(screen->cell(column, row).default_foreground);
        EXPECT_TRUE(screen->cell(column, row).default_background);
    }
    xterm.press("Escape");
    EXPECT_EQ(xterm.wait_exit(), 0);
}

// A colour that is not a grey: xterm's own black on white, and the cursor drawn in them, are
// greys.
bool is_chromatic(const testing_support::Rgb& rgb) {
    const int high = std::max({rgb.red, rgb.green, rgb.blue});
    const int low = std::min({rgb.red, rgb.green, rgb.blue});
    return high - low > 60;
}

// mirtcolor's final clear leaves xterm's own colours in every cell, the foreground too: xterm
// gives erased cells the pen's foreground and draws its cursor there in it, so a pen left in the
// last page's text colour shows a cursor of that colour on the user's screen after the run.
TEST(Xterm, AfterMirtcolorTheCursorIsInXtermsOwnColours) {
    XServer x;
    ScratchDirectory directory;
    directory.write("mirt.dta", testing_support::numbered_verse(98));
    XtermRun xterm(x, ascii_locale_run("mirtcolor", directory));
    ASSERT_TRUE(xterm.wait_until(shows_prompt)) << xterm.shown()->dump();
    // A page whose text is in a colour, not black or a grey like xterm's own.
    const auto coloured_text = [](const TerminalScreen& screen) {
        const testing_support::Rgb text = screen.cell(36, 0).foreground;
        return shows_prompt(screen) && !screen.cell(36, 0).default_foreground &&
               text != TerminalScreen::pc_colour(0) && text != TerminalScreen::pc_colour(7) &&
               text != TerminalScreen::pc_colour(8);
    };
    for (int page = 0; page < 30 && !coloured_text(*xterm.shown()); ++page) {
        const std::string before = xterm.shown()->dump();
        xterm.press("x");
        ASSERT_TRUE(xterm.wait_until([&](const TerminalScreen& screen) {
            return shows_prompt(screen) && screen.dump() != before;
        }));
    }
    ASSERT_TRUE(coloured_text(*xterm.shown())) << xterm.shown()->dump();
    xterm.press("Escape");
    ASSERT_EQ(xterm.wait_exit(), 0);
    // The cursor stands in the top-left cell; what xterm draws there is black and white only.
    const testing_support::PixelArea window = x.window_area(xterm.window());
    const testing_support::RgbImage corner = x.screenshot().crop({window.x, window.y, 24, 24});
    int chromatic = 0;
    for (int y = 0; y < corner.height(); ++y) {
        for (int x_at = 0; x_at < corner.width(); ++x_at) {
            if (is_chromatic(corner.pixel(x_at, y))) ++chromatic;
        }
    }
    EXPECT_EQ(chromatic, 0) << "the cursor is drawn in the last page's text colour";
}

// Under a desktop the window manager takes Alt+F4 and would close xterm itself; the inactive
// text window in the terminal closes on a plain key instead, and says so on the row below it.
TEST(Xterm, AnInactiveTextWindowClosesOnAPlainKey) {
    XServer x;
    ScratchDirectory directory;
    directory.write("mirt.dta", "a verse line\n");
    PtyOptions options = ascii_locale_run("mirtcwin", directory);
    options.rows = 26;
    // Without a display named, as over a remote shell, the window is the terminal.
    options.environment.emplace_back("DISPLAY", "");
    XtermRun xterm(x, options);
    ASSERT_TRUE(xterm.wait_until(shows_prompt)) << xterm.shown()->dump();
    xterm.press("Escape");
    ASSERT_TRUE(xterm.wait_until([](const TerminalScreen& screen) {
        return screen.row_text(25) == "Escape, Enter or q closes this window.";
    })) << xterm.shown()->dump();
    xterm.press("q");
    EXPECT_EQ(xterm.wait_exit(), 0);
}

// A verse file named on the command line and written in UTF-8, in xterm in a UTF-8 locale: its
// accents arrive as characters of code page 437 and show as they were written; the dash and the
// quotes, which code page 437 lacks, as their plain stand-ins. Both programs, from the same file.
TEST(Xterm, AUtf8VerseFileNamedOnTheCommandLineShowsItsAccents) {
    XServer x;
    ScratchDirectory directory;
    directory.write("poems.txt", "Caf\u00e9 \u2014 \u201cna\u00efve\u201d\n");
    for (const char* program : {"mirtcolor", "mirtc"}) {
        SCOPED_TRACE(program);
        PtyOptions options;
        options.program = testing_support::build_path(program);
        options.arguments = {"poems.txt"};
        options.working_directory = directory.path();
        options.environment = {{"LANG", "C.UTF-8"}};
        XtermRun xterm(x, options);
        // 14 characters: the indent is (80 - 14) / 2 = 33.
        const std::string line = std::string(33, ' ') + "Caf\u00e9 - \"na\u00efve\"";
        std::string shown;
        EXPECT_TRUE(xterm.wait_until([&](const TerminalScreen& screen) {
            shown = screen.dump();
            return screen.row_text(0) == line && screen.row_text(24).starts_with("more?");
        })) << shown;
        xterm.press("Escape");
        EXPECT_EQ(xterm.wait_exit(), 0);
    }
}

}  // namespace
