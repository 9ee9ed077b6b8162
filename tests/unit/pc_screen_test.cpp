// The PC screen model: what written bytes do, where the cursor wraps, how the screen scrolls.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/model/pc_byte_rules.hpp"
#include "console/model/screen.hpp"

namespace {

using console::model::Attribute;
using console::model::Colour;
using console::model::Position;
using console::model::Screen;

// Feeds the bytes one at a time through the library rules, so each case sees the cursor and
// attribute left by the byte before. The cast keeps values above 127 positive where char is
// signed: "\xff" goes in as 255, not -1.
void library(Screen& screen, std::string_view bytes) {
    for (const char byte : bytes)
        console::model::write_library(screen, static_cast<unsigned char>(byte));
}

void device(Screen& screen, std::string_view bytes) {
    for (const char byte : bytes)
        console::model::write_device(screen, static_cast<unsigned char>(byte));
}

// Trailing spaces are cut, so a written space at the end of a row can't be told from a blank cell.
// On a row of only spaces find_last_not_of returns npos, and npos + 1 wraps to 0, which gives an
// empty string.
std::string row_text(const Screen& screen, int row) {
    std::string text;
    for (int column = 0; column < screen.width(); ++column) {
        text += static_cast<char>(screen.at(column, row).byte);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

struct ByteCase {
    const char* label;
    std::string bytes;
    std::string row0;
    // Column first, then row, both counted from 0, while the case labels count columns from 1.
    Position cursor;
};

TEST(PcScreen, LibraryByteRules) {
    // Control bytes move the cursor without erasing: in "ab\bX" the cursor goes from column 2 back
    // to 1, X replaces b, and the cursor ends at 2. In "ab\nc" the c lands at column 2 of row 1,
    // so row 0 still reads "ab".
    const ByteCase cases[] = {
        {"plain text", "abc", "abc", {3, 0}},
        {"CR to column 1", "abc\rX", "Xbc", {1, 0}},
        {"LF keeps the column", "ab\nc", "ab", {3, 1}},
        {"BS one left", "ab\bX", "aX", {2, 0}},
        {"BS stops at column 1", "\b\bX", "X", {1, 0}},
        {"BEL keeps the cursor", "a\ab", "ab", {2, 0}},
        {"TAB is a cell", "a\tb", "a\tb", {3, 0}},
        {"other control bytes are cells", "\x01\x1b\x7f", "\x01\x1b\x7f", {3, 0}},
        {"255 is a cell", "\xff", "\xff", {1, 0}},
    };
    for (const ByteCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh screen for each case, since the expected cursor counts from the home position.
        Screen screen(80, 25);
        library(screen, c.bytes);
        EXPECT_EQ(row_text(screen, 0), c.row0);
        EXPECT_EQ(screen.cursor(), c.cursor);
    }
}

TEST(PcScreen, LibraryPlacesCellsInTheCurrentAttributeAndRingsTheBell) {
    Screen screen(80, 25);
    screen.set_attribute(Attribute(Colour::white, Colour::blue));
    library(screen, "a\ab");
    EXPECT_EQ(screen.at(0, 0).attribute, Attribute(Colour::white, Colour::blue));
    // The bell takes no cell, so b sits in column 1 and column 2 was never written; setting the
    // attribute alone must not recolour it.
    EXPECT_EQ(screen.at(2, 0).attribute, console::model::light_grey_on_black);
    EXPECT_EQ(screen.bells(), 1u);
}

TEST(PcScreen, DeviceKeepsTheAttributeOfTheCellsAndExpandsTabs) {
    Screen screen(80, 25);
    screen.set_attribute(Attribute(Colour::red, Colour::green));
    // The clear paints the cells red on green, and the attribute is then changed, so the check
    // below can tell the cell's own attribute from the current one.
    screen.clear();
    screen.set_attribute(console::model::light_grey_on_black);
    device(screen, "ab\tc");
    // The tab moves from column 2 to the stop at column 8, where c is written, leaving the cursor
    // at 9.
    EXPECT_EQ(row_text(screen, 0), "ab      c");
    EXPECT_EQ(screen.at(0, 0).attribute, Attribute(Colour::red, Colour::green));
    EXPECT_EQ(screen.cursor(), (Position{9, 0}));

    Screen at_stop(80, 25);
    // Eight bytes put the cursor at column 8, already a stop; the tab goes on to 16 and the bar
    // takes that cell.
    device(at_stop, std::string(8, 'x') + "\t|");
    EXPECT_EQ(at_stop.cursor(), (Position{17, 0})) << "a tab at a stop still moves a whole stop";
}

TEST(PcScreen, AByteInTheLastColumnWrapsAtOnce) {
    Screen screen(80, 25);
    library(screen, std::string(80, 'x'));
    EXPECT_EQ(screen.cursor(), (Position{0, 1}));
    library(screen, "\r\n");
    EXPECT_EQ(screen.cursor(), (Position{0, 2})) << "an exactly full row leaves an empty row";
    // Starting at the head of row 2, 80 bytes fill it and wrap, and the 81st lands on row 3.
    library(screen, std::string(81, 'y'));
    EXPECT_EQ(row_text(screen, 3), "y");
}

TEST(PcScreen, ALineEndOnTheBottomRowScrollsInTheCurrentAttribute) {
    Screen screen(80, 25);
    screen.set_attribute(Attribute(Colour::white, Colour::red));
    screen.clear();
    // Only the 25th line end falls on the bottom row, so the screen scrolls exactly once and line
    // n ends up in row n - 2.
    for (int line = 1; line <= 25; ++line) {
        library(screen, "line " + std::to_string(line));
        library(screen, "\r\n");
    }
    library(screen, "more?");
    EXPECT_EQ(row_text(screen, 0), "line 2") << "the first line left the top";
    EXPECT_EQ(row_text(screen, 23), "line 25");
    EXPECT_EQ(row_text(screen, 24), "more?");
    EXPECT_EQ(screen.cursor(), (Position{5, 24}));
    // Column 79 lies past the five bytes of "more?", so no written byte gave this cell its
    // attribute.
    EXPECT_EQ(screen.at(79, 24).attribute, Attribute(Colour::white, Colour::red))
        << "the new bottom row is blank in the current attribute";
}

TEST(PcScreen, ATallerScreenDoesNotScrollAPage) {
    Screen screen(80, 30);
    // The same 25 line ends leave the cursor on row 25, which still exists on a 30-row screen.
    for (int line = 1; line <= 25; ++line) {
        library(screen, "line " + std::to_string(line));
        library(screen, "\r\n");
    }
    library(screen, "more?");
    EXPECT_EQ(row_text(screen, 0), "line 1");
    EXPECT_EQ(row_text(screen, 25), "more?");
}

TEST(PcScreen, ClearBlanksInTheCurrentAttributeAndHomesTheCursor) {
    Screen screen(80, 25);
    library(screen, "abc\r\nde");
    screen.set_attribute(Attribute(Colour::yellow, Colour::cyan));
    screen.clear();
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) {
            // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
            ASSERT_EQ(screen.at(column, row),
                      (console::model::Cell{' ', Attribute(Colour::yellow, Colour::cyan)}));
        }
    }
    EXPECT_EQ(screen.cursor(), (Position{0, 0}));
}

// What a display would show differently, and what it would not: a cleared screen that was blank
// already looks as it did, a changed attribute without a cell in it shows nothing.
TEST(PcScreen, LooksLikeAnotherWhereADisplayShowsThemAlike) {
    Screen written(80, 25);
    written.clear();
    // Leaves the cursor at column 5 of row 1, the position a change must restore if it is to look
    // alike.
    library(written, "verse\r\nmore?");
    const struct {
        const char* change;
        void (*apply)(Screen&);
        bool alike;
    } cases[] = {
        {"nothing", [](Screen&) {}, true},
        {"the attribute for the next text",
         [](Screen& s) { s.set_attribute(Attribute(Colour::red, Colour::blue)); }, true},
        {"a byte written over the same byte",
         [](Screen& s) {
             s.move_cursor({0, 0});
             library(s, "v");
             // Without this move the cursor alone would make the screens differ, hiding whether
             // the rewritten byte counts.
             s.move_cursor({5, 1});
         },
         true},
        {"a cell", [](Screen& s) { library(s, "!"); }, false},
        {"the cursor",
         [](Screen& s) {
             s.move_cursor({0, 0});
         },
         false},
        {"a bell", [](Screen& s) { s.ring(); }, false},
        {"a clear", [](Screen& s) { s.clear(); }, false},
        {"the size", [](Screen& s) { s.clear_to_size(81, 25); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Each change works on its own copy, so the cases don't build on one another.
        Screen changed = written;
        c.apply(changed);
        EXPECT_EQ(changed.looks_like(written), c.alike);
        // Compared both ways round, because the answer must not depend on which screen is asked.
        EXPECT_EQ(written.looks_like(changed), c.alike);
    }

    Screen blank(80, 25);
    Screen cleared(80, 25);
    cleared.clear();
    EXPECT_FALSE(cleared.looks_like(blank)) << "the first clear takes over the whole terminal";
    // Taken after the first clear, so the only difference left to compare is a second clear of a
    // blank screen.
    Screen cleared_again = cleared;
    cleared_again.clear();
    EXPECT_TRUE(cleared_again.looks_like(cleared));
}

// A terminal may report 65535 by 65535 cells; the model keeps to a size it can hold and count.
TEST(PcScreen, AHugeTerminalSizeIsCutToTheLargestScreen) {
    Screen screen(65535, 65535);
    EXPECT_EQ(screen.width(), Screen::largest_side);
    EXPECT_EQ(screen.height(), Screen::largest_side);
    // One byte here triggers both edges: the wrap past the last column steps below the last row,
    // which scrolls everything up by one.
    screen.move_cursor({Screen::largest_side - 1, Screen::largest_side - 1});
    library(screen, "z");
    EXPECT_EQ(screen.at(Screen::largest_side - 1, Screen::largest_side - 2).byte, 'z')
        << "the byte in the bottom-right cell scrolled up with the screen";
    EXPECT_EQ(screen.cursor(), (Position{0, Screen::largest_side - 1}));
}

}  // namespace
