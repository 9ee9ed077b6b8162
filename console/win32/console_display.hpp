// The PC screen model shown on a Windows console screen buffer, in the console's window: the
// changed cells in one output call, the cursor placed where the model has it, the bell rung
// once a frame in which it rang.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <utility>

#include "console/device.hpp"
#include "console/win32/console_frame.hpp"

namespace console::win32 {

class ConsoleDisplay final : public Display {
public:
    // The buffer stays the caller's; the model is shown from the window's top-left cell.
    ConsoleDisplay(HANDLE output, COORD window_origin);
    void show(const model::Screen& screen) override;
    // The console window's size now: a resized window gives the next page its new size.
    std::optional<std::pair<int, int>> size() const override;

private:
    HANDLE output_;
    COORD origin_;
    ConsoleFrame frame_;
    std::uint64_t bells_rung_ = 0;
};

// The console's window: its size in cells and its top-left cell in the screen buffer.
struct ConsoleWindow {
    int columns = 0;
    int rows = 0;
    COORD origin{0, 0};
};
// Nothing when the handle is no console screen buffer.
std::optional<ConsoleWindow> console_window(HANDLE output);

// The attribute of the cell under the console's cursor, as the PC's (blink cleared).
model::Attribute attribute_under_cursor(HANDLE output);

}  // namespace console::win32
