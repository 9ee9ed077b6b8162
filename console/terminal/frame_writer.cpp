#include "console/terminal/frame_writer.hpp"

#include <array>
#include <cassert>
#include <string_view>
#include <utility>

#include "console/cp437.hpp"
#include "console/terminal/utf8.hpp"

namespace console::terminal {

namespace {

constexpr std::string_view csi = "\x1b[";
constexpr std::string_view hide_cursor = "\x1b[?25l";
constexpr std::string_view show_cursor = "\x1b[?25h";

struct Rgb {
    int red, green, blue;
};

// The VGA palette in PC colour order.
constexpr std::array<Rgb, 16> vga_palette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// ANSI numbers count red as 1 and blue as 4, the PC the other way round: bits 0 and 2 swap.
int ansi_colour(int pc_colour) {
    return (pc_colour & 0b1010) | ((pc_colour & 1) << 2) | ((pc_colour >> 2) & 1);
}

}  // namespace

Cell appearance(const Cell& cell) {
    if (cp437_glyph(cell.byte) != U' ') return cell;
    return Cell{' ', Attribute(black, cell.attribute.background())};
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
    if (is_blank(appearance)) {
        set_pen(
            pen_.value_or(appearance.attribute).with_background(appearance.attribute.background()));
    } else {
        set_pen(appearance.attribute);
    }
    append_utf8(bytes_, cp437_glyph(appearance.byte));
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
    start_drawing();
    place_cursor();
    set_pen(pen_.value_or(Attribute{}).with_background(background));
    bytes_ += csi;
    bytes_ += 'K';
}

void FrameWriter::erase_display(int background) {
    start_drawing();
    set_pen(pen_.value_or(Attribute{}).with_background(background));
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

// Sends only the parts of the pen that change; an unknown pen is reset and sent whole.
void FrameWriter::set_pen(Attribute pen) {
    if (pen_ == pen) return;
    const bool known = pen_.has_value();
    bytes_ += csi;
    if (!known) bytes_ += "0;";
    if (!known || pen_->foreground() != pen.foreground()) {
        append_colour(pen.foreground(), false);
        bytes_ += ';';
    }
    if (!known || pen_->background() != pen.background()) {
        append_colour(pen.background(), true);
        bytes_ += ';';
    }
    if (pen.blink() && (!known || !pen_->blink())) bytes_ += "5;";
    if (!pen.blink() && known && pen_->blink()) bytes_ += "25;";
    bytes_.back() = 'm';
    pen_ = pen;
}

void FrameWriter::append_colour(int colour, bool background) {
    if (mode_ == ColourMode::true_colour) {
        const Rgb rgb = vga_palette[static_cast<std::size_t>(colour)];
        bytes_ += background ? "48;2;" : "38;2;";
        append_number(rgb.red);
        bytes_ += ';';
        append_number(rgb.green);
        bytes_ += ';';
        append_number(rgb.blue);
        return;
    }
    const int ansi = ansi_colour(colour);
    if (background) {
        append_number(40 + ansi);
    } else {
        append_number((ansi < 8 ? 30 : 90) + (ansi & 7));
    }
}

void FrameWriter::append_number(int number) {
    bytes_ += std::to_string(number);
}

}  // namespace console::terminal
