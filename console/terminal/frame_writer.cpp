#include "console/terminal/frame_writer.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <string_view>
#include <utility>

#include "console/terminal/control_sequences.hpp"

namespace console::terminal {

namespace {

// Sending a few unchanged cells again costs less than a cursor move over them.
constexpr int longest_resent_gap = 4;
// Fewer changed blanks than this are cheaper to write than to erase.
constexpr int shortest_erased_run = 4;
// The length of a frame that nothing gives up.
constexpr std::size_t no_limit = std::numeric_limits<std::size_t>::max();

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

// The blank most cells of the looks show: the one to erase the terminal with. Of blanks as
// common as each other, the one of the lowest background wins.
std::optional<Pen> most_common_blank(std::span<const Look> looks) {
    std::array<int, 17> counts{};  // by background, the terminal's own colour first
    std::array<std::optional<Pen>, 17> pens{};
    for (const Look& look : looks) {
        if (!look.is_blank()) continue;
        const auto index = static_cast<std::size_t>(look.pen.background + 1);
        ++counts[index];
        if (!pens[index]) pens[index] = look.pen;
    }
    const auto most = std::max_element(counts.begin(), counts.end());
    if (*most == 0) return std::nullopt;
    return pens[static_cast<std::size_t>(most - counts.begin())];
}

}  // namespace

// ---- FrameWriter ------------------------------------------------------------------------------

std::string bell_code(std::uint64_t bells) {
    return std::string(bells, bell);
}

void FrameWriter::forget() {
    pen_.reset();
    cursor_.reset();
    caret_visible_.reset();
}

void FrameWriter::begin(int terminal_columns) {
    columns_ = terminal_columns;
}

void FrameWriter::move_to(model::Position position) {
    wanted_ = position;
}

void FrameWriter::put(const Look& look) {
    hide_caret();
    place_cursor();
    // A blank needs only the right background; the foreground and blink the pen has will do.
    if (look.is_blank()) {
        set_pen(pen_.value_or(look.pen).with_background(look.pen.background));
    } else {
        set_pen(look.pen);
    }
    profile_.encoder.append(bytes_, look.glyph);
    // Auto-wrap is off, so the last column holds the cursor. Some UTF-8 terminals draw
    // characters beyond ASCII two columns wide. Where the cursor stands then is left to the next
    // move.
    ++wanted_.column;
    if (wanted_.column < columns_ && (look.glyph < 0x80 || !profile_.encoder.is_utf8())) {
        cursor_ = wanted_;
    } else {
        cursor_.reset();
    }
}

void FrameWriter::erase_line(const Pen& blank) {
    assert(profile_.erases_in(blank.background));
    hide_caret();
    place_cursor();
    set_erasing_pen(blank);
    bytes_ += erase_to_line_end;
}

void FrameWriter::erase_display(const Pen& blank) {
    assert(profile_.erases_in(blank.background));
    hide_caret();
    set_erasing_pen(blank);
    bytes_ += erase_whole_display;
}

// Some terminals (xterm among them) give erased cells the pen's foreground too, and draw the
// cursor on such a cell in it. An erase to the terminal's own background leaves the terminal's
// normal screen, so it resets the whole pen; an erase in colours keeps the text's foreground,
// which the cursor then shows on the page.
void FrameWriter::set_erasing_pen(const Pen& blank) {
    if (blank.background == Pen::terminal_colour) {
        set_pen(Pen{});
    } else {
        set_pen(pen_.value_or(blank).with_background(blank.background));
    }
}

std::string FrameWriter::finish(std::optional<model::Position> caret, std::uint64_t bells) {
    if (caret) {
        move_to(*caret);
        place_cursor();
    }
    set_caret_visible(caret.has_value());
    bytes_ += bell_code(bells);
    return std::exchange(bytes_, {});
}

// The caret stays hidden while the frame draws, so it does not flicker across the terminal.
void FrameWriter::hide_caret() {
    set_caret_visible(false);
}

void FrameWriter::set_caret_visible(bool visible) {
    if (caret_visible_ == visible) return;
    bytes_ += visible ? show_cursor : hide_cursor;
    caret_visible_ = visible;
}

void FrameWriter::place_cursor() {
    if (cursor_ == wanted_) return;
    assert(wanted_.column >= 0 && wanted_.column < columns_ && wanted_.row >= 0);
    append_cursor_position(bytes_, wanted_.row + 1, wanted_.column + 1);
    cursor_ = wanted_;
}

// Sends only the parts of the pen that change; an unknown pen is reset and sent whole. The
// terminal's own colours are the reset itself.
void FrameWriter::set_pen(const Pen& pen) {
    if (pen_ == pen) return;
    const bool known = pen_.has_value();
    if (pen == Pen{}) {
        bytes_ += default_pen;
        pen_ = pen;
        return;
    }
    bytes_ += csi;
    if (!known) bytes_ += "0;";
    if (!known || pen_->foreground != pen.foreground) {
        append_colour(pen.foreground, false);
        bytes_ += ';';
    }
    if (!known || pen_->background != pen.background) {
        append_colour(pen.background, true);
        bytes_ += ';';
    }
    if (pen.blink && (!known || !pen_->blink)) bytes_ += "5;";
    if (!pen.blink && known && pen_->blink) bytes_ += "25;";
    bytes_.back() = 'm';
    pen_ = pen;
}

void FrameWriter::append_colour(int colour, bool background) {
    if (colour == Pen::terminal_colour) {
        append_number(background ? 49 : 39);
        return;
    }
    if (profile_.colours == ColourMode::true_colour) {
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
    const int base = background ? 40 : 30;
    append_number((ansi < 8 ? base : base + 60) + (ansi & 7));
}

void FrameWriter::append_number(int number) {
    bytes_ += std::to_string(number);
}

// ---- ShadowGrid -------------------------------------------------------------------------------

bool ShadowGrid::holds(int terminal_columns, int terminal_rows, int columns, int rows,
                       std::optional<Pen> outside) const {
    return terminal_columns_ == terminal_columns && terminal_rows_ == terminal_rows &&
           columns_ == columns && rows_ == rows && outside_ == outside;
}

void ShadowGrid::start_over(int terminal_columns, int terminal_rows, int columns, int rows,
                            std::optional<Pen> outside) {
    terminal_columns_ = terminal_columns;
    terminal_rows_ = terminal_rows;
    columns_ = columns;
    rows_ = rows;
    outside_ = outside;
    shown_.resize(static_cast<std::size_t>(columns * rows));
    writer_.forget();
    unknown_ = true;
}

// A frame can change only the cells that differ, or erase the terminal to the most common blank
// and draw every other cell. Erasing wins after a clear, and when a new page comes in new colours
// (every cell differs then, and the erase leaves the page's blanks already drawn); the shorter
// of the two frames goes out (the erasing one only when it is shorter). A terminal of unknown
// content starts from an erase. The erasing frame is given up as soon as it cannot be the
// shorter, so a frame that changes a few cells costs little more than those cells. Either way
// the terminal shows the looks afterwards.
void ShadowGrid::draw(std::span<const Look> looks) {
    assert(looks.size() == shown_.size());
    writer_.begin(terminal_columns_);
    const std::optional<Pen> blank = erase_pen(looks);
    if (unknown_) {
        unknown_ = false;
        const Pen erased = blank.value_or(Pen{});
        draw_erased(writer_, looks, erased, no_limit);
        paint_outside(erased);
    } else if (!blank) {
        draw_rows(writer_, looks, std::nullopt, no_limit);
    } else {
        FrameWriter erasing = writer_;
        draw_rows(writer_, looks, std::nullopt, no_limit);
        if (draw_erased(erasing, looks, *blank, writer_.size())) writer_ = std::move(erasing);
    }
    std::copy(looks.begin(), looks.end(), shown_.begin());
}

// The most common blank of the looks, where an erase of the whole terminal may show it; else
// the outside pen, where the terminal can erase in it.
std::optional<Pen> ShadowGrid::erase_pen(std::span<const Look> looks) const {
    const std::optional<Pen> blank = most_common_blank(looks);
    const bool whole_terminal = columns_ == terminal_columns_ && rows_ == terminal_rows_;
    if (blank && may_erase_with(*blank, whole_terminal)) return blank;
    if (outside_ && writer_.profile().erases_in(outside_->background)) return outside_;
    return std::nullopt;
}

// The rest of each row of the area, then the rows below it, to the terminal's edges: erased
// where the terminal erases in the outside pen, else written as blanks. A terminal larger than
// a screen can be is painted as far as a screen reaches.
void ShadowGrid::paint_outside(const Pen& erased) {
    if (!outside_ || outside_->background == erased.background) return;
    const Look blank{U' ', *outside_};
    const int right = std::min(terminal_columns_, model::Screen::largest_side);
    const int bottom = std::min(terminal_rows_, model::Screen::largest_side);
    for (int row = 0; row < bottom; ++row) {
        const int start = row < rows_ ? columns_ : 0;
        if (start >= right) continue;
        writer_.move_to({start, row});
        if (writer_.profile().erases_in(outside_->background)) {
            writer_.erase_line(*outside_);
            continue;
        }
        for (int column = start; column < right; ++column) writer_.put(blank);
    }
}

std::string ShadowGrid::finish(std::optional<model::Position> caret, std::uint64_t bells) {
    return writer_.finish(caret, bells);
}

// Erases the whole terminal to the blank, then draws the looks.
bool ShadowGrid::draw_erased(FrameWriter& writer, std::span<const Look> looks, const Pen& blank,
                             std::size_t limit) const {
    if (limit == 0) return false;
    writer.erase_display(blank);
    return draw_rows(writer, looks, Look{U' ', blank}, limit);
}

bool ShadowGrid::draw_rows(FrameWriter& writer, std::span<const Look> looks,
                           std::optional<Look> erased_to, std::size_t limit) const {
    for (int row = 0; row < rows_ && writer.size() < limit; ++row) {
        draw_row(writer, row,
                 looks.subspan(static_cast<std::size_t>(row * columns_),
                               static_cast<std::size_t>(columns_)),
                 erased_to);
    }
    return writer.size() < limit;
}

// Draws the cells of a row that differ from what the terminal shows. Where the row ends in
// blanks of one look, one erase to the end of the line shows them, unless writing the few of
// them that changed is shorter.
void ShadowGrid::draw_row(FrameWriter& writer, int row, std::span<const Look> looks,
                          std::optional<Look> erased_to) const {
    const auto look_at = [&](int column) { return looks[static_cast<std::size_t>(column)]; };
    const auto shown_at = [&](int column) {
        return erased_to ? *erased_to : shown_[static_cast<std::size_t>(row * columns_ + column)];
    };
    // Most rows of a frame show their looks already: one look over them is all they cost.
    const bool already_shown =
        erased_to ? std::all_of(looks.begin(), looks.end(),
                                [&](const Look& look) { return look == *erased_to; })
                  : std::equal(looks.begin(), looks.end(),
                               shown_.begin() + static_cast<std::ptrdiff_t>(row * columns_));
    if (already_shown) return;
    const Look last = look_at(columns_ - 1);
    int tail = columns_;
    if (last.is_blank() && may_erase_with(last.pen, columns_ == terminal_columns_)) {
        int start = columns_ - 1;
        while (start > 0 && look_at(start - 1) == last) --start;
        int changed = 0;
        for (int column = start; column < columns_; ++column) {
            if (shown_at(column) != last) ++changed;
        }
        if (changed >= shortest_erased_run) tail = start;
    }

    for (int column = 0; column < tail; ++column) {
        const Look look = look_at(column);
        if (shown_at(column) == look) continue;
        const std::optional<model::Position> cursor = writer.cursor();
        if (cursor && cursor->row == row && cursor->column < column &&
            column - cursor->column <= longest_resent_gap) {
            writer.move_to(*cursor);
            for (int unchanged = cursor->column; unchanged < column; ++unchanged) {
                writer.put(look_at(unchanged));
            }
        } else {
            writer.move_to({column, row});
        }
        writer.put(look);
    }

    for (int column = tail; column < columns_; ++column) {
        if (shown_at(column) == last) continue;
        writer.move_to({column, row});
        writer.erase_line(last.pen);
        break;
    }
}

// An erase paints to the terminal's edge in the pen's background, so it may reach beyond the
// area only where the terminal shows that background there anyway. A terminal without
// background-colour erase paints its own background instead, so there only blanks of that one
// are erased; the others are written.
bool ShadowGrid::may_erase_with(const Pen& pen, bool to_terminal_edge) const {
    if (!writer_.profile().erases_in(pen.background)) return false;
    return !outside_ || to_terminal_edge || pen.background == outside_->background;
}

}  // namespace console::terminal
