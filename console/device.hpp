// Everything a device supplies, in one place: what a platform implements to show the programs'
// screens and deliver their keys. The PC console needs a Display for its screen model and a
// KeySource for its key codes; the text window needs a WindowDevice, which reports what the
// user did through WindowEvents. The terminal, the desktop window and the Windows console and
// window implement them; the models and consoles above know no device but through these.
#pragma once

#include <optional>
#include <utility>

#include "console/key_event.hpp"
#include "console/model/screen.hpp"
#include "console/model/text_window.hpp"

namespace console {

// ---- The PC console --------------------------------------------------------------------------

// What shows a screen model to the user: a terminal, a console, or nothing at all.
class Display {
public:
    virtual ~Display() = default;
    // Brings what the user sees up to date with the model.
    virtual void show(const model::Screen& screen) = 0;
    // The columns and rows the display has now, which the next clear takes on, as a PC's mode
    // set does; nothing where it cannot tell, and the screen keeps its size.
    virtual std::optional<std::pair<int, int>> size() const { return std::nullopt; }
};

// Returned once the keyboard has no more input to give (a hang-up, or the end of a pipe).
inline constexpr int end_of_input = -1;

// Where the PC key codes of a console come from: the terminal, a pipe, or a test.
class KeySource {
public:
    virtual ~KeySource() = default;
    // Waits for the next key code, 0 to 255, or returns end_of_input. A key without a
    // character gives 0 first and its scan code on the next call.
    virtual int read_code() = 0;
};

// ---- The text window -------------------------------------------------------------------------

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
    virtual void scrolled_to(model::Position view_origin) = 0;

protected:
    ~WindowEvents() = default;
};

// What shows a text window to the user and delivers what the user does to it: a desktop window,
// or the terminal standing in for one. The console drives it; it renders the model and reports
// events, and decides nothing about what they mean.
class WindowDevice {
public:
    virtual ~WindowDevice() = default;
    // Makes the window and shows it with the model's title and cells; called once, at first use.
    // The model stays valid while the device is used, so it may keep it to repaint from.
    virtual void create(const model::TextWindow& window) = 0;
    // Brings what the user sees up to date with the model: cells from the view origin, title,
    // the caret at the cursor while the model is reading a key and the window has the focus. A
    // closed model means the window is taken down.
    virtual void show(const model::TextWindow& window) = 0;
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
