/*
 * Finds a page of text in a window's pixels and checks that it sits on a regular grid of character
 * cells. Dark pixels are gathered into boxes and bands, read_page derives the cell size from the
 * distances between them, and expect_page_in_its_cells tests each line, the prompt and the caret
 * against that size. Other functions wait for windows to come and go, and the fixture registers a
 * listener that saves a screenshot at a test's first failure.
 */
#include "tests/support/window_page.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace testing_support {

std::string page_verse_file(std::string_view line_end) {
    return "more?" + std::string(line_end) + "m" + std::string(line_end);
}

bool is_dark(Rgb pixel) {
    // The three channels together must stay below 300, so pure red (255, 0, 0) counts as dark
    // while a grey of 100 does not.
    return pixel.red + pixel.green + pixel.blue < 3 * 100;
}

std::ostream& operator<<(std::ostream& out, const Box& box) {
    return out << "[" << box.left << "," << box.right << ")x[" << box.top << "," << box.bottom
               << ")";
}

bool inside(const Box& box, const Box& area) {
    return box.left >= area.left && box.right <= area.right && box.top >= area.top &&
           box.bottom <= area.bottom;
}

// The smallest box around the dark pixels of the area, or nothing when it has none. Right and
// bottom are exclusive: a single dark pixel at (3, 7) gives [3,4)x[7,8). Rows are scanned
// downwards, so the latest dark row always sets the bottom.
std::optional<Box> dark_box(const RgbImage& image, const Box& area) {
    std::optional<Box> found;
    for (int y = area.top; y < std::min(area.bottom, image.height()); ++y) {
        for (int x = area.left; x < std::min(area.right, image.width()); ++x) {
            if (!is_dark(image.pixel(x, y))) continue;
            if (!found) found = Box{x, y, x + 1, y + 1};
            found = Box{std::min(found->left, x), std::min(found->top, y),
                        std::max(found->right, x + 1), y + 1};
        }
    }
    return found;
}

// Groups consecutive pixel rows that contain something dark; one row without any ends a band. Text
// lines therefore come out separately only if at least one blank pixel row lies between them.
std::vector<Box> dark_bands(const RgbImage& image) {
    std::vector<Box> bands;
    std::optional<Box> band;
    for (int y = 0; y < image.height(); ++y) {
        const std::optional<Box> line = dark_box(image, {0, y, image.width(), y + 1});
        if (line && band) {
            band = Box{std::min(band->left, line->left), band->top,
                       std::max(band->right, line->right), y + 1};
        } else if (line) {
            band = line;
        } else if (band) {
            bands.push_back(*band);
            band.reset();
        }
    }
    // A band that reaches the last pixel row has no blank row after it to end it.
    if (band) bands.push_back(*band);
    return bands;
}

RgbImage window_picture(const XServer& x, const std::string& window) {
    return x.screenshot().crop(x.window_area(window));
}

Box cells(const CellSize& cell, int column, int row, int columns, int rows) {
    return {column * cell.width, row * cell.height, (column + columns) * cell.width,
            (row + rows) * cell.height};
}

// Measures the page without being told the font size, and returns nothing as soon as the picture
// does not fit the expected layout, as when it is only partly drawn.
std::optional<Page> read_page(const RgbImage& picture) {
    const std::vector<Box> bands = dark_bands(picture);
    if (bands.size() < 25) return std::nullopt;
    // From the first line to the 24th there are 23 steps. Bottoms at 13 and 381 are 368 apart,
    // which gives cells 16 pixels high; a remainder means the lines are not evenly spaced.
    const int pitch = bands[23].bottom - bands[0].bottom;
    if (pitch <= 0 || pitch % 23 != 0) return std::nullopt;
    Page page;
    page.cell.height = pitch / 23;
    const Box last_row = {0, 24 * page.cell.height, picture.width(), 25 * page.cell.height};
    // The last row is looked up by its position, since a band there may hold only part of what the
    // row shows.
    const std::optional<Box> last_text = dark_box(picture, last_row);
    if (!last_text) return std::nullopt;
    // Measuring from the leftmost ink of the last row, not from the window's edge, cancels the
    // blank margin inside a cell when both texts begin with the same character.
    const int indent = bands[0].left - last_text->left;
    if (indent <= 0 || indent % page_line_indent != 0) return std::nullopt;
    page.cell.width = indent / page_line_indent;
    page.lines.assign(bands.begin(), bands.begin() + 24);
    const int caret_column = 5 * page.cell.width;
    const std::optional<Box> prompt =
        dark_box(picture, {0, last_row.top, caret_column, last_row.bottom});
    if (!prompt) return std::nullopt;
    page.prompt = *prompt;
    // A missing caret does not reject the page; page_at_prompt is the stricter reader that does.
    page.caret = dark_box(picture, {caret_column, last_row.top, last_row.right, last_row.bottom});
    return page;
}

