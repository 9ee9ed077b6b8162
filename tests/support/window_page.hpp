// A text window's page as the screen shows it: the tests read a window program's pages from
// the window's pixels, with a verse file made for that, whichever device draws the window.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/rgb_image.hpp"
#include "tests/support/x_server.hpp"

namespace testing_support {

// Two verse lines that start alike, one of them the prompt itself: one page's rows differ from
// the next page's, yet every row of text starts with the same glyph, 37 columns in
// ((80 - 5) / 2), and the prompt with that glyph in the first column. No glyph of theirs
// reaches below the baseline, so all of them end at the same height in their cells.
inline constexpr int page_line_indent = 37;
std::string page_verse_file(std::string_view line_end);

// As dark as text drawn in black, and darker than any grey of the window's scroll bars when
// they have nothing to scroll.
bool is_dark(Rgb pixel);

// The smallest box around some dark pixels, right and bottom edges excluded.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Box&, const Box&) = default;
};
std::ostream& operator<<(std::ostream& out, const Box& box);
bool inside(const Box& box, const Box& area);

// The box around the dark pixels in `area`, if there are any.
std::optional<Box> dark_box(const RgbImage& image, const Box& area);
// The runs of pixel rows that hold dark pixels, top to bottom, each as the box of its dark
// pixels: one for each row of text that shows some.
std::vector<Box> dark_bands(const RgbImage& image);

// The inside of the window, as the screen shows it now.
RgbImage window_picture(const XServer& x, const std::string& window);

struct CellSize {
    int width = 0, height = 0;
};
Box cells(const CellSize& cell, int column, int row, int columns, int rows);

// A page of the verse file above, read from the window's pixels.
struct Page {
    CellSize cell;
    std::vector<Box> lines;    // rows 1 to 24
    Box prompt;                // row 25, its first five cells
    std::optional<Box> caret;  // row 25, from its sixth cell on
};

// A page is there when 24 rows of text stand at one pitch, which is the cell's height, and
// the text in the 25th row starts 37 cells left of theirs, which gives the cell's width.
std::optional<Page> read_page(const RgbImage& picture);
// The program shows a whole page and awaits a key: the caret is there. A caret that blinks is
// caught by polling this.
std::optional<Page> page_at_prompt(const XServer& x, const std::string& window);

// Checks a page at its prompt cell by cell: rows 1 to 24 hold their lines 37 columns in, on one
// baseline each, the prompt stands in the first five cells of row 25, and the caret, one cell
// wide, at the foot of the sixth. `picture` is the window's cell area.
void expect_page_in_its_cells(const Page& page, const RgbImage& picture);

// The rows of whole cells in `picture` that start with `start`, a picture of part of a row.
std::vector<int> rows_starting_with(const RgbImage& picture, const RgbImage& start,
                                    int cell_height);

// Waits for the window titled `title` and returns its id.
std::optional<std::string> wait_for_window(const XServer& x, const std::string& title);
bool window_gone(const XServer& x, const std::string& title);

// Keeps what the screen showed at a test's first failed check, next to the build's programs,
// as <name>-<test>.png.
class ScreenAtFailure final : public testing::EmptyTestEventListener {
public:
    // Google Test reports a failure while it holds its own lock, so the listener cannot ask it
    // then which test runs.
    ScreenAtFailure(const XServer& x, std::string name);
    void OnTestPartResult(const testing::TestPartResult& result) override;

private:
    const XServer& x_;
    std::string name_;
    bool kept_ = false;
};

// A test with an X server of its own, which keeps a picture of the screen at the test's first
// failed check as <name>-<test>.png.
class XServerTest : public testing::Test {
protected:
    explicit XServerTest(const std::string& name);
    void SetUp() override;
    void TearDown() override;

    XServer x;

private:
    ScreenAtFailure screen_at_failure_;
};

}  // namespace testing_support
