// The text window as a native Win32 window: caption, system menu, sizing frame, minimise and
// maximise boxes and both scroll bars, the cells painted in a fixed-pitch font, the system's
// caret at the cursor while a key is awaited. Its messages are handled only while the console
// pumps it, as a program that looks after its window only inside its output and key reads does;
// what the console shows is painted at once, changed rows only.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/device.hpp"
#include "console/win32/view_geometry.hpp"
#include "console/win32/window_keys.hpp"

namespace console::win32 {

class Win32WindowDevice final : public WindowDevice {
public:
    // Registers the window class and makes the font; null when either fails.
    static std::unique_ptr<Win32WindowDevice> open();
    ~Win32WindowDevice() override;
    Win32WindowDevice(const Win32WindowDevice&) = delete;
    Win32WindowDevice& operator=(const Win32WindowDevice&) = delete;

    void create(const model::TextWindow& window) override;
    void show(const model::TextWindow& window) override;
    void beep() override;
    void pump(WindowEvents& events, bool wait) override;

    // For a look at the window from outside: null before create() and once it is closed.
    HWND handle() const { return window_; }
    CellSize cell() const { return cell_; }

private:
    // What the window shows of the model, to paint only what changed.
    struct Shown {
        model::Position origin;
        std::vector<unsigned char> cells;  // the buffer, row by row
    };

    Win32WindowDevice(HFONT font, CellSize cell);

    static LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void handle_key_down(WPARAM virtual_key);
    void handle_character(WPARAM unit, bool system_character);
    void handle_scroll(int bar, WPARAM request);
    void handle_wheel(int delta);
    void handle_size(int width, int height);

    // Reports what was noted while no pump was running; false once a close has been reported.
    bool report_noted();
    void report_close();
    void report_size();
    // The view changed from inside a message (a thumb dragged, the frame pulled): the system
    // runs its own message loop until the mouse is let go, so the window is brought up to date
    // from the model now rather than when the pump returns.
    void refresh_from_model();

    void paint();
    void invalidate_changes(const model::TextWindow& window);
    void update_scroll_bars(const model::TextWindow& window);
    void update_caret(const model::TextWindow& window);
    void destroy_caret();
    void close_window();

    HFONT font_;
    CellSize cell_;
    COLORREF text_colour_ = RGB(0, 0, 0);
    COLORREF background_colour_ = RGB(255, 255, 255);
    POINT full_size_ = {};  // the window's outer size that shows the whole buffer and both bars

    HWND window_ = nullptr;
    // The model given to create(), to repaint from when the window asks.
    const model::TextWindow* model_ = nullptr;
    // The console's events while it pumps the window; null outside the pump.
    WindowEvents* events_ = nullptr;
    bool close_reported_ = false;
    bool close_noted_ = false;
    std::optional<std::pair<int, int>> reported_size_;  // whole columns and rows
    std::pair<int, int> client_cells_{model::TextWindow::width, model::TextWindow::height};

    CharacterMessages characters_;
    std::wstring shown_title_;
    std::optional<Shown> shown_;
    std::optional<ScrollAxis> shown_vertical_;
    std::optional<ScrollAxis> shown_horizontal_;
    bool has_focus_ = false;
    bool caret_made_ = false;
    std::optional<POINT> caret_at_;
};

}  // namespace console::win32
