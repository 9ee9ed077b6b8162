/*
 * Sends a text window's cells, title, state, view and caret to the page, and brings what the user
 * does there back to the window's console. Output runs from the model through cells_ into one
 * JavaScript call per show. Input is taken one page event at a time by pump and handed on by
 * deliver, until nothing is pending or a close request stops it.
 */
#include "console/web/page_window.hpp"

#include <emscripten.h>

#include <optional>
#include <string>

#include "console/charset/windows_1252.hpp"
#include "console/web/dom_keys.hpp"
#include "console/web/page_bell.hpp"

EM_JS(void, mirt_create_window, (int kind), { Module["mirt"].createWindow(kind); });

// The pointer is a byte address, so shifting it right by 2 gives the index of its first 32-bit
// element. The subarray is a view of the program's memory, not a copy, and its 80 * 25 length must
// match the cells show fills.
EM_JS(void, mirt_show_window,
      (const std::uint32_t* cells, const char* title, int state, int view_column, int view_row,
       int caret_column, int caret_row),
      {
          Module["mirt"].showWindow(HEAPU32.subarray(cells >> 2, (cells >> 2) + 80 * 25),
                                    UTF8ToString(title), state, view_column, view_row, caret_column,
                                    caret_row);
      });

namespace console::web {

char32_t window_glyph(unsigned char byte) {
    return charset::windows_1252_character(byte).value_or(U' ');
}

void PageWindowDevice::create(const model::TextWindow& window) {
    mirt_create_window(static_cast<int>(window.kind()));
    show(window);
}

void PageWindowDevice::show(const model::TextWindow& window) {
    cells_.resize(model::TextWindow::width * model::TextWindow::height);
    std::size_t at = 0;
    for (int row = 0; row < model::TextWindow::height; ++row) {
        for (int column = 0; column < model::TextWindow::width; ++column) {
            cells_[at++] = static_cast<std::uint32_t>(window_glyph(window.byte_at(column, row)));
        }
    }
    // A caret of -1, -1 tells the page that no key is awaited.
    const model::Position caret = window.reading_key() ? window.cursor() : model::Position{-1, -1};
    mirt_show_window(cells_.data(), window.title().c_str(), static_cast<int>(window.state()),
                     window.view_origin().column, window.view_origin().row, caret.column,
                     caret.row);
}

void PageWindowDevice::beep() {
    ring_page_bell();
}

void PageWindowDevice::pump(WindowEvents& events, bool wait) {
    std::optional<PageEvent> event = take_page_event();
    // Waits only when nothing was pending; if there is still no event afterwards, the loop below
    // does not run.
    if (!event && wait) {
        wait_for_page_event();
        event = take_page_event();
    }
    for (; event; event = take_page_event()) {
        if (!deliver(*event, events)) return;
    }
}

bool deliver(const PageEvent& event, WindowEvents& events) {
    switch (event.kind) {
        case PageEvent::Kind::key:
            // Break is tested first, so that it is not typed as a key too.
            if (is_break_key(event.key, event.modifiers)) {
                events.break_pressed();
            } else if (const std::optional<KeyEvent> key =
                           key_event_of(event.key, event.modifiers)) {
                events.typed(*key);
            }
            return true;
        case PageEvent::Kind::close:
            events.close_requested();
            return false;
        case PageEvent::Kind::resize:
            events.resized(event.column, event.row);
            return true;
        case PageEvent::Kind::scroll:
            events.scrolled_to({event.column, event.row});
            return true;
    }
    return true;
}

}  // namespace console::web
