/*
 * Hands the page a whole screen of packed cells at each show, and turns page events into PC key
 * codes. Showing also rings the bells counted since the last show. Reading waits on the page until
 * an event yields a code.
 */
#include "console/web/page_screen.hpp"

#include <emscripten.h>

#include <utility>

#include "console/charset/cp437.hpp"
#include "console/pc/key_codes.hpp"
#include "console/web/page_bell.hpp"
#include "console/web/page_events.hpp"

// The subarray is a view of the program's memory, not a copy.
EM_JS(void, mirt_show_screen,
      (const std::uint32_t* cells, int columns, int rows, int cursor_column, int cursor_row), {
          Module["mirt"].showScreen(HEAPU32.subarray(cells >> 2, (cells >> 2) + columns * rows),
                                    columns, rows, cursor_column, cursor_row);
      });

namespace console::web {

// The glyph fills the low 24 bits and the attribute the top 8: 'A' with attribute 0x07 packs to
// 0x07000041.
std::uint32_t page_cell(const model::Cell& cell) {
    return static_cast<std::uint32_t>(charset::cp437_glyph(cell.byte)) |
           static_cast<std::uint32_t>(cell.attribute.value()) << 24;
}

void PageScreen::show(const model::Screen& screen) {
    cells_.resize(static_cast<std::size_t>(screen.width() * screen.height()));
    std::size_t at = 0;
    for (int row = 0; row < screen.height(); ++row) {
        for (int column = 0; column < screen.width(); ++column) {
            cells_[at++] = page_cell(screen.at(column, row));
        }
    }
    mirt_show_screen(cells_.data(), screen.width(), screen.height(), screen.cursor().column,
                     screen.cursor().row);
    // With 5 bells counted and 3 rung, two more ring.
    for (; bells_rung_ < screen.bells(); ++bells_rung_) ring_page_bell();
}

int PageKeys::read_code() {
    // A key with two codes takes two calls; its second goes out before another event is taken.
    if (scan_code_) return *std::exchange(scan_code_, std::nullopt);
    for (;;) {
        const std::optional<PageEvent> event = take_page_event();
        if (!event) {
            wait_for_page_event();
            continue;
        }
        if (event->kind != PageEvent::Kind::key) continue;
        const std::optional<KeyEvent> key = key_event_of(event->key, event->modifiers);
        if (!key) continue;
        const pc::PcKeyCodes codes = pc::pc_key_codes(*key);
        if (codes.count == 0) continue;
        if (codes.count == 2) scan_code_ = codes.codes[1];
        return codes.codes[0];
    }
}

}  // namespace console::web
