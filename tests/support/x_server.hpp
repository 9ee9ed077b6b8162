// A desktop of the test's own: an X server in memory (Xvfb) on a display no one else uses,
// with a small window manager (openbox), so that windows get a frame, the focus, and close the
// way a user's click closes them. The tools a user's hands stand in for (wmctrl, xdotool,
// xwininfo, ImageMagick's import) run on it. Missing tools are reported, never skipped.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/poll_until.hpp"
#include "tests/support/rgb_image.hpp"

namespace testing_support {

class XServer {
public:
    static constexpr int screen_width = 1280;
    static constexpr int screen_height = 800;

    // Throws std::runtime_error, saying what is missing, when the server or the window manager
    // does not come up.
    XServer();
    // Ends the window manager and the server.
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    // The value of DISPLAY for programs on this server, such as ":3".
    const std::string& display() const { return display_; }

    // Ends the server, as when the user's X session goes away: every client loses its
    // connection. Nothing may be asked of this server afterwards.
    void end_server();

    // Runs an X tool on this display and returns its standard output; throws
    // std::runtime_error with its error output when it fails.
    std::string run(const std::vector<std::string>& command) const;

    // The titles of the windows the window manager shows, and the id of the one whose title
    // is exactly `title`.
    std::vector<std::string> window_titles() const;
    std::optional<std::string> find_window(std::string_view title) const;

    // What a user does with the mouse, to the window titled exactly `title`: moves it and gives
    // its inside this size; closes it as its close button does.
    void move_resize_window(std::string_view title, const PixelArea& area) const;
    void close_window(std::string_view title) const;
    // Types text, or presses keys named as xdotool names them ("Escape", "ctrl+c"), in the
    // window with this id. The events go to the window itself, so no key stays held on the
    // server after the window is gone.
    void type(std::string_view window, std::string_view text) const;
    void press(std::string_view window, std::string_view keys) const;

    // Where the inside of the window with this id is on the screen.
    PixelArea window_area(std::string_view window) const;
    RgbImage screenshot() const;
    void save_screenshot(const std::string& png_path) const;

private:
    void start_server();
    void start_window_manager();

    std::string display_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> window_manager_;
};

}  // namespace testing_support
