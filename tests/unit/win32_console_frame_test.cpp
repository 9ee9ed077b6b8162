// The PC screen model as the Windows console's cells, and the rectangle that changed.
#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "console/model/screen.hpp"
#include "console/win32/console_frame.hpp"

namespace {

using console::model::Attribute;
using console::model::Position;
using console::model::Screen;
using console::win32::ConsoleFrame;

using Corners = std::array<int, 4>;  // left, top, right, bottom

// Draws on a Screen, hands it to ConsoleFrame::update() and checks the console cells and the
// rectangle returned. The frame remembers the cells of the last update, so each result depends on
// the calls before it. corners() turns the rectangle into an array that can be compared and
// printed, with nullopt for no change.
std::optional<Corners> corners(std::optional<SMALL_RECT> rectangle) {
    if (!rectangle) return std::nullopt;
    return Corners{rectangle->Left, rectangle->Top, rectangle->Right, rectangle->Bottom};
}

// Writes at the cursor with the screen's current attribute, so the cursor has to be moved first.
void place(Screen& screen, Position at, unsigned char byte) {
    screen.move_cursor(at);
    screen.place(byte);
}

TEST(Win32ConsoleFrame, CellsShowCodePage437InTheConsolesColours) {
    struct Case {
        const char* label;
        unsigned char byte;
        // Foreground, then background, or both in one byte. Yellow is 14 = 8 + 4 + 2, which is
        // intensity, red and green. In 0x9F the top bit is blink; it is dropped and 0x1F is left.
        Attribute attribute;
        wchar_t character;
        WORD attributes;
    };
    const Case cases[] = {
        {"a letter, light grey on black", 'a', Attribute(7, 0), L'a',
         FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_BLUE},
        {"a smiling face, blue on red", 0x01, Attribute(1, 4), L'\u263a',
         FOREGROUND_BLUE | BACKGROUND_RED},
        {"a shade, yellow on cyan", 0xB0, Attribute(14, 3), L'\u2591',
         FOREGROUND_RED | FOREGROUND_GREEN | FOREGROUND_INTENSITY | BACKGROUND_GREEN |
             BACKGROUND_BLUE},
        {"e acute, brown on green", 0x82, Attribute(6, 2), L'\u00e9',
         FOREGROUND_RED | FOREGROUND_GREEN | BACKGROUND_GREEN},
        {"the zero byte, a blank", 0x00, Attribute(7, 0), L' ', 0x07},
        {"blink has no console counterpart", 'b', Attribute(0x9F), L'b', 0x1F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CHAR_INFO cell = console::win32::console_cell({c.byte, c.attribute});
        EXPECT_EQ(cell.Char.UnicodeChar, c.character);
        EXPECT_EQ(cell.Attributes, c.attributes);
    }
}

TEST(Win32ConsoleFrame, TheFirstUpdateCoversTheWholeScreen) {
    Screen screen(80, 25);
    ConsoleFrame frame;
    // The corners are inclusive and count from 0, so 80 by 25 ends at 79, 24, while size() gives
    // the full counts.
    EXPECT_EQ(corners(frame.update(screen)), (Corners{0, 0, 79, 24}));
    EXPECT_EQ(frame.size().X, 80);
    EXPECT_EQ(frame.size().Y, 25);
    ASSERT_EQ(frame.cells().size(), 80u * 25u);
    EXPECT_EQ(frame.cells().back().Char.UnicodeChar, L' ');
}

TEST(Win32ConsoleFrame, LaterUpdatesCoverOnlyWhatChanged) {
    Screen screen(80, 25);
    ConsoleFrame frame;
    // Takes up the whole blank screen, so that the updates below report differences from it.
    frame.update(screen);
    EXPECT_EQ(corners(frame.update(screen)), std::nullopt) << "nothing changed";

    place(screen, {10, 3}, 'x');
    EXPECT_EQ(corners(frame.update(screen)), (Corners{10, 3, 10, 3}));
    // Cells lie row by row: row 3, column 10 is 3 * 80 + 10 = 250.
    EXPECT_EQ(frame.cells()[3 * 80 + 10].Char.UnicodeChar, L'x');

    place(screen, {70, 2}, 'y');
    place(screen, {5, 20}, 'z');
    // One rectangle spans both changes, so it also takes in unchanged cells: columns 5 to 70 and
    // rows 2 to 20.
    EXPECT_EQ(corners(frame.update(screen)), (Corners{5, 2, 70, 20}));

    // Cells already drawn keep their colour; the new attribute reaches the cell when the same 'x'
    // is placed again. 15 on 1 is 1 * 16 + 15 = 0x1F.
    screen.set_attribute(Attribute(15, 1));
    place(screen, {10, 3}, 'x');
    EXPECT_EQ(corners(frame.update(screen)), (Corners{10, 3, 10, 3})) << "the colour alone changed";
    EXPECT_EQ(frame.cells()[3 * 80 + 10].Attributes, 0x1F);
}

TEST(Win32ConsoleFrame, AScreenOfAnotherSizeIsCoveredWhole) {
    ConsoleFrame frame;
    Screen small(40, 10);
    frame.update(small);
    Screen large(100, 30);
    // Both screens are blank, so the change of size alone makes the frame cover everything again.
    EXPECT_EQ(corners(frame.update(large)), (Corners{0, 0, 99, 29}));
    EXPECT_EQ(frame.cells().size(), 100u * 30u);
}

}  // namespace
