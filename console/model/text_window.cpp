/*
 * Written bytes pass one at a time through the window's byte rules into the buffer, which counts
 * its own changes; title, view, caret and state changes are counted here, and version() adds the
 * two. View moves end in set_view_origin and state moves in set_state, which count nothing when
 * the value stays the same. Writing leaves the view where it is, so showing the cursor takes a
 * follow_cursor call afterwards. Typed keys wait in a bounded queue that does not affect the
 * version.
 */
#include "console/model/text_window.hpp"

#include <algorithm>

#include "core/utf8.hpp"

namespace console::model {

namespace {

// At most `limit` bytes of a UTF-8 text, never ending inside a character.
std::string_view cut_at_character(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // text[end] is the first byte dropped: with limit 79 and a two-byte character at 78 and 79,
    // end steps back to 78 and the whole character goes.
    std::size_t end = limit;
    while (end > 0 && core::is_utf8_continuation(static_cast<unsigned char>(text[end]))) --end;
    return text.substr(0, end);
}

}  // namespace

TextWindow::TextWindow(WindowKind kind) : kind_(kind), buffer_(width, height) {}

void TextWindow::write(std::string_view bytes) {
    for (const char byte : bytes) {
        write_window_byte(buffer_, kind_, static_cast<unsigned char>(byte));
    }
}

void TextWindow::clear() {
    buffer_.clear();
    set_view_origin({});
}

void TextWindow::set_program_path(std::string_view path) {
    program_path_ = cut_at_character(path, title_capacity);
    changed();
}

std::string TextWindow::title() const {
    if (state_ == WindowState::inactive) return "(Inactive " + program_path_ + ")";
    return program_path_;
}

bool TextWindow::queue(unsigned char character) {
    // When full, the new key is lost and the older ones keep their order.
    if (keys_.size() >= key_capacity) return false;
    keys_.push_back(character);
    return true;
}

std::optional<unsigned char> TextWindow::take() {
    if (keys_.empty()) return std::nullopt;
    const unsigned char oldest = keys_.front();
    keys_.pop_front();
    return oldest;
}

void TextWindow::set_visible(int columns, int rows) {
    columns = std::clamp(columns, 1, width);
    rows = std::clamp(rows, 1, height);
    if (columns == visible_columns_ && rows == visible_rows_) return;
    visible_columns_ = columns;
    visible_rows_ = rows;
    changed();
    // A larger view allows less scrolling: going from 60 to 80 columns pulls an origin of 20 back
    // to 0.
    set_view_origin(view_origin_);
}

// The one place that moves the view, so it can never leave the buffer.
void TextWindow::set_view_origin(Position origin) {
    origin.column = std::clamp(origin.column, 0, width - visible_columns_);
    origin.row = std::clamp(origin.row, 0, height - visible_rows_);
    if (origin == view_origin_) return;
    view_origin_ = origin;
    changed();
}

void TextWindow::move_view(int columns, int rows) {
    set_view_origin({view_origin_.column + columns, view_origin_.row + rows});
}

void TextWindow::follow_cursor() {
    const Position cursor = buffer_.cursor();
    Position origin = view_origin_;
    // With 40 columns visible, origin 0 and the cursor in column 50, the range is 11 to 50, so the
    // origin becomes 11.
    origin.column = std::clamp(origin.column, cursor.column - visible_columns_ + 1, cursor.column);
    origin.row = std::clamp(origin.row, cursor.row - visible_rows_ + 1, cursor.row);
    set_view_origin(origin);
}

void TextWindow::set_reading_key(bool reading) {
    if (reading == reading_key_) return;
    reading_key_ = reading;
    changed();
}

void TextWindow::open() {
    if (state_ == WindowState::prepared) set_state(WindowState::open);
}

void TextWindow::end_program() {
    if (state_ == WindowState::open) set_state(WindowState::inactive);
}

void TextWindow::close() {
    // Accepted from any state and final, since open and end_program each require an earlier state.
    set_state(WindowState::closed);
}

void TextWindow::set_state(WindowState state) {
    if (state == state_) return;
    state_ = state;
    changed();
}

}  // namespace console::model
