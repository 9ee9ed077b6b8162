// The text window as a window on the desktop, drawn through SDL in the desktop's monospace
// font. Like a monitor showing video memory, the window shows what the console shows at most
// once a frame interval while output goes on, and at once when a key wait begins or the title
// or the window's state changes, so a page written at once is one frame: the cells that changed
// are painted onto the window's surface and the window system is handed just those. The
// window's events are handled only while the console pumps it, as a program that looks after
// its window only inside its output and key reads does.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/desktop/cell_painter.hpp"
#include "console/desktop/font.hpp"
#include "console/desktop/held_keys.hpp"
#include "console/desktop/scroll_bar.hpp"
#include "console/desktop/sdl.hpp"
#include "console/desktop/window_layout.hpp"
#include "console/device.hpp"
#include "console/frame_pacer.hpp"

namespace console::desktop {

class DesktopWindowDevice final : public WindowDevice {
public:
    // Starts SDL's video on the driver SDL picks among these (SDL_VIDEODRIVER chooses one) and
    // loads the font; null when either fails. The clock paces the frames.
    static std::unique_ptr<DesktopWindowDevice> open(
        VideoDrivers drivers, FramePacer::Clock::time_point (*now)() = &FramePacer::Clock::now);
    ~DesktopWindowDevice() override = default;

    void create(const model::TextWindow& window) override;
    void show(const model::TextWindow& window) override;
    // SDL has no beep: the bell of the terminal the program was started from, if there is one,
    // otherwise the window asks for attention the way the desktop shows it.
    void beep() override;
    void pump(WindowEvents& events, bool wait) override;

    // For a look at the window from outside: null before create() and once it is closed.
    SDL_Window* sdl_window() const { return window_.get(); }
    // How many times the window system was handed what the surface shows.
    int frames_handed_over() const { return frames_handed_over_; }
    int cell_width() const { return font_->cell_width(); }
    int cell_height() const { return font_->cell_height(); }

private:
    // A thumb being dragged, and where the mouse took hold of it.
    struct ThumbDrag {
        BarAxis axis;
        int hold;  // pixels from the thumb's start
    };

    struct CellCount {
        int columns = 0;
        int rows = 0;
        friend bool operator==(const CellCount&, const CellCount&) = default;
    };

    DesktopWindowDevice(std::unique_ptr<SdlSession> session, std::unique_ptr<DesktopFont> font,
                        FramePacer::Clock::time_point (*now)());

    WindowLayout layout() const;
    // Brings the window up to the model: paints and hands over.
    void present(const model::TextWindow& window);
    // Paints onto the surface what looks different from what it shows.
    void paint(const model::TextWindow& window);
    void note_unshown(const SDL_Rect& area);
    // Hands the window system the parts of the surface painted since the last time.
    void hand_over();
    void close_window();

    // These two return false once the user has asked to close the window: the rest of the
    // pending events is left alone.
    bool handle(const SDL_Event& event, WindowEvents& events);
    bool handle_window_event(const SDL_WindowEvent& event, WindowEvents& events);
    void handle_key_down(const SDL_KeyboardEvent& event, WindowEvents& events);
    void handle_text(const SDL_TextInputEvent& event, WindowEvents& events) const;
    void handle_button_down(const SDL_MouseButtonEvent& event, WindowEvents& events);
    void handle_motion(const SDL_MouseMotionEvent& event, WindowEvents& events) const;
    void handle_button_up(const SDL_MouseButtonEvent& event);
    void handle_wheel(const SDL_MouseWheelEvent& event, WindowEvents& events) const;
    void report_size(WindowEvents& events);

    std::unique_ptr<SdlSession> session_;
    std::unique_ptr<DesktopFont> font_;
    std::optional<CellPainter> painter_;
    WindowHandle window_;
    // The model given to create(), to repaint from when the desktop asks.
    const model::TextWindow* model_ = nullptr;

    // What the window shows, beyond the cells the painter keeps track of.
    std::string shown_title_;
    std::optional<ScrollBar> shown_vertical_;
    std::optional<ScrollBar> shown_horizontal_;
    std::optional<CellCount> reported_size_;  // the whole cells last reported as visible
    bool repaint_all_ = true;                 // the surface is new: nothing on it is known
    // Not yet handed to the window system: the whole surface (painted whole, or lost by the
    // desktop), or areas painted, one a row of cells and one a bar.
    bool unshown_all_ = false;
    std::vector<SDL_Rect> unshown_;
    // The model changed since the window last showed it.
    bool due_ = false;
    FramePacer pacer_;
    int frames_handed_over_ = 0;

    bool has_focus_ = false;
    // Keys held since before the window had the focus, whose repeats are no presses of it.
    std::optional<HeldKeys> held_keys_;
    Uint16 key_modifiers_ = KMOD_NONE;  // as of the last key event, for the text that follows
    std::optional<ThumbDrag> drag_;
};

}  // namespace console::desktop
