// The desktop device as the windowed programs get it: from the module that the loader finds
// beside the running program (this test's folder is one below the build tree's top, as the
// programs' folders are), only when the environment names a display and only on a display
// that answers: an X server of the test's own. SDL's drivers that show nothing never serve.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/desktop/device.hpp"
#include "console/desktop/module.hpp"
#include "console/device.hpp"
#include "console/key_event.hpp"
#include "console/model/text_window.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/x_server.hpp"

namespace {

using console::KeyEvent;
using console::desktop::open_desktop_device;
using console::desktop::show_error_box;
using console::model::Position;
using console::model::TextWindow;
using console::model::WindowKind;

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

// With a display named and no session bus, the bus library would try to start one for that
// display and keep memory it never frees; the desktop's bus is no concern of a text window.
const bool no_session_bus = [] {
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return true;
}();

// No test here loses its display; a call would end the test process, so it says so first.
void display_lost() {
    ADD_FAILURE() << "the display was lost";
    std::_Exit(99);
}

// A display number no server answers on: far above those that servers take from the bottom up.
constexpr char display_with_no_server[] = ":64999";
constexpr char x_server_display[] = "the test's X server";

struct DisplayCase {
    const char* label;
    const char* x_display;  // null: not set; x_server_display: the test's own server
    const char* wayland_display;
    const char* video_driver;  // SDL_VIDEODRIVER, null: not set
    bool desktop;
};

constexpr DisplayCase display_cases[] = {
    {"an X display", x_server_display, nullptr, nullptr, true},
    {"the X display and a Wayland display with no compositor", x_server_display,
     "mirt-no-compositor", nullptr, true},
    {"the X display with SDL asked for x11", x_server_display, nullptr, "x11", true},
    {"neither", nullptr, nullptr, nullptr, false},
    {"both named empty", "", "", nullptr, false},
    {"an empty X display alone", "", nullptr, nullptr, false},
    {"an X display with no server", display_with_no_server, nullptr, nullptr, false},
    {"a Wayland display with no compositor", nullptr, "mirt-no-compositor", nullptr, false},
    {"no server, and SDL asked for its offscreen driver", display_with_no_server, nullptr,
     "offscreen", false},
    {"no server, and SDL asked for its dummy driver", display_with_no_server, nullptr, "dummy",
     false},
    {"the X display, and SDL asked for its offscreen driver", x_server_display, nullptr,
     "offscreen", false},
};

class DesktopLoader : public testing::Test {
protected:
    // The environment of one case, until the end of the scope.
    struct CaseEnvironment {
        CaseEnvironment(const DisplayCase& c, const testing_support::XServer& x,
                        const testing_support::ScratchDirectory& runtime)
            : x_display("DISPLAY",
                        c.x_display == x_server_display ? x.display().c_str() : c.x_display),
              wayland_display("WAYLAND_DISPLAY", c.wayland_display),
              runtime_directory("XDG_RUNTIME_DIR", runtime.path().c_str()),
              video_driver("SDL_VIDEODRIVER", c.video_driver) {}
        ScopedVariable x_display, wayland_display, runtime_directory, video_driver;
    };

    testing_support::XServer x;
    testing_support::ScratchDirectory runtime;  // a runtime folder where no compositor listens
};

TEST_F(DesktopLoader, OpensTheDesktopDeviceOnlyWhereANamedDisplayAnswers) {
    for (const DisplayCase& c : display_cases) {
        SCOPED_TRACE(c.label);
        const CaseEnvironment environment(c, x, runtime);
        const std::unique_ptr<console::WindowDevice> device = open_desktop_device(&display_lost);
        EXPECT_EQ(device != nullptr, c.desktop);
    }
}

TEST_F(DesktopLoader, ShowsNoErrorBoxWithoutADisplayThatAnswers) {
    for (const DisplayCase& c : display_cases) {
        if (c.desktop) continue;
        SCOPED_TRACE(c.label);
        const CaseEnvironment environment(c, x, runtime);
        EXPECT_FALSE(show_error_box("Error", "Runtime error 200 at 0000:0000."));
    }
}

// The device is made by the module's code and driven and destroyed by the program's: the window
// it shows reports its size and its closing through the program's events.
TEST_F(DesktopLoader, TheModulesDeviceServesTheProgramsWindow) {
    const ScopedVariable x_display("DISPLAY", x.display().c_str());
    std::unique_ptr<console::WindowDevice> device = open_desktop_device(&display_lost);
    ASSERT_NE(device, nullptr);
    TextWindow window(WindowKind::mirtcwin);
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

    EXPECT_NE(open_desktop_device(&display_lost), nullptr)
        << "a second device from the module loaded before";
}

// The module checks the program's stamp too, so a program of another layout gets nothing from
// it, while the program of its own layout gets its device.
TEST_F(DesktopLoader, TheModuleServesOnlyAProgramOfItsOwnLayout) {
    using console::desktop::interface_stamp;
    const ScopedVariable x_display("DISPLAY", x.display().c_str());
    const ScopedVariable no_wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedVariable default_driver("SDL_VIDEODRIVER", nullptr);
    const std::string path =
        std::string(std::getenv("MIRT_BUILD_DIR")) + "/" MIRT_DESKTOP_MODULE_DIR "/mirt-desktop.so";
    void* const module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << ::dlerror();
    auto* const stamp = reinterpret_cast<decltype(mirt_desktop_interface)*>(
        ::dlsym(module, console::desktop::interface_entry));
    auto* const open = reinterpret_cast<decltype(mirt_desktop_open_device)*>(
        ::dlsym(module, console::desktop::open_device_entry));
    auto* const show = reinterpret_cast<decltype(mirt_desktop_show_error_box)*>(
        ::dlsym(module, console::desktop::show_error_box_entry));
    ASSERT_TRUE(stamp != nullptr && open != nullptr && show != nullptr);

    EXPECT_EQ(stamp(), interface_stamp);
    EXPECT_EQ(open(interface_stamp + 1, &display_lost), nullptr);
    EXPECT_FALSE(show(interface_stamp ^ 1, "Error", "Runtime error 200 at 0000:0000."));
    const std::unique_ptr<console::WindowDevice> device(open(interface_stamp, &display_lost));
    EXPECT_NE(device, nullptr);
}

}  // namespace
