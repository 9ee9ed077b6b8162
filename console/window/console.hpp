// A program's run in a text window: the console operations over the window model and a device.
// The window appears at the first output, clear or key read. Events are handled only inside
// these calls: while a key is awaited, and for winmirt's window also whenever output is handed
// over, so keys typed during output are queued at once. After the program has ended, the window
// stays, inactive, until the user closes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/console.hpp"
#include "console/device.hpp"
#include "console/key_event.hpp"
#include "console/model/text_window.hpp"
#include "console/text_stream_buf.hpp"

namespace console::window {

class WindowConsole final : public Console, private WindowEvents {
public:
    // Ends the process with a status; it does not return.
    using ExitProcess = void (*)(int status);
    // The status of a program stopped by Ctrl+C, Ctrl+Break or by closing its window.
    static constexpr int stopped_status = 255;

    // exit_process ends the process as a program's end does, through its exit handlers (the
    // inactive phase is one); end_at_once ends it without them, once the window is beyond reach.
    WindowConsole(model::TextWindow& window, WindowDevice& device,
                  ExitProcess exit_process = &exit_now, ExitProcess end_at_once = &end_now);

    void write(std::string_view bytes);
    void clrscr() override;
    // Returns the oldest typed character. Ctrl+C or Ctrl+Break ends the program with status
    // 255 and leaves the window inactive; closing the window ends it with 255 at once. Both
    // are taken before any queued character, also when they were pressed during output.
    int getch() override;

    // Called once at the end of the process, however the program ended, with the status the
    // process ends with where the platform tells it: the window, if it was ever shown and is
    // still there, turns inactive and stays live until the user closes it.
    void run_inactive_phase(std::optional<int> status = std::nullopt);

    // The display that showed the window is gone, and the window with it: as when the window is
    // closed, the process ends, with 255 while the program runs and with its own status once it
    // has ended, at once and without another look at the window. Does not return.
    void display_lost();

private:
    [[noreturn]] static void exit_now(int status);
    [[noreturn]] static void end_now(int status);

    void open_on_first_use();
    // Lets the device report its events, shows what they changed and ends the program when
    // one of them asked for it.
    void handle_events(bool wait);
    void present();

    void typed(const KeyEvent& key) override;
    void break_pressed() override;
    void close_requested() override;
    void resized(int visible_columns, int visible_rows) override;
    void scrolled_to(model::Position view_origin) override;

    bool program_running() const { return window_.state() == model::WindowState::open; }
    void end_program(int status);

    model::TextWindow& window_;
    WindowDevice& device_;
    ExitProcess exit_process_;
    ExitProcess end_at_once_;
    std::uint64_t shown_version_ = 0;
    std::uint64_t bells_rung_ = 0;
    // Asked for by an event, until the pump that reported it has returned.
    std::optional<int> exit_status_;
    // The status the process ends with, once the program has ended.
    std::optional<int> ending_status_;
    // The window has been shown inactive: a plain close key read from then on is the user
    // closing it.
    bool inactive_shown_ = false;
};

// The buffer of a standard stream bound to a text window: the bytes reach the window at a
// flush, when the buffer fills, or at once without a buffer (a capacity of 0).
class WindowStreamBuf final : public TextStreamBuf {
public:
    WindowStreamBuf(WindowConsole& console, std::size_t capacity,
                    LineEnds line_ends = LineEnds::crlf)
        : TextStreamBuf(capacity, line_ends), console_(console) {}
    bool shows_program_characters() const override { return true; }

private:
    void deliver(std::string_view bytes) override { console_.write(bytes); }

    WindowConsole& console_;
};

}  // namespace console::window
