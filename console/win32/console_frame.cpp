/*
 * Translates the screen model into console cells and keeps them as the record of what was last
 * handed out. Each update compares every cell with that record, stores the differences and grows a
 * rectangle around them.
 */
#include "console/win32/console_frame.hpp"

#include <algorithm>

#include "console/charset/cp437.hpp"

namespace console::win32 {

namespace {

constexpr WORD colour_bits = 0x7F;

bool same(const CHAR_INFO& a, const CHAR_INFO& b) {
    return a.Char.UnicodeChar == b.Char.UnicodeChar && a.Attributes == b.Attributes;
}

}  // namespace

// Every character of code page 437 lies in the Basic Multilingual Plane, so one UTF-16 unit
// holds it.
CHAR_INFO console_cell(const model::Cell& cell) {
    CHAR_INFO shown{};
    shown.Char.UnicodeChar = static_cast<WCHAR>(charset::cp437_glyph(cell.byte));
    shown.Attributes = static_cast<WORD>(cell.attribute.value() & colour_bits);
    return shown;
}

std::optional<SMALL_RECT> ConsoleFrame::update(const model::Screen& screen) {
    const COORD size{static_cast<SHORT>(screen.width()), static_cast<SHORT>(screen.height())};
    // The size starts as 0 by 0, so the first update of a screen with cells counts as a change of
    // size.
    const bool whole = size.X != size_.X || size.Y != size_.Y;
    if (whole) {
        size_ = size;
        cells_.assign(static_cast<std::size_t>(size.X) * static_cast<std::size_t>(size.Y), {});
    }
    // Starts inside out, so the first changed cell sets all four edges. Changes at column 5, row 2
    // and column 9, row 1 give Left 5, Top 1, Right 9, Bottom 2.
    SMALL_RECT changed{size.X, size.Y, -1, -1};
    for (SHORT row = 0; row < size.Y; ++row) {
        for (SHORT column = 0; column < size.X; ++column) {
            const CHAR_INFO cell = console_cell(screen.at(column, row));
            CHAR_INFO& shown = cells_[static_cast<std::size_t>(row) * size.X + column];
            // After a change of size even a cell equal to its blank record must count, since the
            // whole screen has to be covered.
            if (!whole && same(cell, shown)) continue;
            shown = cell;
            changed.Left = std::min(changed.Left, column);
            changed.Top = std::min(changed.Top, row);
            changed.Right = std::max(changed.Right, column);
            changed.Bottom = std::max(changed.Bottom, row);
        }
    }
    // Right is still -1 only if no cell was taken as changed.
    if (changed.Right < 0) return std::nullopt;
    return changed;
}

}  // namespace console::win32
