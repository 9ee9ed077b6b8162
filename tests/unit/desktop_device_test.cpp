// The desktop window device on SDL's offscreen driver, which needs no display: what it paints
// on the window's surface, the caret, the title, and what it reports of the user's actions.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/desktop/window_device.hpp"
#include "console/desktop/window_layout.hpp"
#include "console/key_event.hpp"
#include "console/model/text_window.hpp"

namespace {

using console::character_key;
using console::KeyEvent;
using console::desktop::DesktopWindowDevice;
using console::desktop::WindowLayout;
using console::model::Position;
using console::model::TextWindow;
using console::model::WindowKind;
namespace modifier = console::modifier;

// Records what the device reports and applies the view changes to the model, as the console
// does, so that the device sees the view it asked for.
class RecordingEvents final : public console::WindowEvents {
public:
    // The recorder keeps a reference, so the model has to outlive it.
    explicit RecordingEvents(TextWindow& window) : window_(window) {}

    std::vector<KeyEvent> keys;
    int breaks = 0;
    int closes = 0;
    // A size is kept in a Position: 80 columns by 25 rows is {80, 25}, a count in each member and
    // not a cell.
    std::vector<Position> sizes;  // columns and rows
    std::vector<Position> scrolls;

    void typed(const KeyEvent& key) override { keys.push_back(key); }
    void break_pressed() override { ++breaks; }
    void close_requested() override { ++closes; }
    // The new size goes into the model as well, so later checks of visible_rows() see what the
    // device reported.
    void resized(int columns, int rows) override {
        sizes.push_back({columns, rows});
        window_.set_visible(columns, rows);
    }
    // The device only asks for a scroll; the view moves because the origin is set here, and tests
    // compare the model's origin afterwards.
    void scrolled_to(Position origin) override {
        scrolls.push_back(origin);
        window_.set_view_origin(origin);
    }

private:
    TextWindow& window_;
};

// The frames' clock, which stands still unless a test moves it.
console::FramePacer::Clock::time_point fake_now;
// The device gets this function when it is opened, so frame timing depends on fake_now and not on
// how fast the test runs.
console::FramePacer::Clock::time_point now() {
    return fake_now;
}

class DesktopDevice : public testing::Test {
protected:
    // Tests that loop over several cases call this again for a fresh device. The new device is
    // opened first, and the assignment then destroys the one before it.
    void SetUp() override {
        device_ = DesktopWindowDevice::open(console::desktop::VideoDrivers::any, &now);
        if (!device_) GTEST_SKIP() << "no SDL video or no monospace font here";
    }

    // A shown window for the model, its first pump done (it reports the size it has).
    void create(TextWindow& window) {
        window.set_program_path("/opt/verse/mirtcwin");
        window.open();
        device_->create(window);
        // In a helper a failed ASSERT leaves only the helper, so this keeps the pump below from
        // running without a window.
        ASSERT_NE(device_->sdl_window(), nullptr);
        // A recorder of its own takes the first size report, so the recorder a test makes later
        // starts empty. The report still reaches the model.
        RecordingEvents first(window);
        device_->pump(first, false);
    }

    void push(SDL_Event event) {
        // SDL_Event is a union, and the window, key, text, button, motion and wheel events keep
        // windowID at the same place, so one assignment addresses them all to this window.
        event.window.windowID = SDL_GetWindowID(device_->sdl_window());
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error, so only 1 will do.
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void push_window_event(SDL_WindowEventID id) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = static_cast<Uint8>(id);
        push(event);
    }
    void push_key(Uint32 type, SDL_Keycode key, Uint16 held) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = key;
        // The modifiers travel in the event itself; pushing a key event does not change SDL's own
        // record of the keys held down.
        event.key.keysym.mod = held;
        push(event);
    }
    void push_text(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // strncpy adds no terminator when the text fills the space. The event starts zeroed and
        // the last byte is never written, so the text always ends in a null.
        std::strncpy(event.text.text, text, sizeof event.text.text - 1);
        push(event);
    }
    void push_button(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }
    void push_motion(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        // The motion says that the left button is held, which makes it a drag and not a mere move
        // of the pointer.
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    }
    void push_wheel(int x, int y) {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.x = x;
        // A positive y turns the wheel away from the user and a negative one toward them, as SDL
        // counts it.
        event.wheel.y = y;
        push(event);
    }

