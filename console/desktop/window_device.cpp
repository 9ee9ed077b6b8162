/*
 * Shows the console's text model in an SDL window and turns what the user does there into calls on
 * WindowEvents. The create step makes the window, show decides whether a change is presented at
 * once or left due, and pump takes SDL's events, reports them and passes the model through show
 * again. Painting goes into the window surface and collects the changed areas, which hand_over
 * then copies to the screen. Scrolling and closing are only asked for: the model is held by
 * pointer and not altered here.
 */
#include "console/desktop/window_device.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "console/desktop/icon.hpp"
#include "console/desktop/keys.hpp"

namespace console::desktop {

namespace {

// Cells the mouse wheel scrolls per notch.
constexpr int wheel_step = 3;

// Reaches the controlling terminal even when standard output is redirected. O_NONBLOCK keeps a
// stopped terminal from holding up the window, and only a byte really written counts as rung, so
// that beep can fall back to flashing.
bool ring_terminal_bell() {
    const int terminal = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal < 0) return false;
    const bool rung = ::write(terminal, "\a", 1) == 1;
    ::close(terminal);
    return rung;
}

// The left and top edges belong to the area, the right and bottom ones do not: with x = 10 and w =
// 5 it covers 10 to 14, so a click on a shared edge falls in one area only.
bool contains(const SDL_Rect& area, int x, int y) {
    const SDL_Point point = {x, y};
    return SDL_PointInRect(&point, &area) == SDL_TRUE;
}

}  // namespace

std::unique_ptr<DesktopWindowDevice> DesktopWindowDevice::open(
    VideoDrivers drivers, FramePacer::Clock::time_point (*now)()) {
    // Begun before the video so that both start side by side. If the session then fails, the early
    // return still waits for a running font thread, because the future of std::async blocks in its
    // destructor.
    auto font_opening = DesktopFont::open_monospace_meanwhile();
    std::unique_ptr<SdlSession> session = SdlSession::start(drivers);
    if (!session) return nullptr;
    // Waits for the font thread, or opens the font right here when the work was deferred for want
    // of a thread.
    std::unique_ptr<DesktopFont> font = font_opening.get();
    if (!font) return nullptr;
    return std::unique_ptr<DesktopWindowDevice>(
        new DesktopWindowDevice(std::move(session), std::move(font), now));
}

DesktopWindowDevice::DesktopWindowDevice(std::unique_ptr<SdlSession> session,
                                         std::unique_ptr<DesktopFont> font,
                                         FramePacer::Clock::time_point (*now)())
    : session_(std::move(session)), font_(std::move(font)), pacer_(now) {}

// ---- What the console asks of the window -------------------------------------------------

void DesktopWindowDevice::create(const model::TextWindow& window) {
    // Only the address is kept, and pump and the mouse handlers read through it later, so the
    // model must stay alive and in place between calls.
    model_ = &window;
    // The whole buffer and both bars, unless the screen is smaller.
    SDL_Point size = WindowLayout::full_size(cell_width(), cell_height());
    SDL_Rect screen;
    // The usable bounds leave out panels and docks. When SDL cannot tell them, the full size
    // stands.
    if (SDL_GetDisplayUsableBounds(0, &screen) == 0) {
        size.x = std::min(size.x, screen.w);
        size.y = std::min(size.y, screen.h);
    }
    shown_title_ = window.title();
    window_.reset(SDL_CreateWindow(shown_title_.c_str(), SDL_WINDOWPOS_UNDEFINED,
                                   SDL_WINDOWPOS_UNDEFINED, size.x, size.y,
                                   SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE));
    // A failed creation is not reported here; the next pump finds no window and asks for closing.
    if (!window_) return;
    set_window_icon(window_.get());
    const SDL_Point smallest = WindowLayout::smallest_size(cell_width(), cell_height());
    SDL_SetWindowMinimumSize(window_.get(), smallest.x, smallest.y);
    // The focus may be there already; later changes arrive as window events.
    has_focus_ = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_INPUT_FOCUS) != 0;
    // Has to follow the window's creation, since the constructor asks the window whether it is on
    // X11.
    held_keys_.emplace(window_.get());
    painter_.emplace(*font_, palette_for(window.kind()));
    repaint_all_ = true;
    // Printable characters are taken from text input events alone, so without this typing letters
    // would do nothing.
    SDL_StartTextInput();
    // Nothing is painted yet: the first frame is the window with what is written on it by then,
    // not a blank window the page is drawn over at once.
}

