/*
 * Draws the PC screen model into a console screen buffer, offset by the window's top-left cell.
 * Each show lets the frame work out which rectangle changed, writes that, sounds at most one beep
 * and then places the cursor. The free functions query the console itself for its window and for
 * the colours in use at its cursor.
 */
#include "console/win32/console_display.hpp"

namespace console::win32 {

namespace {

// The system's beep rather than a BEL written to the console, which Wine's console host drops.
// Beep waits for its tone to end, so the bells of one frame sound as one beep.
constexpr DWORD beep_frequency = 750;
constexpr DWORD beep_milliseconds = 100;

}  // namespace

ConsoleDisplay::ConsoleDisplay(HANDLE output, COORD window_origin)
    : output_(output), origin_(window_origin) {}

void ConsoleDisplay::show(const model::Screen& screen) {
    // The region is shifted by the origin while the source position stays in screen cells: with
    // the origin at row 100, changed row 3 is read from row 3 of the frame and written to row 103.
    if (const auto changed = frame_.update(screen)) {
        SMALL_RECT region{static_cast<SHORT>(origin_.X + changed->Left),
                          static_cast<SHORT>(origin_.Y + changed->Top),
                          static_cast<SHORT>(origin_.X + changed->Right),
                          static_cast<SHORT>(origin_.Y + changed->Bottom)};
        ::WriteConsoleOutputW(output_, frame_.cells().data(), frame_.size(),
                              COORD{changed->Left, changed->Top}, &region);
    }
    // The model's bell count only has to exceed the count last seen: going from 2 to 5 gives one
    // beep, and storing 5 keeps the next frame silent.
    if (screen.bells() > bells_rung_) {
        ::Beep(beep_frequency, beep_milliseconds);
        bells_rung_ = screen.bells();
    }
    const model::Position cursor = screen.cursor();
    ::SetConsoleCursorPosition(output_, COORD{static_cast<SHORT>(origin_.X + cursor.column),
                                              static_cast<SHORT>(origin_.Y + cursor.row)});
}

std::optional<std::pair<int, int>> ConsoleDisplay::size() const {
    const auto window = console_window(output_);
    if (!window) return std::nullopt;
    return std::pair{window->columns, window->rows};
}

std::optional<ConsoleWindow> console_window(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(output, &info)) return std::nullopt;
    // The window's edges are inclusive, hence the + 1: Left 0 and Right 79 make 80 columns.
    return ConsoleWindow{info.srWindow.Right - info.srWindow.Left + 1,
                         info.srWindow.Bottom - info.srWindow.Top + 1,
                         COORD{info.srWindow.Left, info.srWindow.Top}};
}

model::Attribute attribute_under_cursor(HANDLE output) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // Stays in place as the answer if the buffer information cannot be read.
    WORD attribute = model::light_grey_on_black.value();
    DWORD got = 0;
    if (::GetConsoleScreenBufferInfo(output, &info)) {
        ::ReadConsoleOutputAttribute(output, &attribute, 1, info.dwCursorPosition, &got);
    }
    // Keeps the seven colour bits, so 0x87 becomes 0x07.
    return model::Attribute(static_cast<std::uint8_t>(attribute & 0x7F));
}

}  // namespace console::win32