    // Shows the model as output that goes on is shown: once the window has been behind it for
    // a frame interval.
    void show_after_a_frame(const TextWindow& window) {
        // The first call lets the device see that the window is behind the model, the clock then
        // moves one whole interval, and the second call finds the frame due. With one call alone
        // the new text could still be waiting.
        device_->show(window);
        fake_now += console::FramePacer::frame_interval;
        device_->show(window);
    }

    // The layout is worked out from the surface as it is now, so a test that resizes the window
    // must ask for it after the resize has been pumped.
    WindowLayout layout() const {
        const SDL_Surface& surface = *SDL_GetWindowSurface(device_->sdl_window());
        return {surface.w, surface.h, device_->cell_width(), device_->cell_height()};
    }

    // Pixels of a window cell (counted from the view's top left) darker than mid grey.
    int dark_pixels(int column, int row) const {
        // SDL replaces the window's surface when the size changes, so it is fetched on each call
        // and never kept.
        SDL_Surface& surface = *SDL_GetWindowSurface(device_->sdl_window());
        // The loop below reads four bytes for each pixel, at x * 4; with another depth its counts
        // would mean nothing.
        EXPECT_EQ(surface.format->BytesPerPixel, 4);
        const int width = device_->cell_width();
        const int height = device_->cell_height();
        int dark = 0;
        // Both loops stop at the surface's edge, so a cell cut by the edge counts only the pixels
        // it has, and one wholly beyond the right or bottom edge counts none.
        for (int y = row * height; y < (row + 1) * height && y < surface.h; ++y) {
            for (int x = column * width; x < (column + 1) * width && x < surface.w; ++x) {
                Uint32 pixel = 0;
                // Rows lie pitch bytes apart, which may be more than the width times four. Copying
                // the bytes out avoids reading the buffer through a pointer of another type.
                std::memcpy(&pixel,
                            static_cast<const Uint8*>(surface.pixels) + y * surface.pitch + x * 4,
                            sizeof pixel);
                Uint8 r = 0;
                Uint8 g = 0;
                Uint8 b = 0;
                SDL_GetRGB(pixel, surface.format, &r, &g, &b);
                // The sum stands for the mean of the three channels: 127, 127, 127 gives 381 and
                // is dark, while 128, 128, 128 gives 384 and is not.
                if (r + g + b < 3 * 128) ++dark;
            }
        }
        return dark;
    }

    std::unique_ptr<DesktopWindowDevice> device_;
};

// SDL reads the driver when video starts, so it is set before any test runs.
const bool offscreen = [] {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The constant exists for its initialiser, which runs before main and so before any device is
    // opened.
    return true;
}();

// A byte in a cell, and whether the cell shows a glyph for it or stays blank.
struct GlyphCase {
    const char* label;
    unsigned char byte;
    bool has_glyph;
};

TEST_F(DesktopDevice, PaintsGlyphsAndLeavesBlankCellsBlank) {
    const GlyphCase cases[] = {
        {"a letter", 'H', true},
        {"the euro sign at 0x80", 0x80, true},
        {"a Latin-1 letter", 0xE9, true},
        {"an unassigned byte", 0x81, false},
        {"a control byte placed as a cell", 0x01, false},
        {"a space", ' ', false},
    };
    // Blank cells must have no dark pixel at all, so the check also demands a light background, in
    // both kinds of window.
    for (const WindowKind kind : {WindowKind::mirtcwin, WindowKind::winmirt}) {
        SCOPED_TRACE(kind == WindowKind::mirtcwin ? "mirtcwin" : "winmirt");
        // Each kind gets a device of its own, so nothing painted for the first kind can be counted
        // for the second.
        SetUp();
        TextWindow window(kind);
        create(window);
        std::string row;
        // One byte fills one cell, so the index of a case is also the column where it is looked
        // for.
        for (const auto& c : cases) row += static_cast<char>(c.byte);
        window.write(row);
        show_after_a_frame(window);
        for (std::size_t column = 0; column < std::size(cases); ++column) {
            SCOPED_TRACE(cases[column].label);
            const int dark = dark_pixels(static_cast<int>(column), 0);
            if (cases[column].has_glyph) {
                EXPECT_GT(dark, 0);
            } else {
                EXPECT_EQ(dark, 0);
            }
        }
        EXPECT_EQ(dark_pixels(0, 1), 0) << "the row below";
    }
}

