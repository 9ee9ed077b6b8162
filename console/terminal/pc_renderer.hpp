// The terminal as the display of a screen model. The renderer remembers what the terminal
// shows, and each frame sends only what differs from the model: the cells that changed, erases
// where a row or the whole screen ends in blanks, the bells rung since, the cursor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/pc/screen.hpp"
#include "console/terminal/frame_writer.hpp"

namespace console::terminal {

class Renderer {
public:
    explicit Renderer(TerminalProfile profile) : writer_(std::move(profile)) {}

    // The bytes that bring the terminal to the model; empty when nothing changed. The model is
    // shown from the terminal's top-left corner and cut at its edges. The terminal never wraps
    // or scrolls for us: every cell is reached by a cursor move, with auto-wrap off.
    std::string frame(const Screen& model, int terminal_columns, int terminal_rows);

    // What the terminal shows is unknown now: the next frame repaints it all.
    void invalidate();

private:
    // A repaint is due when any of these changes.
    struct Geometry {
        int terminal_columns = 0;
        int terminal_rows = 0;
        int model_columns = 0;
        int model_rows = 0;
        int visible_columns() const;
        int visible_rows() const;
        friend bool operator==(const Geometry&, const Geometry&) = default;
    };

    void draw_shorter(const Screen& model, int background);
    void draw_rows(const Screen& model);
    void erase_display(int background);
    void draw_row(const Screen& model, int row);
    Cell& shown(int column, int row);

    FrameWriter writer_;
    std::optional<Geometry> geometry_;
    // The appearance of every visible cell as the terminal shows it, row by row.
    std::vector<Cell> shown_;
    std::uint64_t bells_ = 0;
};

}  // namespace console::terminal
