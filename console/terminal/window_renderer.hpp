// The terminal as the display of a text window. The renderer remembers what the terminal
// shows, and each frame sends only the cells that differ from the window's view, then puts the
// caret at the cursor while a key is awaited and hides it otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/pc/screen.hpp"
#include "console/terminal/profile.hpp"
#include "console/window/text_window.hpp"

namespace console::terminal {

// What a window cell shows for its byte: the Windows-1252 character; a blank for byte 0 and a
// box for the other control bytes and the unassigned ones, which have no character to show.
char32_t window_glyph(unsigned char byte);

class WindowRenderer {
public:
    explicit WindowRenderer(TerminalProfile profile) : profile_(std::move(profile)) {}

    // The bytes that bring the terminal to the window; empty when nothing changed. The view
    // stands at the terminal's top-left corner, cut at its edges; the rest of a larger terminal
    // is blank in its default colours. Every cell is reached by a cursor move, so the terminal
    // never wraps or scrolls for us.
    std::string frame(const TextWindow& window, int terminal_columns, int terminal_rows);

    // What the terminal shows is unknown now: the next frame repaints it all.
    void invalidate() { columns_ = 0; }

    // The colours of a cell: the window's, or the terminal's own around the window.
    enum class Pen : std::uint8_t { terminal_default, black_on_white };

private:
    struct Look {
        char32_t glyph = U' ';
        Pen pen = Pen::terminal_default;
        friend bool operator==(const Look&, const Look&) = default;
    };

    void start_over(int terminal_columns, int terminal_rows);
    void draw_row(int row, const std::vector<Look>& looks);
    // Erases from a column to the end of the row when that is the shorter way to blank it.
    bool erase_tail(int row, int from, const std::vector<Look>& looks);
    void draw(Position at, const Look& look);
    void move_to(Position at);
    void set_pen(Pen pen);
    void set_caret_visible(bool visible);
    // The part of the terminal the window can take, from its top-left corner.
    int drawn_columns() const;
    int drawn_rows() const;
    Look& shown(Position at);

    TerminalProfile profile_;
    int columns_ = 0;  // 0 while what the terminal shows is unknown
    int rows_ = 0;
    std::vector<Look> shown_;
    std::optional<Pen> pen_;
    std::optional<Position> cursor_;
    std::optional<bool> caret_visible_;
    std::string bytes_;
};

}  // namespace console::terminal