// Glyphs are made as bytes first show up: a byte first written after the window's first
// frame is painted as one there from the start would be.
TEST_F(DesktopDevice, PaintsBytesThatFirstShowInALaterFrame) {
    const GlyphCase cases[] = {
        {"a letter", 'W', true},
        {"an unassigned byte", 0x8D, false},
        {"a Latin-1 letter", 0xF1, true},
        {"a space", ' ', false},
        {"the same letter again", 'W', true},
        {"a currency sign", 0xA3, true},
    };
    TextWindow window(WindowKind::mirtcwin);
    create(window);
    // This hands over an empty frame first, so that none of the bytes below has been on screen
    // before.
    show_after_a_frame(window);
    for (std::size_t column = 0; column < std::size(cases); ++column) {
        SCOPED_TRACE(cases[column].label);
        // The cursor moves on by one cell with each byte, which keeps the column equal to the case
        // index. The count and character form writes exactly one byte, whatever its value.
        window.write(std::string(1, static_cast<char>(cases[column].byte)));
        show_after_a_frame(window);
        const int dark = dark_pixels(static_cast<int>(column), 0);
        if (cases[column].has_glyph) {
            EXPECT_GT(dark, 0);
        } else {
            EXPECT_EQ(dark, 0);
        }
    }
}

// Like a monitor showing video memory: a page written line by line, with the window's events
// handled after each line as winmirt's output does, reaches the window system as one frame
// when the key wait begins; so does the page after the key. Output that goes on for longer is
// handed over about once a frame interval.
TEST_F(DesktopDevice, APageWrittenLineByLineIsOneFrameHandedOverAtTheKeyWait) {
    for (const WindowKind kind : {WindowKind::mirtcwin, WindowKind::winmirt}) {
        SCOPED_TRACE(kind == WindowKind::mirtcwin ? "mirtcwin" : "winmirt");
        SetUp();
        TextWindow window(kind);
        create(window);
        RecordingEvents events(window);
        // The clock stands still through both pages, so no frame falls due by time and the count
        // can rise only at the key wait.
        for (int page = 1; page <= 2; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            for (int line = 0; line < 25; ++line) {
                window.write("Page " + std::to_string(page) + ", line " + std::to_string(line) +
                             "\r\n");
                window.follow_cursor();
                device_->show(window);
                device_->pump(events, false);
            }
            window.write("more?");
            window.follow_cursor();
            device_->show(window);
            // Before the wait of page 1 the count is still 0, and before that of page 2 it is 1:
            // the 26 calls of show() on a page have handed over nothing.
            EXPECT_EQ(device_->frames_handed_over(), page - 1);
            window.set_reading_key(true);
            // The model's text is the same as at the call before; only the key wait makes the
            // device hand the frame over at once.
            device_->show(window);
            EXPECT_EQ(device_->frames_handed_over(), page);
            window.set_reading_key(false);
        }
        const int before = device_->frames_handed_over();
        // A hundred steps of 1 ms make 100 ms. Five to seven frames in that time mean one about
        // every 14 to 20 ms, and the range leaves room for where the first one falls.
        for (int step = 0; step < 100; ++step) {
            window.write("x");
            device_->show(window);
            fake_now += std::chrono::milliseconds(1);
        }
        EXPECT_GE(device_->frames_handed_over() - before, 5);
        EXPECT_LE(device_->frames_handed_over() - before, 7);
    }
}

