// The desktop device as the windowed programs get it: from the module that the loader finds
// beside the running program (this test's folder is one below the build tree's top, as the
// programs' folders are), and only when the environment names a display. SDL's offscreen driver
// stands in for the display, so the environment's names alone decide.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/desktop/device.hpp"
#include "console/device.hpp"
#include "console/key_event.hpp"
#include "console/window/text_window.hpp"

namespace {

using console::KeyEvent;
using console::Position;
using console::TextWindow;
using console::WindowKind;
using console::desktop::open_desktop_device;
using console::desktop::show_error_box;

// Sets an environment variable (null: removes it) until the end of the scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// What the device reports, kept to be looked at.
class RecordingEvents final : public console::WindowEvents {
public:
    std::vector<Position> sizes;  // columns and rows
    int closes = 0;

    void typed(const KeyEvent&) override {}
    void break_pressed() override {}
    void close_requested() override { ++closes; }
    void resized(int columns, int rows) override { sizes.push_back({columns, rows}); }
    void scrolled_to(Position) override {}
};

// SDL reads the driver when video starts, so it is set before any test runs. With a display
// named and no session bus, the bus library would try to start one for that display and keep
// memory it never frees; the desktop's bus is no concern of a text window.
const bool offscreen = [] {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return true;
}();

struct DisplayCase {
    const char* label;
    const char* x_display;  // null: not set
    const char* wayland_display;
    bool desktop;
};

constexpr DisplayCase display_cases[] = {
    {"an X display", ":0", nullptr, true}, {"a Wayland display", nullptr, "wayland-0", true},
    {"both", ":0", "wayland-0", true},     {"neither", nullptr, nullptr, false},
    {"both named empty", "", "", false},   {"an empty X display alone", "", nullptr, false},
};

TEST(DesktopLoader, OpensTheDesktopDeviceOnlyWhereADisplayIsNamed) {
    for (const DisplayCase& c : display_cases) {
        SCOPED_TRACE(c.label);
        const ScopedVariable x("DISPLAY", c.x_display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland_display);
        const std::unique_ptr<console::WindowDevice> device = open_desktop_device();
        EXPECT_EQ(device != nullptr, c.desktop);
    }
}

TEST(DesktopLoader, ShowsNoErrorBoxWithoutADisplay) {
    for (const DisplayCase& c : display_cases) {
        if (c.desktop) continue;
        SCOPED_TRACE(c.label);
        const ScopedVariable x("DISPLAY", c.x_display);
        const ScopedVariable wayland("WAYLAND_DISPLAY", c.wayland_display);
        EXPECT_FALSE(show_error_box("Error", "Runtime error 200 at 0000:0000."));
    }
}

// The device is made by the module's code and driven and destroyed by the program's: the window
// it shows reports its size and its closing through the program's events.
TEST(DesktopLoader, TheModulesDeviceServesTheProgramsWindow) {
    const ScopedVariable x("DISPLAY", ":0");
    std::unique_ptr<console::WindowDevice> device = open_desktop_device();
    ASSERT_NE(device, nullptr);
    TextWindow window(WindowKind::console_stream);
    window.set_program_path("/opt/verse/mirtcwin");
    window.open();
    device->create(window);
    window.write("more?");
    device->show(window);
    RecordingEvents shown;
    device->pump(shown, false);
    EXPECT_EQ(shown.sizes, (std::vector<Position>{{TextWindow::width, TextWindow::height}}));

    window.close();
    device->show(window);
    RecordingEvents closed;
    device->pump(closed, true);  // returns at once: the window is gone
    EXPECT_EQ(closed.closes, 1);
    device.reset();

    EXPECT_NE(open_desktop_device(), nullptr) << "a second device from the module loaded before";
}

}  // namespace
