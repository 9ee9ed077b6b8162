#include "console/terminal/frame_writer.hpp"

#include <cassert>
#include <string_view>
#include <utility>

#include "console/cp437.hpp"

namespace console::terminal {

namespace {

constexpr std::string_view csi = "\x1b[";
constexpr std::string_view hide_cursor = "\x1b[?25l";
constexpr std::string_view show_cursor = "\x1b[?25h";

}  // namespace

Cell appearance(const Cell& cell) {
    if (cp437_glyph(cell.byte) != U' ') return cell;
    return blank_in(terminal_pen(cell.attribute).background);
}

Cell blank_in(int background) {
    if (background == default_colour) return Cell{' ', light_grey_on_black};
    return Cell{' ', Attribute(black, background)};
}

bool is_blank(const Cell& appearance) {
    return appearance.byte == ' ';
}

void FrameWriter::forget() {
    pen_.reset();
    cursor_.reset();
}

void FrameWriter::begin(int terminal_columns) {
    columns_ = terminal_columns;
}

void FrameWriter::move_to(Position position) {
    wanted_ = position;
}

void FrameWriter::put(const Cell& appearance) {
    start_drawing();
    place_cursor();
    // A blank needs only the right background; the foreground and blink the pen has will do.
    const TerminalPen pen = terminal_pen(appearance.attribute);
    if (is_blank(appearance)) {
        set_background(pen.background);
    } else {
        set_pen(pen);
    }
    profile_.encoder.append(bytes_, cp437_glyph(appearance.byte));
    // Auto-wrap is off, so the last column holds the cursor; where it stands then is left to
    // the next move, not assumed.
    ++wanted_.column;
    if (wanted_.column < columns_) {
        cursor_ = wanted_;
    } else {
        cursor_.reset();
    }
}

void FrameWriter::erase_line(int background) {
    assert(profile_.erases_in(background));
    start_drawing();
    place_cursor();
    set_background(background);
    bytes_ += csi;
    bytes_ += 'K';
}

void FrameWriter::erase_display(int background) {
    assert(profile_.erases_in(background));
    start_drawing();
    set_background(background);
    bytes_ += csi;
    bytes_ += "2J";
}

std::string FrameWriter::finish(Position cursor, std::uint64_t bells) {
    move_to(cursor);
    place_cursor();
    if (drawing_) bytes_ += show_cursor;
    bytes_.append(bells, '\a');
    drawing_ = false;
    return std::exchange(bytes_, {});
}

// The cursor stays hidden while the frame draws, so it does not flicker across the screen.
void FrameWriter::start_drawing() {
    if (drawing_) return;
    drawing_ = true;
    bytes_ += hide_cursor;
}

void FrameWriter::place_cursor() {
    if (cursor_ == wanted_) return;
    assert(wanted_.column >= 0 && wanted_.column < columns_ && wanted_.row >= 0);
    bytes_ += csi;
    append_number(wanted_.row + 1);
    bytes_ += ';';
    append_number(wanted_.column + 1);
    bytes_ += 'H';
    cursor_ = wanted_;
}

void FrameWriter::set_pen(const TerminalPen& pen) {
    append_pen_change(bytes_, pen_, pen, profile_.colours);
    pen_ = pen;
}

// A blank or an erase needs only the right background; the foreground and blink the pen has
// will do.
void FrameWriter::set_background(int background) {
    TerminalPen pen = pen_.value_or(TerminalPen{});
    pen.background = background;
    set_pen(pen);
}

void FrameWriter::append_number(int number) {
    bytes_ += std::to_string(number);
}

}  // namespace console::terminal
