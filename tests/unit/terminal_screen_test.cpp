// The test terminal: escape sequences a program sends, decoded into what a user would see.
#include "tests/support/terminal_screen.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

using testing_support::Rgb;
using testing_support::TerminalScreen;

constexpr Rgb black{0x00, 0x00, 0x00};
constexpr Rgb light_grey{0xAA, 0xAA, 0xAA};

// Colours are compared as decimal text, so that a failed check prints the channels: {0xAA, 0x55,
// 0x00} gives "170,85,0".
std::string rgb_text(Rgb rgb) {
    return std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," +
           std::to_string(rgb.blue);
}

TEST(TerminalScreen, PlacesTextWhereTheSequencesSay) {
    struct Case {
        const char* label;
        std::string bytes;
        // Cells count from zero, column first, while the cursor sequence counts from one, row
        // first: "3;5H" is row 3, column 5, which is cell (4, 2) here. Likewise "25;80H" reaches
        // cell (79, 24), the last of an 80 by 25 screen.
        int column, row;
        char32_t expected;
    };
    const Case cases[] = {
        {"plain text starts at the top left", "ab", 1, 0, U'b'},
        {"cursor position counts from one", "\x1b[3;5HX", 4, 2, U'X'},
        {"carriage return and line feed", "ab\r\ncd", 1, 1, U'd'},
        {"UTF-8 decodes to one character", "\xe2\x98\xba", 0, 0, U'\u263A'},
        {"a cell never written is blank", "ab", 5, 3, U' '},
        {"an erased cell is blank", "abc\x1b[1;2H\x1b[K", 1, 0, U' '},
        {"the last cell of the screen", "\x1b[25;80HZ", 79, 24, U'Z'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TerminalScreen screen(80, 25);
        screen.feed(c.bytes);
        EXPECT_EQ(screen.cell(c.column, c.row).character, c.expected) << screen.dump();
    }
}

TEST(TerminalScreen, RowTextIsUtf8WithoutTrailingBlanks) {
    TerminalScreen screen(10, 3);
    // The text starts in row 2, column 3. The two blanks before it were never written but count as
    // part of the row, while the three spaces typed at its end are dropped.
    screen.feed("\x1b[2;3Ha\xe2\x96\x88 b   ");
    EXPECT_EQ(screen.row_text(0), "");
    EXPECT_EQ(screen.row_text(1), "  a\xe2\x96\x88 b");
    // The dump puts a line feed between rows and none after the last: three rows, two line feeds.
    EXPECT_EQ(screen.dump(), "\n  a\xe2\x96\x88 b\n");
}

TEST(TerminalScreen, FollowsTheCursor) {
    TerminalScreen screen(80, 25);
    EXPECT_EQ(screen.cursor_column(), 0);
    EXPECT_EQ(screen.cursor_row(), 0);
    screen.feed("\x1b[10;20Habc");
    // Column 20 is 19 from zero, and three characters move the cursor on to 22.
    EXPECT_EQ(screen.cursor_column(), 22);
    EXPECT_EQ(screen.cursor_row(), 9);
}

TEST(TerminalScreen, PcColoursAreTheVgaPalette) {
    struct Case {
        int number;
        Rgb expected;
    };
    // Adding up the bits gives blue for 1, green for 2 and red for 4, each 0xAA, and 8 adds 0x55
    // to every channel: 12 is {0xFF, 0x55, 0x55}. Number 6 breaks the rule, with green at 0x55
    // instead of 0xAA, which makes it brown.
    const Case cases[] = {
        {0, {0x00, 0x00, 0x00}},  {1, {0x00, 0x00, 0xAA}},  {4, {0xAA, 0x00, 0x00}},
        {6, {0xAA, 0x55, 0x00}},  {7, {0xAA, 0xAA, 0xAA}},  {8, {0x55, 0x55, 0x55}},
        {9, {0x55, 0x55, 0xFF}},  {12, {0xFF, 0x55, 0x55}}, {14, {0xFF, 0xFF, 0x55}},
        {15, {0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PC colour " + std::to_string(c.number));
        EXPECT_EQ(rgb_text(TerminalScreen::pc_colour(c.number)), rgb_text(c.expected));
    }
}

// Each PC colour as a 16-colour program selects it (ANSI numbers swap red and blue), and as a
// 24-bit program sends it: both must show as the same colour.
TEST(TerminalScreen, SixteenColourAndTrueColourSequencesGiveTheVgaColours) {
    struct Case {
        int pc_colour;
        int foreground_sgr;  // the background is this plus 10, for colours 0-7
        const char* true_colour;
    };
    const Case cases[] = {
        {0, 30, "0;0;0"},        {1, 34, "0;0;170"},     {2, 32, "0;170;0"},
        {3, 36, "0;170;170"},    {4, 31, "170;0;0"},     {5, 35, "170;0;170"},
        {6, 33, "170;85;0"},     {7, 37, "170;170;170"}, {8, 90, "85;85;85"},
        {9, 94, "85;85;255"},    {10, 92, "85;255;85"},  {11, 96, "85;255;255"},
        {12, 91, "255;85;85"},   {13, 95, "255;85;255"}, {14, 93, "255;255;85"},
        {15, 97, "255;255;255"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("PC colour " + std::to_string(c.pc_colour));
        const Rgb expected = TerminalScreen::pc_colour(c.pc_colour);
        TerminalScreen screen(80, 25);
        // The letters A, B and C land in cells 0, 1 and 2 of the first row, one for each way of
        // choosing the colour. The leading 0 in the later sequences resets the attributes, so no
        // cell can pass on a colour left by the one before.
        screen.feed("\x1b[" + std::to_string(c.foreground_sgr) + "mA");
        screen.feed("\x1b[0;38;2;" + std::string(c.true_colour) + "mB");
        screen.feed("\x1b[0;48;2;" + std::string(c.true_colour) + "mC");
        EXPECT_EQ(rgb_text(screen.cell(0, 0).foreground), rgb_text(expected));
        EXPECT_EQ(rgb_text(screen.cell(1, 0).foreground), rgb_text(expected));
        EXPECT_EQ(rgb_text(screen.cell(2, 0).background), rgb_text(expected));
        // Adding 10 gives a background for the eight dark colours: PC colour 4 is foreground 31
        // and background 41. D follows C, so it stands in cell 3.
        if (c.pc_colour < 8) {
            screen.feed("\x1b[0;" + std::to_string(c.foreground_sgr + 10) + "mD");
            EXPECT_EQ(rgb_text(screen.cell(3, 0).background), rgb_text(expected));
        }
    }
}

TEST(TerminalScreen, DefaultColoursAreLightGreyOnBlack) {
    TerminalScreen screen(80, 25);
    screen.feed("a\x1b[31m\x1b[0mb");
    // Column 0 was written before any colour was chosen, column 1 after red was set and reset, and
    // column 40 not at all.
    for (const int column : {0, 1, 40}) {
        SCOPED_TRACE(column);
        EXPECT_EQ(rgb_text(screen.cell(column, 0).foreground), rgb_text(light_grey));
        EXPECT_EQ(rgb_text(screen.cell(column, 0).background), rgb_text(black));
    }
}

TEST(TerminalScreen, ReadsBlinkAndReverse) {
    TerminalScreen screen(80, 25);
    // In "25;7" one sequence ends the blink and starts reverse, so c must have the second without
    // the first. The 0 before d then clears what is left.
    screen.feed("a\x1b[5mb\x1b[25;7mc\x1b[0md");
    const struct {
        int column;
        bool blink, reverse;
    } cases[] = {{0, false, false}, {1, true, false}, {2, false, true}, {3, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(screen.cell(c.column, 0).blink, c.blink);
        EXPECT_EQ(screen.cell(c.column, 0).reverse, c.reverse);
    }
}

TEST(TerminalScreen, ErasesInTheCurrentBackground) {
    const Rgb blue = TerminalScreen::pc_colour(1);
    const Rgb red = TerminalScreen::pc_colour(4);
    TerminalScreen screen(80, 25);
    // The whole screen is cleared in red, then row 3 is erased from its first column in blue.
    // Erased cells take the background in force at that moment, so the blue must fill row 2,
    // counted from zero, up to column 79 and leave the other rows red.
    screen.feed("\x1b[41m\x1b[2J\x1b[3;1H\x1b[44m\x1b[K");
    struct {
        const char* label;
        int column, row;
        Rgb expected;
    } cases[] = {
        {"the erased line, first cell", 0, 2, blue},
        {"the erased line, last cell", 79, 2, blue},
        {"the cleared screen above", 0, 1, red},
        {"the cleared screen below", 79, 24, red},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(rgb_text(screen.cell(c.column, c.row).background), rgb_text(c.expected));
        EXPECT_EQ(screen.cell(c.column, c.row).character, U' ');
    }
}

TEST(TerminalScreen, WithoutAutoWrapTextStopsAtTheLastColumn) {
    TerminalScreen screen(10, 3);
    // With wrapping off by "?7l", 0 to 8 fill the first nine cells and 9 lands in the last. X, Y
    // and Z then overwrite that cell in turn, so only Z remains and the cursor stays at column 9.
    screen.feed("\x1b[?7l0123456789XYZ");
    EXPECT_EQ(screen.row_text(0), "012345678Z");
    EXPECT_EQ(screen.row_text(1), "");
    EXPECT_EQ(screen.cursor_column(), 9);
    EXPECT_EQ(screen.cursor_row(), 0);
}

TEST(TerminalScreen, WithAutoWrapTextContinuesOnTheNextRow) {
    TerminalScreen screen(10, 3);
    // The same thirteen characters with the mode untouched, which shows that wrapping is on from
    // the start.
    screen.feed("0123456789XYZ");
    EXPECT_EQ(screen.row_text(0), "0123456789");
    EXPECT_EQ(screen.row_text(1), "XYZ");
}

TEST(TerminalScreen, TakesTheTitleFromOsc) {
    struct Case {
        const char* label;
        std::string bytes;
        std::string expected;
    };
    // A title ends with BEL or with ST, which is ESC and a backslash. The byte 0x18 cancels the
    // sequence instead, so the title set before it stays.
    const Case cases[] = {
        {"OSC 2 ended by BEL", "\x1b]2;first\a", "first"},
        {"OSC 2 ended by ST", "\x1b]2;second\x1b\\", "second"},
        {"OSC 0 sets the title too", "\x1b]0;both\a", "both"},
        {"OSC 1 names only the icon", "\x1b]2;kept\a\x1b]1;icon\a", "kept"},
        {"the latest title wins", "\x1b]2;old\a\x1b]2;new\a", "new"},
        {"a UTF-8 title", "\x1b]2;caf\xc3\xa9\a", "caf\xc3\xa9"},
        {"a long title", "\x1b]2;" + std::string(200, 't') + "\a", std::string(200, 't')},
        {"an empty title", "\x1b]2;x\a\x1b]2;\a", ""},
        {"an abandoned title is not taken", "\x1b]2;x\a\x1b]2;y\x18", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TerminalScreen screen(80, 25);
        screen.feed(c.bytes);
        EXPECT_EQ(screen.title(), c.expected);
    }
}

TEST(TerminalScreen, TakesATitleWhoseBytesArriveInPieces) {
    const std::string bytes = "\x1b]2;" + std::string(100, 'p') + "\x1b\\after";
    // The text is 4 + 100 + 2 + 5 = 111 bytes long, and every cut into two non-empty pieces is
    // tried. A cut after byte 105 parts the ESC of the terminator from its backslash, so the
    // decoder has to keep its state from one feed to the next.
    for (std::size_t split = 1; split < bytes.size(); ++split) {
        SCOPED_TRACE("split after byte " + std::to_string(split));
        TerminalScreen screen(80, 25);
        screen.feed(bytes.substr(0, split));
        screen.feed(bytes.substr(split));
        // Asserted, so that the first bad split ends the test instead of repeating the failure for
        // the rest.
        ASSERT_EQ(screen.title(), std::string(100, 'p'));
        ASSERT_EQ(screen.row_text(0), "after");
    }
}

TEST(TerminalScreen, SavedTitlesComeBack) {
    TerminalScreen screen(80, 25);
    // "22;0t" pushes the current title and "23;0t" pops it, so "user" is saved before "program"
    // replaces it.
    screen.feed("\x1b]2;user\a\x1b[22;0t\x1b]2;program\a");
    EXPECT_EQ(screen.title(), "program");
    // A second save on top of the first: the pop must give back "program", the latest one saved,
    // and leave "user" below it for the next pop.
    screen.feed("\x1b[22;2t\x1b]2;inner\a\x1b[23;2t");
    EXPECT_EQ(screen.title(), "program");
    screen.feed("\x1b[23;0t");
    EXPECT_EQ(screen.title(), "user");
    screen.feed("\x1b[23;0t");
    EXPECT_EQ(screen.title(), "user") << "a pop of an empty stack leaves the title";
    // With 1 as the second number only the icon label is pushed and popped, so "other" stays.
    screen.feed("\x1b[22;1t\x1b]2;other\a\x1b[23;1t");
    EXPECT_EQ(screen.title(), "other") << "the icon label's stack is not the title's";
}

TEST(TerminalScreen, TracksCursorVisibility) {
    TerminalScreen screen(80, 25);
    EXPECT_TRUE(screen.cursor_visible());
    screen.feed("\x1b[?25l");
    EXPECT_FALSE(screen.cursor_visible());
    screen.feed("\x1b[?25h");
    EXPECT_TRUE(screen.cursor_visible());
}

TEST(TerminalScreen, AnswersACursorPositionQueryOnce) {
    TerminalScreen screen(80, 25);
    EXPECT_EQ(screen.take_replies(), "");
    screen.feed("\x1b[5;10H\x1b[6n");
    // The reply counts from one, as the sequence that set the position does. Taking the replies
    // empties them, so the second call finds nothing.
    EXPECT_EQ(screen.take_replies(), "\x1b[5;10R");
    EXPECT_EQ(screen.take_replies(), "");
}

TEST(TerminalScreen, CountsBells) {
    TerminalScreen screen(80, 25);
    // A bell is counted but takes no cell, so a and b stand side by side.
    screen.feed("a\ab\a");
    EXPECT_EQ(screen.bells(), 2);
    EXPECT_EQ(screen.row_text(0), "ab");
}

TEST(TerminalScreen, ResizeChangesTheGrid) {
    TerminalScreen screen(80, 25);
    screen.feed("kept");
    screen.resize(100, 30);
    EXPECT_EQ(screen.columns(), 100);
    EXPECT_EQ(screen.rows(), 30);
    EXPECT_EQ(screen.row_text(0), "kept");
    // The last cell of the new grid lies outside the old one, so it can be written only if the
    // grid has really grown.
    screen.feed("\x1b[30;100HZ");
    EXPECT_EQ(screen.cell(99, 29).character, U'Z');
}

TEST(TerminalScreen, RejectsCellsOutsideTheGrid) {
    TerminalScreen screen(80, 25);
    // One step past each edge: columns run from 0 to 79 and rows from 0 to 24.
    const std::pair<int, int> outside[] = {{80, 0}, {0, 25}, {-1, 0}, {0, -1}};
    for (const auto& [column, row] : outside) {
        SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
        EXPECT_THROW(screen.cell(column, row), std::out_of_range);
    }
}

}  // namespace