// Called by the console after a change and by pump after each round of events, so it must cope
// with a model that has not changed.
void DesktopWindowDevice::show(const model::TextWindow& window) {
    model_ = &window;
    if (window.state() == model::WindowState::closed) {
        close_window();
        return;
    }
    if (!window_) return;
    const bool new_title = window.title() != shown_title_;
    if (new_title) {
        shown_title_ = window.title();
        SDL_SetWindowTitle(window_.get(), shown_title_.c_str());
    }
    // A key wait beginning, a new title or a new state is shown at once; output is paced.
    if (window.reading_key() || new_title || window.state() != model::WindowState::open ||
        pacer_.changed()) {
        present(window);
    } else {
        // The change waits in the model, not in a copy: the next present, at the latest the one
        // before pump blocks, paints whatever the model holds by then.
        due_ = true;
    }
}

void DesktopWindowDevice::beep() {
    if (ring_terminal_bell() || !window_) return;
    SDL_FlashWindow(window_.get(), SDL_FLASH_BRIEFLY);
}

// Handles all events already queued; with wait set and none queued, it first blocks for one.
void DesktopWindowDevice::pump(WindowEvents& events, bool wait) {
    // A window that is gone delivers nothing but its closing.
    if (!window_) {
        events.close_requested();
        return;
    }
    SDL_Event event;
    bool pending = SDL_PollEvent(&event) == 1;
    if (!pending && wait) {
        // What output changed meanwhile is shown before the wait.
        if (due_ && model_ != nullptr) present(*model_);
        // Zero means the wait itself failed. Asking for closing keeps a caller from waiting again
        // and again on a display that delivers nothing.
        if (SDL_WaitEvent(&event) == 0) {
            events.close_requested();
            return;
        }
        pending = true;
    }
    while (pending) {
        // After a close request the rest of the queue is left alone, and neither the size nor the
        // model is looked at again.
        if (!handle(event, events)) return;
        pending = SDL_PollEvent(&event) == 1;
    }
    report_size(events);
    // Focus, exposure and size change what the window shows without changing the model.
    if (model_ != nullptr) show(*model_);
}

// ---- Painting ----------------------------------------------------------------------------

WindowLayout DesktopWindowDevice::layout() const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window_.get(), &width, &height);
    return {width, height, cell_width(), cell_height()};
}

void DesktopWindowDevice::paint(const model::TextWindow& window) {
    // Fetched anew for each paint, since a resize makes the old surface invalid. Without one,
    // repaint_all_ stays set and a later paint does the full work.
    SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr) return;
    const WindowLayout layout(surface->w, surface->h, cell_width(), cell_height());
    // Remembered because the flag is cleared below, before the end of the function needs it.
    const bool everything = repaint_all_;
    if (everything) {
        // With the painter's memory and both shown bars emptied, every comparison below finds a
        // difference and everything is drawn again.
        painter_->forget();
        shown_vertical_.reset();
        shown_horizontal_.reset();
        paint_bar_corner(*surface, layout.corner());
        repaint_all_ = false;
    }
    std::vector<SDL_Rect> painted;
    const bool caret = window.reading_key() && has_focus_;
    painter_->paint(*surface, layout, window, caret, painted);
    const ScrollBar vertical = layout.vertical(window);
    // A bar is redrawn only when its geometry changed: scrolling by rows moves the vertical origin
    // and leaves the horizontal bar as it is.
    if (vertical != shown_vertical_) {
        paint_scroll_bar(*surface, layout.vertical_bar(), BarAxis::vertical, vertical);
        painted.push_back(layout.vertical_bar());
        shown_vertical_ = vertical;
    }
    const ScrollBar horizontal = layout.horizontal(window);
    if (horizontal != shown_horizontal_) {
        paint_scroll_bar(*surface, layout.horizontal_bar(), BarAxis::horizontal, horizontal);
        painted.push_back(layout.horizontal_bar());
        shown_horizontal_ = horizontal;
    }
    // The corner is not among the painted areas, so only handing over the whole window brings it
    // to the screen.
    if (everything) unshown_all_ = true;
    for (const SDL_Rect& area : painted) note_unshown(area);
}

