// The terminal standing in for a text window: the terminal's title is the window's title, its
// screen shows the window's cells from the view origin, and its keys are the window's keys.
// The window appears on the terminal's alternate screen at its first use, so the user's screen
// comes back when it is closed. From start to end the terminal is in raw mode and the user's
// own title waits on the terminal's title stack. Like a monitor showing video memory, the
// terminal shows output at most once a frame interval while it goes on, and at once when a key
// wait begins or the title or the window's state changes, so a page written at once costs one
// frame.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/device.hpp"
#include "console/frame_pacer.hpp"
#include "console/terminal/glyph_encoder.hpp"
#include "console/terminal/keys.hpp"
#include "console/terminal/loading_interrupt.hpp"
#include "console/terminal/profile.hpp"
#include "console/terminal/session.hpp"
#include "console/terminal/signal_wake.hpp"
#include "console/terminal/window_renderer.hpp"

namespace console::terminal {

class TerminalWindowDevice final : public WindowDevice {
public:
    // Keys are read from keyboard_fd and the window is drawn on display_fd, which may be the
    // same terminal; both stay the caller's. Raw mode begins here, and nothing is drawn yet.
    TerminalWindowDevice(int keyboard_fd, int display_fd, TerminalProfile profile);
    ~TerminalWindowDevice() override;
    TerminalWindowDevice(const TerminalWindowDevice&) = delete;
    TerminalWindowDevice& operator=(const TerminalWindowDevice&) = delete;

    // How many cells of the window the terminal can show now: its size, at most 80 by 25.
    std::pair<int, int> visible_cells() const;

    void create(const model::TextWindow& window) override;
    // A closed window is taken down: the user's screen and title come back.
    void show(const model::TextWindow& window) override;
    // The bell rings with the frame that shows the window up to it; before the window appears,
    // on its own.
    void beep() override;
    // Reports every key typed, the terminal's new size when that changes what the window
    // shows, and a close request once the terminal has hung up. A resize wakes a wait.
    void pump(WindowEvents& events, bool wait) override;
    bool closes_inactive_on_plain_key() const override { return true; }

    // Gives the terminal back as it was: modes, screen and title. Later calls do nothing.
    void restore();

private:
    void present(const model::TextWindow& window, std::string_view before = {},
                 std::uint64_t bells = 0);
    void present_due_frame();
    // Repaints the whole window when the terminal was taken again after a stop; true if so.
    bool repaint_if_resumed();
    void take_down();
    // Picks up a new terminal size; true when it was reported as a resize.
    bool follow_terminal_size(WindowEvents& events);
    void wait_for_input();

    int keyboard_fd_;
    int display_fd_;
    TerminalSession session_;
    std::optional<SignalWake> signals_;
    // From the start until the window first appears.
    std::optional<LoadingInterrupt> loading_interrupt_;
    TerminalKeyReader keys_;
    GlyphEncoder encoder_;  // for the title
    WindowRenderer renderer_;
    // The window shown, kept to repaint from, from its creation until it is taken down.
    const model::TextWindow* window_ = nullptr;
    std::optional<std::string> shown_title_;
    std::pair<int, int> terminal_size_;
    std::pair<int, int> reported_visible_;
    FramePacer pacer_;
};

}  // namespace console::terminal
