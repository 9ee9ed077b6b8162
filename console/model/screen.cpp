#include "console/model/screen.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace console::model {

Screen::Screen(int width, int height, Attribute attribute)
    : width_(std::clamp(width, 1, largest_side)),
      height_(std::clamp(height, 1, largest_side)),
      cells_(static_cast<std::size_t>(width_ * height_), Cell{' ', attribute}),
      attribute_(attribute) {}

const Cell& Screen::at(int column, int row) const {
    assert(column >= 0 && column < width_ && row >= 0 && row < height_);
    return cells_[static_cast<std::size_t>(row * width_ + column)];
}

Cell& Screen::cell_at(Position position) {
    return cells_[static_cast<std::size_t>(position.row * width_ + position.column)];
}

bool Screen::looks_like(const Screen& other) const {
    return width_ == other.width_ && height_ == other.height_ && cursor_ == other.cursor_ &&
           bells_ == other.bells_ && (clears_ == 0) == (other.clears_ == 0) &&
           std::memcmp(cells_.data(), other.cells_.data(), cells_.size() * sizeof(Cell)) == 0;
}

void Screen::clear() {
    std::fill(cells_.begin(), cells_.end(), Cell{' ', attribute_});
    cursor_ = {};
    ++clears_;
    ++version_;
}

void Screen::clear_to_size(int width, int height) {
    width_ = std::clamp(width, 1, largest_side);
    height_ = std::clamp(height, 1, largest_side);
    cells_.resize(static_cast<std::size_t>(width_ * height_));
    clear();
}

void Screen::place(unsigned char byte) {
    cell_at(cursor_) = Cell{byte, attribute_};
    move_cursor({cursor_.column + 1, cursor_.row});
}

void Screen::place_keeping_attribute(unsigned char byte) {
    cell_at(cursor_).byte = byte;
    move_cursor({cursor_.column + 1, cursor_.row});
}

void Screen::blank_cursor_cell() {
    cell_at(cursor_) = Cell{' ', attribute_};
    ++version_;
}

void Screen::carriage_return() {
    move_cursor({0, cursor_.row});
}

void Screen::line_feed() {
    move_cursor({cursor_.column, cursor_.row + 1});
}

void Screen::back_space() {
    move_cursor({std::max(cursor_.column - 1, 0), cursor_.row});
}

void Screen::ring() {
    ++bells_;
    ++version_;
}

// The one place that moves the cursor. A byte placed in the last column moves the cursor to
// the start of the next row at once, so a full row followed by a line end leaves an empty row;
// moving below the bottom row scrolls the screen and keeps the cursor on the bottom row.
void Screen::move_cursor(Position to) {
    if (to.column >= width_) {
        to.column = 0;
        ++to.row;
    }
    to.column = std::clamp(to.column, 0, width_ - 1);
    to.row = std::max(to.row, 0);
    while (to.row >= height_) {
        scroll_up();
        --to.row;
    }
    cursor_ = to;
    ++version_;
}

// Moves every row up by one; the new bottom row is blank in the current attribute.
void Screen::scroll_up() {
    const auto row_length = static_cast<std::ptrdiff_t>(width_);
    std::move(cells_.begin() + row_length, cells_.end(), cells_.begin());
    std::fill(cells_.end() - row_length, cells_.end(), Cell{' ', attribute_});
}

}  // namespace console::model
