/*
 * Drives the text window's model directly, with no device attached, and checks its state after
 * each step. Bytes passed to write() change cells, cursor and bell count by rules that differ
 * between the two window kinds. The cursor in turn can pull along the view, a smaller rectangle
 * that is kept inside the 80 by 25 buffer. Title, life cycle and key queue are checked apart from
 * the text, and the version counter ties them together by growing with changes to text, title,
 * view, caret and state. Most tests run a table of cases, each on a fresh window, so one case
 * cannot affect the next.
 */
#include "console/model/text_window.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using console::model::Position;
using console::model::TextWindow;
using console::model::WindowKind;
using console::model::WindowState;

// A row's bytes without its trailing blanks.
std::string row_text(const TextWindow& window, int row) {
    std::string text;
    for (int column = 0; column < TextWindow::width; ++column) {
        text += static_cast<char>(window.byte_at(column, row));
    }
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps round to 0, so the result
    // is an empty string. Blanks that were written and cells never touched look the same here; the
    // cursor checks tell them apart.
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

const char* kind_name(WindowKind kind) {
    return kind == WindowKind::mirtcwin ? "mirtcwin" : "winmirt";
}

TEST(TextWindow, StartsBlankWithTheCursorHome) {
    const TextWindow window(WindowKind::mirtcwin);
    for (int row = 0; row < TextWindow::height; ++row) EXPECT_EQ(row_text(window, row), "") << row;
    EXPECT_EQ(window.cursor(), (Position{0, 0}));
    EXPECT_EQ(window.state(), WindowState::prepared);
}

TEST(TextWindow, ByteRulesOfEachKind) {
    constexpr WindowKind stream = WindowKind::mirtcwin;
    constexpr WindowKind eighty = WindowKind::winmirt;
    const std::string x78(78, 'x');
    using namespace std::string_literals;
    // The labels count columns from 1, the cursor positions from 0. A TAB moves to the next
    // multiple of 8: after "1234567" the cursor is at 7 and goes to 8, after "12345678" it goes
    // from 8 to 16. From 78 or 79 the next stop would be 80, past the row, so the text continues
    // at the start of row 1.
    const struct {
        const char* label;
        WindowKind kind;
        // Cases with a zero byte use the s suffix, because a string built from a plain literal
        // would end at that zero.
        std::string bytes;
        std::string row0;
        std::string row1;
        // Where the cursor stands after the last byte. It also shows effects the trimmed rows
        // hide, such as a BS that must not climb from row 1 back to row 0.
        Position cursor;
        std::uint64_t bells = 0;
    } cases[] = {
        {"CR starts the next row", stream, "ab\rc", "ab", "c", {1, 1}},
        {"CR starts the next row", eighty, "ab\rc", "ab", "c", {1, 1}},
        {"LF is ignored", stream, "ab\ncd", "abcd", "", {4, 0}},
        {"LF is ignored", eighty, "ab\ncd", "abcd", "", {4, 0}},
        {"CR LF is one line end", stream, "ab\r\ncd", "ab", "cd", {2, 1}},
        {"BS erases the cell before", stream, "abc\b", "ab", "", {2, 0}},
        {"BS erases the cell before", eighty, "abc\bd", "abd", "", {3, 0}},
        {"BS stops at column 1", stream, "ab\r\b\bx", "ab", "x", {1, 1}},
        {"BS stops at column 1", eighty, "ab\r\b\bx", "ab", "x", {1, 1}},
        {"BEL rings, cursor kept", stream, "a\ab\a", "ab", "", {2, 0}, 2},
        {"BEL rings, cursor kept", eighty, "a\ab", "ab", "", {2, 0}, 1},
        {"TAB at column 1", stream, "\tb", "        b", "", {9, 0}},
        {"TAB at column 2", stream, "a\tb", "a       b", "", {9, 0}},
        {"TAB at column 8", stream, "1234567\tb", "1234567 b", "", {9, 0}},
        {"TAB at column 9", stream, "12345678\tb", "12345678        b", "", {17, 0}},
        {"TAB at column 79 wraps", stream, x78 + "\tb", x78, "b", {1, 1}},
        {"TAB at column 80 wraps", stream, x78 + "y\tb", x78 + "y", "b", {1, 1}},
        {"TAB is ignored", eighty, "a\tb", "ab", "", {2, 0}},
        {"255 is a blank", stream, "a\377b", "a b", "", {3, 0}},
        {"255 is a character", eighty, "a\377b", "a\377b", "", {3, 0}},
        {"control bytes are cells", stream, "\1\33\0\37"s, "\1\33\0\37"s, "", {4, 0}},
        {"control bytes are ignored", eighty, "a\1\33\0\13\14\37b"s, "ab", "", {2, 0}},
        {"other bytes are cells", stream, "A~\177\200\351\376", "A~\177\200\351\376", "", {6, 0}},
        {"other bytes are cells", eighty, "A~\177\200\351\376", "A~\177\200\351\376", "", {6, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.label << " (" << kind_name(c.kind) << ")");
        TextWindow window(c.kind);
        // The window has not been opened: writing works in the prepared state too.
        window.write(c.bytes);
        EXPECT_EQ(row_text(window, 0), c.row0);
        EXPECT_EQ(row_text(window, 1), c.row1);
        EXPECT_EQ(window.cursor(), c.cursor);
        EXPECT_EQ(window.bells(), c.bells);
    }
}

TEST(TextWindow, ALineOfEightyWrapsAndItsLineEndLeavesAnEmptyRow) {
    for (const WindowKind kind : {WindowKind::mirtcwin, WindowKind::winmirt}) {
        SCOPED_TRACE(kind_name(kind));
        TextWindow window(kind);
        window.write(std::string(80, 'x'));
        EXPECT_EQ(window.cursor(), (Position{0, 1})) << "the last column wraps at once";
        // The cursor is already at the start of row 1, so the CR moves it on to row 2 and row 1
        // stays empty. The LF adds nothing.
        window.write("\r\nnext");
        EXPECT_EQ(row_text(window, 0), std::string(80, 'x'));
        EXPECT_EQ(row_text(window, 1), "");
        EXPECT_EQ(row_text(window, 2), "next");
    }
}

TEST(TextWindow, ALineEndOnTheBottomRowScrolls) {
    for (const WindowKind kind : {WindowKind::mirtcwin, WindowKind::winmirt}) {
        SCOPED_TRACE(kind_name(kind));
        TextWindow window(kind);
        for (int line = 1; line <= 25; ++line)
            window.write("line " + std::to_string(line) + "\r\n");
        window.write("more?");
        EXPECT_EQ(row_text(window, 0), "line 2");
        EXPECT_EQ(row_text(window, 23), "line 25");
        EXPECT_EQ(row_text(window, 24), "more?");
        EXPECT_EQ(window.cursor(), (Position{5, 24}));
    }
}

TEST(TextWindow, ClearBlanksAndReturnsCursorAndViewHome) {
    TextWindow window(WindowKind::mirtcwin);
    window.set_visible(10, 3);
    // Five CRs put the second text on row 5, where its 14 bytes leave the cursor at column 14. A
    // 10 by 3 view that follows it moves to column 14 - 9 = 5 and row 5 - 2 = 3.
    window.write("hello\r\r\r\r\rworld and more");
    window.follow_cursor();
    // Without a view that has moved, the last check of this test would prove nothing.
    ASSERT_NE(window.view_origin(), (Position{0, 0}));
    window.clear();
    EXPECT_EQ(row_text(window, 0), "");
    EXPECT_EQ(row_text(window, 5), "");
    EXPECT_EQ(window.cursor(), (Position{0, 0}));
    EXPECT_EQ(window.view_origin(), (Position{0, 0}));
}

TEST(TextWindow, KeyQueueHoldsSixtyFourAndDropsTheRest) {
    TextWindow window(WindowKind::mirtcwin);
    EXPECT_FALSE(window.has_keys());
    EXPECT_EQ(window.take(), std::nullopt);
    // Six more than fit: 64 to 69 are refused, and queue() says so by returning false. Byte 0 is
    // an ordinary key, distinct from the nullopt of an empty queue.
    for (int i = 0; i < 70; ++i) {
        EXPECT_EQ(window.queue(static_cast<unsigned char>(i)), i < 64) << i;
    }
    // The bytes come out in the order they went in, so a full queue turns away new keys and never
    // overwrites waiting ones.
    for (int i = 0; i < 64; ++i) {
        ASSERT_TRUE(window.has_keys()) << i;
        EXPECT_EQ(window.take(), static_cast<unsigned char>(i));
    }
    EXPECT_FALSE(window.has_keys());
    EXPECT_TRUE(window.queue('z')) << "room again once read";
}

TEST(TextWindow, TitleIsThePathCutAtSeventyNineBytesOnACharacter) {
    const std::string e_acute = "\xC3\xA9";         // two bytes
    const std::string euro = "\xE2\x82\xAC";        // three bytes
    const std::string g_clef = "\xF0\x9D\x84\x9E";  // four bytes
    // The limit counts bytes, but the cut moves back to the start of a character it would split.
    // 78 letters and a two-byte character make 80 bytes, so the whole character goes and 78 bytes
    // remain. After 77 letters the same character ends exactly at byte 79 and stays.
    const struct {
        const char* label;
        std::string path;
        std::string title;
    } cases[] = {
        {"short", "/usr/bin/mirtcwin", "/usr/bin/mirtcwin"},
        {"exactly 79", std::string(79, 'a'), std::string(79, 'a')},
        {"long ASCII", std::string(100, 'a'), std::string(79, 'a')},
        {"two-byte character across the cut", std::string(78, 'a') + e_acute, std::string(78, 'a')},
        {"two-byte character ending at the cut", std::string(77, 'a') + e_acute + "b",
         std::string(77, 'a') + e_acute},
        {"three-byte character across the cut", std::string(77, 'a') + euro, std::string(77, 'a')},
        {"four-byte character across the cut", std::string(76, 'a') + g_clef, std::string(76, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TextWindow window(WindowKind::mirtcwin);
        window.set_program_path(c.path);
        EXPECT_EQ(window.title(), c.title);
    }
}

TEST(TextWindow, TitleOfAnInactiveWindow) {
    TextWindow window(WindowKind::winmirt);
    window.set_program_path("/opt/mirt/winmirt");
    window.open();
    EXPECT_EQ(window.title(), "/opt/mirt/winmirt");
    // The path is not set again: the title follows the window's state.
    window.end_program();
    EXPECT_EQ(window.title(), "(Inactive /opt/mirt/winmirt)");
}

TEST(TextWindow, Lifecycle) {
    using enum WindowState;
    const struct {
        const char* label;
        // The lambdas capture nothing, so they convert to plain function pointers.
        void (*steps)(TextWindow&);
        WindowState state;
    } cases[] = {
        {"prepared at start", [](TextWindow&) {}, prepared},
        {"opened", [](TextWindow& w) { w.open(); }, open},
        {"a program end before first use shows nothing", [](TextWindow& w) { w.end_program(); },
         prepared},
        {"a program end after first use",
         [](TextWindow& w) {
             w.open();
             w.end_program();
         },
         inactive},
        {"opening again keeps it inactive",
         [](TextWindow& w) {
             // An inactive window cannot be revived: the second open() changes nothing.
             w.open();
             w.end_program();
             w.open();
         },
         inactive},
        {"closed while running",
         [](TextWindow& w) {
             w.open();
             w.close();
         },
         closed},
        {"closed when inactive",
         [](TextWindow& w) {
             w.open();
             w.end_program();
             w.close();
         },
         closed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TextWindow window(WindowKind::mirtcwin);
        c.steps(window);
        EXPECT_EQ(window.state(), c.state);
    }
}

TEST(TextWindow, VisibleAreaIsClampedToTheBuffer) {
    const struct {
        // Columns and rows are clamped separately, columns to 1 to 80 and rows to 1 to 25, so -3
        // by 30 becomes 1 by 25. The lower bound keeps at least one cell visible.
        int columns, rows, clamped_columns, clamped_rows;
    } cases[] = {
        {20, 5, 20, 5}, {0, 0, 1, 1}, {-3, 30, 1, 25}, {200, 25, 80, 25}, {80, 1, 80, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
        TextWindow window(WindowKind::mirtcwin);
        window.set_visible(c.columns, c.rows);
        EXPECT_EQ(window.visible_columns(), c.clamped_columns);
        EXPECT_EQ(window.visible_rows(), c.clamped_rows);
    }
}

TEST(TextWindow, ViewStaysInsideTheBuffer) {
    TextWindow window(WindowKind::mirtcwin);
    window.set_visible(20, 5);
    const struct {
        int columns, rows;
        // The moves add up on one window. A 20 by 5 view can go no farther than column 60 and row
        // 20, so 3 + 100 stops at 60. The last move starts from {60, 20} and gives 60 - 7 = 53
        // and, for 20 - 30, row 0.
        Position origin;
    } moves[] = {
        {-1, -1, {0, 0}}, {3, 2, {3, 2}}, {100, 0, {60, 2}}, {0, 100, {60, 20}}, {-7, -30, {53, 0}},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << "move by " << m.columns << "," << m.rows);
        window.move_view(m.columns, m.rows);
        EXPECT_EQ(window.view_origin(), m.origin);
    }
    window.set_view_origin({70, 22});
    EXPECT_EQ(window.view_origin(), (Position{60, 20}));
    // For a 30 by 10 view the farthest origin is {50, 15}, so the old origin {60, 20} no longer
    // fits and is pulled back.
    window.set_visible(30, 10);
    EXPECT_EQ(window.view_origin(), (Position{50, 15})) << "a larger view moves back inside";
}

TEST(TextWindow, ViewFollowsTheCursorJustEnough) {
    const struct {
        const char* label;
        Position view_before;
        Position cursor;
        // The view is 20 by 5. A cursor past its right or lower edge becomes the last visible
        // cell: column 30 gives 30 - 19 = 11, row 10 gives 10 - 4 = 6. A cursor before the left or
        // upper edge becomes the first visible cell, so the origin equals its position.
        Position view_after;
    } cases[] = {
        {"cursor inside stays", {10, 5}, {15, 7}, {10, 5}},
        {"cursor right of the view", {0, 0}, {30, 2}, {11, 0}},
        {"cursor below the view", {0, 0}, {3, 10}, {0, 6}},
        {"cursor left of and above the view", {40, 15}, {5, 2}, {5, 2}},
        {"cursor in the bottom-right cell", {0, 0}, {79, 24}, {60, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TextWindow window(WindowKind::mirtcwin);
        window.set_visible(20, 5);
        window.write(std::string(static_cast<std::size_t>(c.cursor.row), '\r') +
                     std::string(static_cast<std::size_t>(c.cursor.column), 'x'));
        // The expected view is worked out from this cursor, so the case is pointless if the text
        // left it elsewhere.
        ASSERT_EQ(window.cursor(), c.cursor);
        // Set after the text is written, so that the view starts from the given place.
        window.set_view_origin(c.view_before);
        window.follow_cursor();
        EXPECT_EQ(window.view_origin(), c.view_after);
    }
}

TEST(TextWindow, VersionGrowsWithEveryVisibleChange) {
    const struct {
        const char* label;
        void (*change)(TextWindow&);
    } changes[] = {
        {"a cell", [](TextWindow& w) { w.write("a"); }},
        {"the cursor alone", [](TextWindow& w) { w.write("\r"); }},
        {"the title", [](TextWindow& w) { w.set_program_path("/bin/x"); }},
        {"the view", [](TextWindow& w) { w.move_view(1, 1); }},
        {"the visible area", [](TextWindow& w) { w.set_visible(40, 20); }},
        {"the caret", [](TextWindow& w) { w.set_reading_key(true); }},
        {"the state", [](TextWindow& w) { w.open(); }},
        {"a clear", [](TextWindow& w) { w.clear(); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.label);
        TextWindow window(WindowKind::mirtcwin);
        // A view smaller than the buffer has room to move. If all 80 by 25 cells were visible,
        // move_view(1, 1) would be clamped back to {0, 0} and change nothing.
        window.set_visible(20, 5);
        // Taken after set_visible(), whose own change must not count.
        const std::uint64_t before = window.version();
        c.change(window);
        // Only growth is required, not a step of one. The clear runs on a window that is already
        // blank and still has to count.
        EXPECT_GT(window.version(), before);
    }
}

}  // namespace
