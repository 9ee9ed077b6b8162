// The window renderer on terminals larger than the window: the window in the terminal's top-left
// corner, the rest left blank, and a frame costing no more than the window's own cells.
#include "console/terminal/window_renderer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/model/text_window.hpp"
#include "tests/support/terminal_screen.hpp"

namespace {

using console::model::TextWindow;
using console::model::WindowKind;
using console::terminal::ColourMode;
using console::terminal::GlyphEncoder;
using console::terminal::TerminalProfile;
using console::terminal::WindowRenderer;
using testing_support::TerminalScreen;

// The window is opened before it is written to, then handed over by value, so each test owns its
// copy and may write more.
TextWindow window_with(const std::string& text) {
    TextWindow window(WindowKind::winmirt);
    window.open();
    window.write(text);
    return window;
}

TEST(WindowRenderer, ALargerTerminalShowsTheWindowInItsCornerAndBlanksTheRest) {
    const TextWindow window = window_with("top left\r\n\r\nthird row");
    WindowRenderer renderer(ColourMode::sixteen);
    TerminalScreen terminal(120, 40);
    // Turns autowrap off, so that a character drawn in the last column cannot carry the cursor to
    // the next row or scroll the screen.
    terminal.feed("\x1b[?7l");
    terminal.feed(renderer.frame(window, terminal.columns(), terminal.rows()));
    EXPECT_EQ(terminal.row_text(0), "top left");
    EXPECT_EQ(terminal.row_text(2), "third row");
    // Row 3 is the first below the text, so the loop covers the window's own empty rows, 3 to 24,
    // and the terminal's rows beneath it, 25 to 39.
    for (int row = 3; row < terminal.rows(); ++row) {
        EXPECT_EQ(terminal.row_text(row), "") << "row " << row << "\n" << terminal.dump();
    }
}

// A terminal may report 65535 by 65535 cells. Only the window's cells are drawn and compared,
// however large the terminal: nothing is counted past what an int holds.
TEST(WindowRenderer, AHugeTerminalCostsNoMoreThanTheWindowsCells) {
    TextWindow window = window_with("hello");
    WindowRenderer renderer(ColourMode::sixteen);
    // 65535 * 65535 is 4294836225, more than the 2147483647 a 32-bit int can hold.
    const std::string first = renderer.frame(window, 65535, 65535);
    EXPECT_NE(first.find("hello"), std::string::npos);
    // Eight bytes a cell allow 80 * 25 * 8 = 16000 bytes for the whole first frame, control
    // sequences included.
    EXPECT_LT(first.size(), static_cast<std::size_t>(TextWindow::width * TextWindow::height * 8));
    window.write("!");
    // Both frames must come from the same renderer: it remembers what the first one showed, so
    // this one need carry only the new cell and the sequences that place it.
    const std::string second = renderer.frame(window, 65535, 65535);
    EXPECT_NE(second.find('!'), std::string::npos);
    EXPECT_LT(second.size(), 16u) << "one cell changed";
}

// After any run of writes, clears and view moves, the terminal shows exactly the window's view,
// in either kind's colours, on terminals smaller, equal to and larger than the window, with and
// without background-colour erase, in UTF-8 and in an 8-bit character set.
TEST(WindowRenderer, EveryFrameLeavesTheTerminalShowingTheWindow) {
    struct Case {
        WindowKind kind;
        int columns, rows;
        bool erases_in_background = true;
        const char* codeset = "UTF-8";
    };
    const Case cases[] = {{WindowKind::mirtcwin, 80, 25},
                          {WindowKind::winmirt, 80, 25},
                          {WindowKind::mirtcwin, 100, 30},
                          {WindowKind::winmirt, 40, 10},
                          {WindowKind::mirtcwin, 80, 25, false},
                          {WindowKind::mirtcwin, 100, 30, false, "ISO-8859-1"},
                          {WindowKind::winmirt, 80, 25, false, "ANSI_X3.4-1968"}};
    // The fixed seed makes a run repeatable, so the step number in a failure message leads back to
    // the same state.
    std::mt19937 random(7);
    // The pieces aim at awkward spots: 80 letters fill a whole row, backspace and tab move the
    // cursor, and the bytes E9 and 80 stand for characters that an 8-bit character set may lack,
    // such as the euro sign in ISO-8859-1.
    const std::string pieces[] = {
        "verse ", "   ", "\r\n", "\b", "\t", "more?", "\xe9\x80", std::string(80, 'w'), "a"};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows << " " << c.codeset
                                        << (c.erases_in_background ? "" : " without bce"));
        TextWindow window(c.kind);
        window.open();
        window.set_visible(c.columns, c.rows);
        const GlyphEncoder encoder(c.codeset);
        WindowRenderer renderer(
            TerminalProfile(ColourMode::sixteen, c.erases_in_background, encoder));
        const bool utf8 = encoder.is_utf8();
        TerminalScreen terminal(c.columns, c.rows,
                                {.utf8 = utf8, .background_colour_erase = c.erases_in_background});
        terminal.feed("\x1b[?7l");
        // Renderer and terminal last through all 300 steps, so a cell that one frame wrongly
        // leaves out stays wrong on the screen and is caught by the comparison.
        for (int step = 0; step < 300; ++step) {
            // Of the 20 outcomes one clears, one moves the view by -2 to 2 each way, and eighteen
            // write. Only a write calls follow_cursor, so a moved view is drawn where the move
            // left it.
            const auto action = random() % 20;
            if (action == 0) {
                window.clear();
            } else if (action == 1) {
                window.move_view(static_cast<int>(random() % 5) - 2,
                                 static_cast<int>(random() % 5) - 2);
            } else {
                window.write(pieces[random() % std::size(pieces)]);
                window.follow_cursor();
            }
            const std::string frame = renderer.frame(window, c.columns, c.rows);
            for (const char byte : frame) {
                const auto code = static_cast<unsigned char>(byte);
                // On an 8-bit terminal 0x80 to 0x9F are control codes, so a raw window byte such
                // as 0x80 must not get out. UTF-8 is exempt, because its continuation bytes fall
                // in that range.
                ASSERT_FALSE(!utf8 && code >= 0x80 && code <= 0x9F) << "byte " << int{code};
            }
            terminal.feed(frame);
            const console::model::Position origin = window.view_origin();
            const int shown_columns = std::min(c.columns, window.visible_columns());
            const int shown_rows = std::min(c.rows, window.visible_rows());
            for (int row = 0; row < shown_rows; ++row) {
                for (int column = 0; column < shown_columns; ++column) {
                    char32_t expected = console::terminal::window_glyph(
                        window.byte_at(origin.column + column, origin.row + row));
                    // An 8-bit terminal stores the byte it was sent, so the glyph goes through the
                    // same encoder first, substitutes included. The cast keeps a byte such as 0xE9
                    // from turning negative where char is signed.
                    if (!utf8) {
                        std::string byte;
                        encoder.append(byte, expected);
                        expected = static_cast<unsigned char>(byte.at(0));
                    }
                    const testing_support::TerminalCell shown = terminal.cell(column, row);
                    // A glyph of 0 counts as a blank cell, which the terminal holds as a space.
                    ASSERT_EQ(shown.character, expected == 0 ? U' ' : expected)
                        << "step " << step << " cell " << column << "," << row << "\n"
                        << terminal.dump();
                    if (c.kind == WindowKind::mirtcwin) {
                        ASSERT_EQ(shown.background, (testing_support::Rgb{255, 255, 255}))
                            << "step " << step << " cell " << column << "," << row;
                    }
                }
            }
            if (c.kind == WindowKind::mirtcwin) {
                ASSERT_EQ(terminal.cell(0, shown_rows - 1).background,
                          (testing_support::Rgb{255, 255, 255}))
                    << "step " << step;
            }
        }
    }
}

}  // namespace
