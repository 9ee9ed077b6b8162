// The one way a frame reaches the terminal, for the PC screen and the text window alike: what
// the terminal shows is remembered cell by cell, and each frame sends only what differs from
// the looks a renderer asks for. The writer remembers the terminal's pen (the colours new text
// takes), cursor and caret from frame to frame, so a colour or cursor code goes out only when
// it changes something, and it rings the bells rung since the last frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "console/model/screen.hpp"
#include "console/terminal/profile.hpp"

namespace console::terminal {

// The colours a terminal draws with: PC colour numbers 0-15, or the terminal's own colours.
// Small, since a renderer keeps one for every cell of the terminal twice over.
struct Pen {
    static constexpr int terminal_colour = -1;

    constexpr Pen() = default;
    constexpr Pen(int foreground_colour, int background_colour, bool blinks)
        : foreground(static_cast<std::int8_t>(foreground_colour)),
          background(static_cast<std::int8_t>(background_colour)),
          blink(blinks) {}

    std::int8_t foreground = terminal_colour;
    std::int8_t background = terminal_colour;
    bool blink = false;

    Pen with_background(int colour) const { return {foreground, colour, blink}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

// What one cell of the terminal shows. A blank shows only its background, so a renderer gives
// every blank of one background the same look.
struct Look {
    char32_t glyph = U' ';
    Pen pen;

    bool is_blank() const { return glyph == U' '; }
    friend bool operator==(const Look&, const Look&) = default;
};

// The terminal's bell, rung this many times.
std::string bell_code(std::uint64_t bells);

// The bytes of a frame: cursor moves, pens, characters, erases, the caret and the bells.
class FrameWriter {
public:
    explicit FrameWriter(TerminalProfile profile) : profile_(std::move(profile)) {}

    const TerminalProfile& profile() const { return profile_; }

    // The terminal's pen, cursor and caret are unknown, as after something else wrote to it.
    void forget();
    // Starts a frame for a terminal of this width.
    void begin(int terminal_columns);

    // Where the next output goes; the cursor code goes out only if something is drawn there.
    void move_to(model::Position position);
    // Where the terminal's cursor stands, when that is known.
    std::optional<model::Position> cursor() const { return cursor_; }
    // Shows a look at the cursor, which moves one column on.
    void put(const Look& look);
    // Blanks the cursor's row from the cursor to the terminal's edge, in the blank's background,
    // which the terminal must erase in (TerminalProfile::erases_in).
    void erase_line(const Pen& blank);
    // Blanks the whole terminal in the blank's background; the cursor stays.
    void erase_display(const Pen& blank);

    // How many bytes the frame has so far.
    std::size_t size() const { return bytes_.size(); }

    // Leaves the caret visible at a position, or hidden without one, rings the bells and returns
    // the frame's bytes.
    std::string finish(std::optional<model::Position> caret, std::uint64_t bells);

private:
    void hide_caret();
    void set_caret_visible(bool visible);
    void place_cursor();
    void set_pen(const Pen& pen);
    void set_erasing_pen(const Pen& blank);
    void append_colour(int colour, bool background);
    void append_number(int number);

    TerminalProfile profile_;
    int columns_ = 0;
    std::string bytes_;
    std::optional<Pen> pen_;
    std::optional<bool> caret_visible_;
    // Where the terminal's cursor is, when known, and where the next output goes.
    std::optional<model::Position> cursor_;
    model::Position wanted_;
};

// What the terminal shows of a renderer's area, from its top-left corner, and the frames that
// bring it to new looks: only the cells that changed, a short run of unchanged cells between
// two changes sent again, a row's blank tail erased, and the whole terminal erased where that
// makes the shorter frame.
class ShadowGrid {
public:
    explicit ShadowGrid(TerminalProfile profile) : writer_(std::move(profile)) {}

    // True while the terminal and the area have the sizes the grid remembers, and the outside
    // its pen.
    bool holds(int terminal_columns, int terminal_rows, int columns, int rows,
               std::optional<Pen> outside) const;
    // Nothing is known of the terminal: the next frame erases it and draws every look. The area
    // is columns by rows from the top-left corner. Outside it, the terminal shows blanks in the
    // outside pen, which that frame paints and no erase may change; without one it may show
    // anything.
    void start_over(int terminal_columns, int terminal_rows, int columns, int rows,
                    std::optional<Pen> outside);
    // What the terminal shows is unknown now: the next frame starts over.
    void invalidate() { terminal_columns_ = 0; }

    // Sends the looks that differ from what the terminal shows, row by row (columns times rows
    // of them). A frame that erases the whole terminal to the most common blank and then draws
    // the rest is tried too, and the shorter of the two goes out.
    void draw(std::span<const Look> looks);
    // Ends the frame: the caret as finish() shows it, then the bells.
    std::string finish(std::optional<model::Position> caret, std::uint64_t bells);

private:
    // These draw a frame with a writer, from what the terminal shows (or, given erased_to, from
    // a terminal that shows nothing but that look), and return false, the frame unfinished, as
    // soon as it has `limit` bytes.
    bool draw_erased(FrameWriter& writer, std::span<const Look> looks, const Pen& blank,
                     std::size_t limit) const;
    bool draw_rows(FrameWriter& writer, std::span<const Look> looks, std::optional<Look> erased_to,
                   std::size_t limit) const;
    void draw_row(FrameWriter& writer, int row, std::span<const Look> looks,
                  std::optional<Look> erased_to) const;
    // Paints the terminal outside the area in the outside pen, after an erase in `erased`.
    void paint_outside(const Pen& erased);
    bool may_erase_with(const Pen& pen, bool to_terminal_edge) const;
    std::optional<Pen> erase_pen(std::span<const Look> looks) const;

    FrameWriter writer_;
    int terminal_columns_ = 0;  // 0 while what the terminal shows is unknown
    int terminal_rows_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::optional<Pen> outside_;
    bool unknown_ = true;
    std::vector<Look> shown_;
};

}  // namespace console::terminal
