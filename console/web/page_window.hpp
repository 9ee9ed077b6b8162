// The text window as a window in the page: a title bar with the window's title and a close
// button, the 80 by 25 cells in Windows-1252, the caret at the cursor while a key is awaited,
// and scroll bars over the cells when the user makes the window smaller than its buffer. The
// page draws it and reports what the user does to it; this side hands over the model.
#pragma once

#include <cstdint>
#include <vector>

#include "console/device.hpp"
#include "console/web/page_events.hpp"

namespace console::web {

// The character a window cell shows: its Windows-1252 character, a blank for a byte the set
// has no character for (the control bytes, the unassigned ones), as the desktop window draws it.
char32_t window_glyph(unsigned char byte);

class PageWindowDevice final : public WindowDevice {
public:
    void create(const model::TextWindow& window) override;
    void show(const model::TextWindow& window) override;
    void beep() override;
    void pump(WindowEvents& events, bool wait) override;

private:
    std::vector<std::uint32_t> cells_;
};

// Hands one page event to the window's console; false when it asked for the window to close,
// and the events after it are left alone.
bool deliver(const PageEvent& event, WindowEvents& events);

}  // namespace console::web