TEST_F(DesktopDevice, ShowsTheBufferFromTheViewOrigin) {
    TextWindow window(WindowKind::mirtcwin);
    create(window);
    // Each carriage return starts a new row here, so two of them and five spaces bring the X to
    // its cell.
    window.write("\r\r     X");  // column 5 of row 2
    // The view is made smaller before it is moved: 10 by 5 cells from {5, 2} end at column 14 and
    // row 6, well inside the buffer.
    window.set_visible(10, 5);
    window.set_view_origin({5, 2});
    show_after_a_frame(window);
    // A window cell shows the buffer cell at the origin plus its own position, so the X at {5, 2}
    // is now at {0, 0}.
    EXPECT_GT(dark_pixels(0, 0), 0);
    window.set_view_origin({0, 0});
    show_after_a_frame(window);
    EXPECT_EQ(dark_pixels(0, 0), 0);
    // With the origin back at the top left, window and buffer cells agree again.
    EXPECT_GT(dark_pixels(5, 2), 0);
}

TEST_F(DesktopDevice, CaretOnlyWhileReadingAKeyWithTheFocus) {
    TextWindow window(WindowKind::mirtcwin);
    create(window);
    RecordingEvents events(window);
    window.write("more?");
    // The five characters leave the cursor at column 5 of row 0, on a blank cell, so any dark
    // pixel found there belongs to the caret.
    const Position cursor = window.cursor();
    show_after_a_frame(window);
    EXPECT_EQ(dark_pixels(cursor.column, cursor.row), 0) << "not reading";

    window.set_reading_key(true);
    // One call is enough here, because a key wait is shown without waiting for the frame interval.
    device_->show(window);
    EXPECT_EQ(dark_pixels(cursor.column, cursor.row), 0) << "reading, without the focus";

    push_window_event(SDL_WINDOWEVENT_FOCUS_GAINED);
    // The focus comes in through the pump, which has to repaint the caret itself: there is no
    // show() between the event and the check.
    device_->pump(events, false);
    EXPECT_GT(dark_pixels(cursor.column, cursor.row), 0) << "reading, with the focus";
    EXPECT_EQ(dark_pixels(cursor.column + 1, cursor.row), 0) << "one cell wide";

    window.set_reading_key(false);
    // Once the key is read the device is back to its frame timing, so the caret goes when the next
    // frame is due and the clock has to move.
    show_after_a_frame(window);
    EXPECT_EQ(dark_pixels(cursor.column, cursor.row), 0) << "the key was read";

    window.set_reading_key(true);
    device_->show(window);
    push_window_event(SDL_WINDOWEVENT_FOCUS_LOST);
    // Losing the focus takes the caret away in the pump too, although the model still waits for a
    // key.
    device_->pump(events, false);
    EXPECT_EQ(dark_pixels(cursor.column, cursor.row), 0) << "the focus went elsewhere";
}

TEST_F(DesktopDevice, TitleFollowsTheModel) {
    TextWindow window(WindowKind::winmirt);
    // The two escaped bytes are the UTF-8 form of one letter, which must reach the window's title
    // unchanged.
    window.set_program_path("/home/z\xC3\xBC/winmirt");
    window.open();
    device_->create(window);
    ASSERT_NE(device_->sdl_window(), nullptr);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(device_->sdl_window())), "/home/z\xC3\xBC/winmirt");
    window.end_program();
    // The title follows at the next show(), with no frame interval to wait for.
    device_->show(window);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(device_->sdl_window())),
              "(Inactive /home/z\xC3\xBC/winmirt)");
}