std::optional<Page> page_at_prompt(const XServer& x, const std::string& window) {
    std::optional<Page> page = read_page(window_picture(x, window));
    if (page && !page->caret) page.reset();
    return page;
}

void expect_page_in_its_cells(const Page& page, const RgbImage& picture) {
    const CellSize cell = page.cell;
    const Box& first = page.lines.front();
    EXPECT_GT(cell.height, first.bottom - first.top) << "rows of text stand apart";
    EXPECT_GE(picture.width(), 80 * cell.width) << "the window shows the whole buffer";
    EXPECT_GE(picture.height(), 25 * cell.height);
    for (int row = 0; row < 24; ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row + 1);
        const Box& line = page.lines[static_cast<std::size_t>(row)];
        EXPECT_TRUE(inside(line, cells(cell, page_line_indent, row, 5, 1))) << line;
        EXPECT_EQ(line.left, first.left);
        // With cells 16 pixels high, row 3 must end exactly 48 pixels below the first line.
        EXPECT_EQ(line.bottom - first.bottom, row * cell.height) << "on the same baseline";
    }
    EXPECT_TRUE(inside(page.prompt, cells(cell, 0, 24, 5, 1))) << page.prompt;
    EXPECT_EQ(page.prompt.bottom - first.bottom, 24 * cell.height);
    // The fatal check leaves the function here, because the lines below dereference the caret.
    ASSERT_TRUE(page.caret);
    const Box caret_cell = cells(cell, 5, 24, 1, 1);
    const Box& caret = *page.caret;
    EXPECT_TRUE(inside(caret, caret_cell)) << caret;
    EXPECT_EQ(caret.left, caret_cell.left) << "one cell wide";
    EXPECT_EQ(caret.right, caret_cell.right);
    EXPECT_EQ(caret.bottom, caret_cell.bottom) << "at the foot of the cell";
}

// Lists the rows, counted from 0, whose left end matches `start` pixel for pixel. `start` may be
// no taller than a cell, since the loop only ensures that one whole cell still fits in the
// picture.
std::vector<int> rows_starting_with(const RgbImage& picture, const RgbImage& start,
                                    int cell_height) {
    std::vector<int> rows;
    for (int row = 0; (row + 1) * cell_height <= picture.height(); ++row) {
        if (start.width() > picture.width()) break;
        if (picture.crop({0, row * cell_height, start.width(), start.height()}) == start) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::optional<std::string> wait_for_window(const XServer& x, const std::string& title) {
    std::optional<std::string> window;
    // The lambda stores each look's result, so the window that ends the wait is the one returned,
    // and a timeout leaves it empty.
    poll_until([&] { return (window = x.find_window(title)).has_value(); });
    return window;
}

bool window_gone(const XServer& x, const std::string& title) {
    return poll_until([&] { return !x.find_window(title); });
}

ScreenAtFailure::ScreenAtFailure(const XServer& x, std::string name)
    : x_(x), name_(std::move(name)) {}

void ScreenAtFailure::OnTestPartResult(const testing::TestPartResult& result) {
    // Successful checks are reported here too, and after the first failure later ones must not
    // overwrite its picture.
    if (!result.failed() || kept_) return;
    kept_ = true;
    const char* build_directory = std::getenv("MIRT_BUILD_DIR");
    const std::string path =
        (build_directory != nullptr ? std::string(build_directory) : testing::TempDir()) + "/" +
        name_ + ".png";
    // A screenshot that cannot be taken is only reported, so the test's own failure remains the
    // result.
    try {
        x_.save_screenshot(path);
        std::cerr << "the screen at the failure: " << path << "\n";
    } catch (const std::runtime_error& error) {
        std::cerr << "no picture of the screen at the failure: " << error.what() << "\n";
    }
}

XServerTest::XServerTest(const std::string& name)
    : screen_at_failure_(
          x, name + "-" + testing::UnitTest::GetInstance()->current_test_info()->name()) {}

void XServerTest::SetUp() {
    testing::UnitTest::GetInstance()->listeners().Append(&screen_at_failure_);
}

// Append hands ownership to the listener list, which would delete the listener; Release takes it
// back, as it is a member of the fixture.
void XServerTest::TearDown() {
    testing::UnitTest::GetInstance()->listeners().Release(&screen_at_failure_);
}

}  // namespace testing_support