// Areas of one row, or of one bar, become one: the rows a page paints line after line are
// handed over once each.
void DesktopWindowDevice::note_unshown(const SDL_Rect& area) {
    for (SDL_Rect& noted : unshown_) {
        if (noted.y == area.y && noted.h == area.h) {
            // The union also covers the gap: x 0 to 8 and x 40 to 64 in one row become x 0 to 64.
            // That costs a little copying but shows nothing wrong, as the surface holds the right
            // pixels there too.
            SDL_UnionRect(&noted, &area, &noted);
            return;
        }
    }
    unshown_.push_back(area);
}

void DesktopWindowDevice::present(const model::TextWindow& window) {
    paint(window);
    hand_over();
    due_ = false;
}

void DesktopWindowDevice::hand_over() {
    if (!window_) return;
    // The whole window includes every noted area, so the list is needed only otherwise. With
    // neither, no frame is counted, though the pacer is still told.
    if (unshown_all_) {
        SDL_UpdateWindowSurface(window_.get());
        ++frames_handed_over_;
    } else if (!unshown_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_.get(), unshown_.data(),
                                     static_cast<int>(unshown_.size()));
        ++frames_handed_over_;
    }
    unshown_all_ = false;
    unshown_.clear();
    pacer_.shown();
}

// What was built for the window goes before the window itself. The font and the SDL session stay,
// and calling this again does no harm.
void DesktopWindowDevice::close_window() {
    unshown_.clear();
    drag_.reset();
    held_keys_.reset();
    painter_.reset();
    window_.reset();
}

// ---- Events ------------------------------------------------------------------------------

bool DesktopWindowDevice::handle(const SDL_Event& event, WindowEvents& events) {
    switch (event.type) {
        case SDL_QUIT:
            events.close_requested();
            return false;
        case SDL_WINDOWEVENT:
            return handle_window_event(event.window, events);
        case SDL_SYSWMEVENT:
            // Must see the X event before the key and text events SDL makes of it, because
            // passing_over answers for those that follow.
            if (held_keys_) held_keys_->saw(*event.syswm.msg);
            break;
        case SDL_KEYDOWN:
            if (held_keys_ && held_keys_->passing_over()) break;
            handle_key_down(event.key, events);
            break;
        case SDL_KEYUP:
            // Text events carry no modifiers of their own, so a release has to update the
            // remembered ones, or a modifier let go would cling to later text.
            key_modifiers_ = event.key.keysym.mod;
            break;
        case SDL_TEXTINPUT:
            if (held_keys_ && held_keys_->passing_over()) break;
            handle_text(event.text, events);
            break;
        case SDL_MOUSEBUTTONDOWN:
            handle_button_down(event.button, events);
            break;
        case SDL_MOUSEMOTION:
            handle_motion(event.motion, events);
            break;
        case SDL_MOUSEBUTTONUP:
            handle_button_up(event.button);
            break;
        case SDL_MOUSEWHEEL:
            handle_wheel(event.wheel, events);
            break;
        default:
            break;
    }
    return true;
}

bool DesktopWindowDevice::handle_window_event(const SDL_WindowEvent& event, WindowEvents& events) {
    switch (event.event) {
        case SDL_WINDOWEVENT_CLOSE:
            events.close_requested();
            return false;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            // SDL makes a new surface for the new size, blank.
            repaint_all_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
            // The surface still holds the picture; it only needs copying to the screen again, not
            // painting.
            unshown_all_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            has_focus_ = true;
            // Modifiers may have been pressed or let go while another window had the keyboard,
            // without any key event here.
            key_modifiers_ = static_cast<Uint16>(SDL_GetModState());
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            has_focus_ = false;
            drag_.reset();
            break;
        default:
            break;
    }
    return true;
}

void DesktopWindowDevice::handle_key_down(const SDL_KeyboardEvent& event, WindowEvents& events) {
    key_modifiers_ = event.keysym.mod;
    // Asked first, so that Ctrl+Break is reported as a break and not also as a typed key.
    if (is_break_key(event.keysym.sym, event.keysym.mod)) {
        events.break_pressed();
    } else if (const std::optional<KeyEvent> key =
                   key_down_event(event.keysym.sym, event.keysym.mod)) {
        events.typed(*key);
    }
}

