// A text screen as a model: a grid of cells, a cursor and a current attribute. It knows how
// the cursor wraps and how the screen scrolls; what a written byte means is the business of the
// writers built on it.
#pragma once

#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

#include "console/model/attribute.hpp"

namespace console::model {

// One character cell of a text screen.
struct Cell {
    unsigned char byte = ' ';
    Attribute attribute;

    friend constexpr bool operator==(const Cell&, const Cell&) = default;
};
// Cells are compared as bytes, a whole screen at a time.
static_assert(std::has_unique_object_representations_v<Cell>);

// Columns and rows count from 0 in the model; the console operations count from 1.
struct Position {
    int column = 0;
    int row = 0;
    friend constexpr bool operator==(const Position&, const Position&) = default;
};

class Screen {
public:
    // The most columns and rows a screen has. A terminal may report up to 65535 of each: more
    // cells than memory holds and than an int counts. A million cells are more than the largest
    // screen shows in a legible font, and with what the display keeps of each, some 35 MB.
    static constexpr int largest_side = 1024;

    // Each side is clamped to 1 to largest_side.
    Screen(int width, int height, Attribute attribute = light_grey_on_black);

    int width() const { return width_; }
    int height() const { return height_; }
    const Cell& at(int column, int row) const;
    // Every cell, row after row.
    std::span<const Cell> cells() const { return cells_; }
    Position cursor() const { return cursor_; }
    Attribute attribute() const { return attribute_; }
    void set_attribute(Attribute attribute) { attribute_ = attribute; }
    // How many times the bell has rung; a display rings for every new one.
    std::uint64_t bells() const { return bells_; }
    // How many times the screen was cleared. Until the first clear the screen holds only what
    // was written on it since the start, and a display knows nothing of the rest.
    std::uint64_t clears() const { return clears_; }
    // Grows with every change, so a display can tell whether it is behind.
    std::uint64_t version() const { return version_; }
    // Whether a display shows this screen as it shows the other: the same size, cells and
    // cursor, the same bells rung, and both cleared or neither. A clear of a blank screen
    // changes nothing to look at.
    bool looks_like(const Screen& other) const;

    // Every cell becomes a blank in the current attribute, the cursor goes home.
    void clear();
    // The same, after the screen takes a new size (each side clamped as on construction), as a
    // PC's mode set does.
    void clear_to_size(int width, int height);
    // Places a byte at the cursor in the current attribute and moves one column on.
    void place(unsigned char byte);
    // Places a byte at the cursor in the attribute the cell already has.
    void place_keeping_attribute(unsigned char byte);
    // Blanks the cell under the cursor in the current attribute, cursor kept.
    void blank_cursor_cell();
    void carriage_return();
    void line_feed();
    // One column left, not past the first.
    void back_space();
    void ring();
    // Moves the cursor; a position past the last column or row wraps and scrolls.
    void move_cursor(Position to);

private:
    Cell& cell_at(Position position);
    void scroll_up();

    int width_;
    int height_;
    std::vector<Cell> cells_;
    Position cursor_;
    Attribute attribute_;
    std::uint64_t bells_ = 0;
    std::uint64_t clears_ = 0;
    std::uint64_t version_ = 0;
};

}  // namespace console::model
