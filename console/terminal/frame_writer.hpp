// The bytes of one frame for the terminal. The writer remembers the terminal's pen (the
// attribute new text takes) and cursor from frame to frame, so a colour or cursor code goes out
// only when it changes something.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "console/pc/cell.hpp"
#include "console/pc/screen.hpp"
#include "console/terminal/pen.hpp"
#include "console/terminal/profile.hpp"

namespace console::terminal {

// What a cell looks like on the terminal. A blank shows nothing but its background, so every
// blank of one background looks the same: byte ' ', the background, no foreground or blink (a
// blank of the PC's normal screen keeps attribute 7: its background is the terminal's own).
Cell appearance(const Cell& cell);
bool is_blank(const Cell& appearance);
// The blank that shows this terminal background (a PC colour 0-7, or default_colour).
Cell blank_in(int background);

class FrameWriter {
public:
    explicit FrameWriter(TerminalProfile profile) : profile_(std::move(profile)) {}

    const TerminalProfile& profile() const { return profile_; }

    // The terminal's pen and cursor are unknown, as after something else wrote to it.
    void forget();
    // Starts a frame for a terminal of this width.
    void begin(int terminal_columns);

    // Where the next output goes; the cursor code goes out only if something is drawn there.
    void move_to(Position position);
    // Shows an appearance at the cursor, which moves one column on.
    void put(const Cell& appearance);
    // Blanks the cursor's row from the cursor to the terminal's edge, in this terminal
    // background, which the profile must be able to erase in.
    void erase_line(int background);
    // Blanks the whole terminal in this terminal background; the cursor stays.
    void erase_display(int background);

    // How many bytes the frame has so far.
    std::size_t size() const { return bytes_.size(); }

    // Leaves the cursor visible at the position, rings the bells and returns the frame's bytes.
    std::string finish(Position cursor, std::uint64_t bells);

private:
    void start_drawing();
    void place_cursor();
    void set_pen(const TerminalPen& pen);
    void set_background(int background);
    void append_number(int number);

    TerminalProfile profile_;
    int columns_ = 0;
    std::string bytes_;
    bool drawing_ = false;
    std::optional<TerminalPen> pen_;
    // Where the terminal's cursor is, when known, and where the next output goes.
    std::optional<Position> cursor_;
    Position wanted_;
};

}  // namespace console::terminal
