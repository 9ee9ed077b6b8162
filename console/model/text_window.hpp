// The text window of the window programs as a model: an 80 by 25 buffer of one-byte cells with
// a cursor, the title, the queue of typed characters, the part of the buffer the window shows,
// and the window's life. A device renders it and feeds it keys; it knows no device.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "console/model/screen.hpp"
#include "console/model/window_byte_rules.hpp"

namespace console::model {

enum class WindowState : std::uint8_t {
    prepared,  // titled, never shown
    open,      // shown, the program runs
    inactive,  // the program has ended, the window stays until the user closes it
    closed,
};

class TextWindow {
public:
    static constexpr int width = 80;
    static constexpr int height = 25;
    static constexpr std::size_t key_capacity = 64;
    static constexpr std::size_t title_capacity = 79;

    explicit TextWindow(WindowKind kind);

    WindowKind kind() const { return kind_; }

    // The buffer. Columns and rows count from 0.
    unsigned char byte_at(int column, int row) const { return buffer_.at(column, row).byte; }
    Position cursor() const { return buffer_.cursor(); }
    // How many times the bell has rung; a device beeps for every new one.
    std::uint64_t bells() const { return buffer_.bells(); }
    void write(std::string_view bytes);
    // Every cell blank, the cursor home and the view back at the top left.
    void clear();

    // The title is the program's path, cut to what the caption holds.
    void set_program_path(std::string_view path);
    std::string title() const;

    // Characters typed and not yet read, oldest first.
    bool queue(unsigned char character);  // false when the queue is full and it was dropped
    std::optional<unsigned char> take();
    bool has_keys() const { return !keys_.empty(); }

    // The view: how many whole cells the window shows and which cell is at its top left. The
    // view always lies inside the buffer.
    void set_visible(int columns, int rows);
    int visible_columns() const { return visible_columns_; }
    int visible_rows() const { return visible_rows_; }
    Position view_origin() const { return view_origin_; }
    void set_view_origin(Position origin);
    void move_view(int columns, int rows);
    // Scrolls the view just enough to show the cursor cell.
    void follow_cursor();

    // True while the program waits for a key; the window then shows its caret at the cursor.
    bool reading_key() const { return reading_key_; }
    void set_reading_key(bool reading);

    WindowState state() const { return state_; }
    // First use: the window appears.
    void open();
    // The program has ended; a window that was never shown stays unshown.
    void end_program();
    void close();

    // Grows with every change a device shows: cells, cursor, title, view, caret and state.
    std::uint64_t version() const { return buffer_.version() + changes_; }

private:
    void set_state(WindowState state);
    void changed() { ++changes_; }

    WindowKind kind_;
    Screen buffer_;
    std::string program_path_;
    std::deque<unsigned char> keys_;
    int visible_columns_ = width;
    int visible_rows_ = height;
    Position view_origin_;
    bool reading_key_ = false;
    WindowState state_ = WindowState::prepared;
    std::uint64_t changes_ = 0;
};

}  // namespace console::model