void DesktopWindowDevice::handle_text(const SDL_TextInputEvent& event, WindowEvents& events) const {
    for (const KeyEvent& key : text_input_events(event.text, key_modifiers_)) events.typed(key);
}

void DesktopWindowDevice::handle_button_down(const SDL_MouseButtonEvent& event,
                                             WindowEvents& events) {
    if (event.button != SDL_BUTTON_LEFT || model_ == nullptr) return;
    const WindowLayout where = layout();
    const model::Position origin = model_->view_origin();
    if (contains(where.vertical_bar(), event.x, event.y)) {
        const ScrollBar bar = where.vertical(*model_);
        const int along = event.y - where.vertical_bar().y;
        const ScrollBarPart part = bar.part_at(along);
        if (part == ScrollBarPart::thumb) {
            // Keeps where in the thumb the mouse took hold: a press at 47 on a thumb starting at
            // 40 gives 7, and moving to 60 then asks for a thumb start of 53, so the thumb does
            // not jump to the mouse.
            drag_ = ThumbDrag{BarAxis::vertical, along - bar.thumb_start()};
        } else if (const int row = bar.origin_after_click(part); row != origin.row) {
            // Scrolling along one axis passes the other axis's origin back unchanged.
            events.scrolled_to({origin.column, row});
        }
    } else if (contains(where.horizontal_bar(), event.x, event.y)) {
        const ScrollBar bar = where.horizontal(*model_);
        const int along = event.x - where.horizontal_bar().x;
        const ScrollBarPart part = bar.part_at(along);
        if (part == ScrollBarPart::thumb) {
            drag_ = ThumbDrag{BarAxis::horizontal, along - bar.thumb_start()};
        } else if (const int column = bar.origin_after_click(part); column != origin.column) {
            events.scrolled_to({column, origin.row});
        }
    }
    // The thumb follows the mouse also while it is outside the window.
    if (drag_) SDL_CaptureMouse(SDL_TRUE);
}

void DesktopWindowDevice::handle_motion(const SDL_MouseMotionEvent& event,
                                        WindowEvents& events) const {
    if (!drag_ || model_ == nullptr) return;
    const WindowLayout where = layout();
    const model::Position origin = model_->view_origin();
    if (drag_->axis == BarAxis::vertical) {
        // Measured from the bar's start and not from the last motion, so lost events do no harm.
        // With the mouse captured it can be negative or lie past the bar's end.
        const int along = event.y - where.vertical_bar().y;
        const int row = where.vertical(*model_).origin_for_thumb_at(along - drag_->hold);
        if (row != origin.row) events.scrolled_to({origin.column, row});
    } else {
        const int along = event.x - where.horizontal_bar().x;
        const int column = where.horizontal(*model_).origin_for_thumb_at(along - drag_->hold);
        if (column != origin.column) events.scrolled_to({column, origin.row});
    }
}

void DesktopWindowDevice::handle_button_up(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT || !drag_) return;
    drag_.reset();
    SDL_CaptureMouse(SDL_FALSE);
}

void DesktopWindowDevice::handle_wheel(const SDL_MouseWheelEvent& event,
                                       WindowEvents& events) const {
    if (model_ == nullptr) return;
    // A flipped wheel reports opposite signs, and this turns them back: y = 1 normally and y = -1
    // flipped both give rows = -3.
    const int direction = event.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
    // Turning the wheel away from the user shows what is above.
    const int rows = -event.y * direction * wheel_step;
    const int columns = event.x * direction * wheel_step;
    if (rows == 0 && columns == 0) return;
    const model::Position origin = model_->view_origin();
    // Not limited here: one notch up from row 1 asks for row -2, so the receiver must expect
    // origins outside the buffer.
    events.scrolled_to({origin.column + columns, origin.row + rows});
}

void DesktopWindowDevice::report_size(WindowEvents& events) {
    const WindowLayout where = layout();
    const CellCount visible = {where.whole_columns(), where.whole_rows()};
    // Only whole cells count, so a resize by a few pixels that completes or loses no cell is not
    // reported.
    if (visible == reported_size_) return;
    reported_size_ = visible;
    events.resized(visible.columns, visible.rows);
}

}  // namespace console::desktop