TEST_F(DesktopDevice, ReportsTheWholeCellsOfANewSizeAndRepaints) {
    TextWindow window(WindowKind::mirtcwin);
    window.set_program_path("/opt/verse/mirtcwin");
    window.open();
    // The steps of create() are written out here because its pump would take the first size
    // report, which this test wants to see.
    device_->create(window);
    window.write("H");
    // The user resizes the window while the program waits for a key.
    window.set_reading_key(true);
    // During a key wait the letter is shown at once, so the clock need not move in this test.
    device_->show(window);
    RecordingEvents events(window);
    device_->pump(events, false);
    ASSERT_EQ(events.sizes, (std::vector<Position>{{80, 25}})) << "the full size at first";

    const int width = device_->cell_width();
    const int height = device_->cell_height();
    // The scroll bars take this much from the width and from the height, so a window for 30
    // columns is 30 cells and one bar wide. One pixel less leaves 29 whole columns.
    const int bars = WindowLayout::bar_thickness;
    const struct {
        const char* label;
        int width;
        int height;
        Position cells;
    } cases[] = {
        {"whole cells", 30 * width + bars, 10 * height + bars, {30, 10}},
        {"one pixel narrower", 30 * width + bars - 1, 10 * height + bars, {29, 10}},
        {"a cell cut at each edge",
         20 * width + width / 2 + bars,
         5 * height + height - 1 + bars,
         {20, 5}},
        {"larger than the buffer", 90 * width + bars, 30 * height + bars, {80, 25}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        events.sizes.clear();
        // SDL queues the size change as events, and the pump below turns them into a report.
        SDL_SetWindowSize(device_->sdl_window(), c.width, c.height);
        device_->pump(events, false);
        // Exactly one report is expected for each size. It counts whole cells only and stops at
        // the buffer: 90 by 30 cells of room still give {80, 25}.
        EXPECT_EQ(events.sizes, std::vector<Position>{c.cells});
        EXPECT_GT(dark_pixels(0, 0), 0) << "the new surface shows the letter";
        EXPECT_EQ(dark_pixels(1, 0), 0) << "and the blank beside it";
    }
}

TEST_F(DesktopDevice, ScrollBarsAndWheelMoveTheView) {
    TextWindow window(WindowKind::mirtcwin);
    create(window);
    RecordingEvents events(window);
    const int bars = WindowLayout::bar_thickness;
    // A view of 40 by 10 cells is smaller than the buffer in both directions, so both bars have
    // somewhere to move.
    SDL_SetWindowSize(device_->sdl_window(), 40 * device_->cell_width() + bars,
                      10 * device_->cell_height() + bars);
    device_->pump(events, false);
    ASSERT_EQ(window.visible_rows(), 10);
    // This is taken after the pump, when the surface already has the new size.
    const WindowLayout where = layout();
    const SDL_Rect vertical = where.vertical_bar();
    const SDL_Rect horizontal = where.horizontal_bar();
    // Half a bar's thickness in from the end is the middle of the arrow button. One thickness
    // further up is the last stretch of the track, below the thumb while the view is at the top.
    const int down_arrow_y = vertical.y + vertical.h - bars / 2;
    const int right_arrow_x = horizontal.x + horizontal.w - bars / 2;
    const int bar_x = vertical.x + bars / 2;
    const int bar_y = horizontal.y + bars / 2;

    const struct {
        const char* label;
        Position from;
        // The actions hold references to the positions above and run only in the loop, after the
        // starting origin has been set. A click in the track moves a page of 10 rows, a wheel step
        // 3 rows: from row 5 to row 2.
        std::function<void()> act;
        Position to;
    } cases[] = {
        {"down arrow",
         {0, 0},
         [&] { push_button(SDL_MOUSEBUTTONDOWN, bar_x, down_arrow_y); },
         {0, 1}},
        {"up arrow",
         {0, 3},
         [&] { push_button(SDL_MOUSEBUTTONDOWN, bar_x, vertical.y + 2); },
         {0, 2}},
        {"track below the thumb",
         {0, 0},
         [&] { push_button(SDL_MOUSEBUTTONDOWN, bar_x, down_arrow_y - bars); },
         {0, 10}},
        {"right arrow",
         {0, 0},
         [&] { push_button(SDL_MOUSEBUTTONDOWN, right_arrow_x, bar_y); },
         {1, 0}},
        {"wheel toward the user", {0, 0}, [&] { push_wheel(0, -1); }, {0, 3}},
        {"wheel away from the user", {0, 5}, [&] { push_wheel(0, 1); }, {0, 2}},
        {"thumb dragged to the end",
         {0, 0},
         [&] {
             // The thumb's start is counted from the top of the bar and depends on the current
             // view, so it is asked for when the action runs. One pixel further is surely on the
             // thumb.
             const int thumb = vertical.y + where.vertical(window).thumb_start() + 1;
             push_button(SDL_MOUSEBUTTONDOWN, bar_x, thumb);
             // The pointer goes to the very end of the bar, beyond where the thumb can follow, and
             // the view must stop at the last origin that still fills 10 rows.
             push_motion(bar_x, vertical.y + vertical.h);
             push_button(SDL_MOUSEBUTTONUP, bar_x, vertical.y + vertical.h);
         },
         {0, TextWindow::height - 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        window.set_view_origin(c.from);
        // The device has to see the starting origin before the action, since arrows, track and
        // wheel move the view relative to it.
        device_->show(window);
        events.scrolls.clear();
        c.act();
        device_->pump(events, false);
        // A drag may report several origins on its way, so the number is left open and the model's
        // final origin decides.
        ASSERT_FALSE(events.scrolls.empty());
        EXPECT_EQ(window.view_origin(), c.to);
    }
}

TEST_F(DesktopDevice, ReportsKeysAndBreak) {
    TextWindow window(WindowKind::mirtcwin);
    create(window);
    RecordingEvents events(window);
    // The key-down of a letter gives no event by itself. The character comes with the text event
    // after it, so a is reported once and not twice.
    push_key(SDL_KEYDOWN, SDLK_a, KMOD_NONE);
    push_text("a");
    push_key(SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE);
    push_key(SDL_KEYDOWN, SDLK_LALT, KMOD_LALT);
    push_key(SDL_KEYDOWN, SDLK_x, KMOD_LALT);
    // A text event has no field for modifiers, so the Alt on x has to come from the key events
    // before it. After the release of Alt, y is plain again.
    push_text("x");
    push_key(SDL_KEYUP, SDLK_LALT, KMOD_NONE);
    push_key(SDL_KEYDOWN, SDLK_y, KMOD_NONE);
    push_text("y");
    // Break goes to break_pressed() and must not show up among the keys as well.
    push_key(SDL_KEYDOWN, SDLK_PAUSE, KMOD_LCTRL);
    device_->pump(events, false);
    EXPECT_EQ(events.keys,
              (std::vector<KeyEvent>{character_key(U'a'), character_key(13),
                                     character_key(U'x', modifier::alt), character_key(U'y')}));
    EXPECT_EQ(events.breaks, 1);
    EXPECT_EQ(events.closes, 0);
}

TEST_F(DesktopDevice, ReportsClosing) {
    for (const Uint32 type : {Uint32{SDL_WINDOWEVENT}, Uint32{SDL_QUIT}}) {
        SCOPED_TRACE(type == SDL_QUIT ? "quit" : "window closed");
        SetUp();
        TextWindow window(WindowKind::mirtcwin);
        create(window);
        RecordingEvents events(window);
        SDL_Event event{};
        event.type = type;
        // A quit event has no such field and is known by its type alone, so this matters only for
        // the window event.
        event.window.event = SDL_WINDOWEVENT_CLOSE;
        push(event);
        device_->pump(events, false);
        EXPECT_EQ(events.closes, 1);
    }
}

TEST_F(DesktopDevice, AClosedModelTakesTheWindowDown) {
    TextWindow window(WindowKind::mirtcwin);
    create(window);
    window.close();
    // Closing the model changes only the model; the SDL window is destroyed when the device is
    // next shown it.
    device_->show(window);
    EXPECT_EQ(device_->sdl_window(), nullptr);
    RecordingEvents events(window);
    device_->pump(events, true);  // must not wait for a window that is gone
    // The test pushed no close event: the pump itself reports the closing when it finds no window.
    EXPECT_EQ(events.closes, 1);
}

}  // namespace
