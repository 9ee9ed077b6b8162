// What shows a text window to the user and delivers what the user does to it: a desktop window,
// or the terminal standing in for one. The console drives it; it renders the model and reports
// events, and decides nothing about what they mean.
#pragma once

#include "console/key_event.hpp"
#include "console/window/text_window.hpp"

namespace console {

// What the user did, as a device reports it while it is pumped.
class WindowEvents {
public:
    // Every key press as it is, Alt+F4 included; the console decides what it means.
    virtual void typed(const KeyEvent& key) = 0;
    // Ctrl+Break, which has no character and is not a key a program can read.
    virtual void break_pressed() = 0;
    // The user closed the window, or the terminal standing in for it hung up.
    virtual void close_requested() = 0;
    // The window now shows this many whole cells.
    virtual void resized(int visible_columns, int visible_rows) = 0;
    // The scroll bars put this cell at the top left of the view.
    virtual void scrolled_to(Position view_origin) = 0;

protected:
    ~WindowEvents() = default;
};

class WindowDevice {
public:
    virtual ~WindowDevice() = default;
    // Makes the window and shows it with the model's title and cells; called once, at first use.
    // The model stays valid while the device is used, so it may keep it to repaint from.
    virtual void create(const TextWindow& window) = 0;
    // Brings what the user sees up to date with the model: cells from the view origin, title,
    // the caret at the cursor while the model is reading a key and the window has the focus. A
    // closed model means the window is taken down.
    virtual void show(const TextWindow& window) = 0;
    virtual void beep() = 0;
    // Reports the events that are pending. With wait, blocks until there is at least one when
    // none is pending; a window that cannot deliver any more (a hung-up terminal) reports a
    // close request rather than blocking for ever.
    virtual void pump(WindowEvents& events, bool wait) = 0;
    // Whether a plain key (Escape, Enter, q) also closes the window once it is inactive: for a
    // window without a close gesture that surely reaches it, as a terminal is under a desktop
    // whose window manager takes Alt+F4 for itself.
    virtual bool closes_inactive_on_plain_key() const { return false; }
};

}  // namespace console
