/*
 * Starts Xvfb and then openbox as child processes and runs command line tools against their
 * display. The order matters: start_server fills display_, which the window manager and each tool
 * started by run receive as DISPLAY. Window lookups go through list_windows, which parses wmctrl's
 * text and tries again on failure; the ids that find_window returns are what type, press and
 * window_area take. A tool that fails or does not end in time surfaces as std::runtime_error from
 * run.
 */
#include "tests/support/x_server.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <sstream>
#include <stdexcept>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view install_hint = " (scripts/setup.sh installs the X tools the tests use)";

// Starts one of the X programs, saying how to get it when it is not installed.
std::unique_ptr<ChildProcess> start(const ChildOptions& options) {
    try {
        return std::make_unique<ChildProcess>(options);
    } catch (const std::runtime_error& error) {
        throw std::runtime_error(error.what() + std::string(install_hint));
    }
}

// Xvfb writes its display number to the descriptor once it takes connections; nothing comes
// when it cannot start.
std::optional<std::string> read_display_number(int fd, std::chrono::milliseconds timeout) {
    // Fixed once, so that a number arriving in pieces or an interrupted poll does not lengthen the
    // wait.
    const auto deadline = Clock::now() + timeout;
    std::string number;
    while (number.empty() || number.back() != '\n') {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Less than a millisecond left rounds down to zero and ends the wait; a negative timeout
        // would make poll wait without limit.
        if (left.count() <= 0) return std::nullopt;
        pollfd watched = {fd, POLLIN, 0};
        const int ready = poll(&watched, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return std::nullopt;
        std::array<char, 16> buffer;
        const ssize_t count = read(fd, buffer.data(), buffer.size());
        // Zero bytes mean that the last write end was closed, as when Xvfb exits before it
        // reports.
        if (count <= 0) return std::nullopt;
        number.append(buffer.data(), static_cast<std::size_t>(count));
    }
    number.pop_back();
    return number;
}

// One line of `wmctrl -l`: the id, the desktop, the client's host, then the title.
struct ListedWindow {
    std::string id;
    std::string title;
};

std::optional<ListedWindow> parse_window_line(const std::string& line) {
    std::istringstream fields(line);
    ListedWindow window;
    std::string desktop;
    std::string host;
    if (!(fields >> window.id >> desktop >> host)) return std::nullopt;
    // Just one space is taken, so spaces at the start of a title survive. For a line that ends
    // after the host the reads fail and the title stays empty.
    fields.get();  // the space before the title
    std::getline(fields, window.title);
    return window;
}

std::vector<ListedWindow> parse_window_list(const std::string& listing) {
    std::vector<ListedWindow> windows;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        if (const std::optional<ListedWindow> window = parse_window_line(line)) {
            windows.push_back(*window);
        }
    }
    return windows;
}

// The window manager's list. wmctrl fails (BadWindow) when a window it is reading about goes
// away meanwhile, as a closing window does, so the list is asked for again then.
std::vector<ListedWindow> list_windows(const XServer& x) {
    // Tells a list that was read and is empty from one that could not be read.
    std::optional<std::vector<ListedWindow>> windows;
    std::string failure;
    poll_until([&] {
        try {
            windows = parse_window_list(x.run({"wmctrl", "-l"}));
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
        return windows.has_value();
    });
    if (!windows) throw std::runtime_error(failure);
    return *windows;
}

// The value of a line such as "  Width: 816" in xwininfo's report.
int report_value(const std::string& report, std::string_view label) {
    const std::size_t at = report.find(std::string(label) + ":");
    if (at == std::string::npos) {
        throw std::runtime_error("xwininfo reported no " + std::string(label) + ":\n" + report);
    }
    // stoi skips the spaces after the colon and stops at the line's end.
    return std::stoi(report.substr(at + label.size() + 1));
}

}  // namespace

XServer::XServer() {
    start_server();
    start_window_manager();
}

XServer::~XServer() {
    // The window manager goes first, while its server is still there. After end_server, the
    // server's stop is called here a second time.
    window_manager_->stop();
    server_->stop();
}

void XServer::end_server() {
    server_->stop();
}

void XServer::start_server() {
    std::array<int, 2> ready{};
    if (pipe2(ready.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe2 for Xvfb");
    // Xvfb takes the first display number that is free, so tests that run at the same time
    // each get their own server.
    const std::string screen =
        std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24";
    ChildOptions options;
    // Without -noreset the server would reset when its last client leaves, which a short-lived
    // tool can be.
    options.command = {"Xvfb",      "-displayfd", std::to_string(ready[1]),
                       "-screen",   "0",          screen,
                       "-nolisten", "tcp",        "-noreset"};
    options.inherited_descriptor = ready[1];
    try {
        server_ = start(options);
    } catch (...) {
        close(ready[0]);
        close(ready[1]);
        throw;
    }
    // The parent's copy of the write end must go, or the read would see no end of file if Xvfb
    // died and would wait out the whole time limit.
    close(ready[1]);
    const std::optional<std::string> number = read_display_number(ready[0], default_wait);
    close(ready[0]);
    if (!number) {
        // The destructor does not run when the constructor throws, so the child is stopped here.
        server_->stop();
        throw std::runtime_error("Xvfb did not start:\n" + server_->error_output());
    }
    display_ = ":" + *number;
}

void XServer::start_window_manager() {
    ChildOptions options;
    options.command = {"openbox", "--sm-disable"};
    options.environment = {{"DISPLAY", display_}};
    window_manager_ = start(options);
    // The window manager has taken over the screen once it lists the windows it manages.
    ChildOptions query;
    query.command = {"wmctrl", "-l"};
    query.environment = options.environment;
    bool managing = false;
    poll_until([&] {
        // A window manager that has exited ends the polling at once, with managing still false.
        if (window_manager_->wait_exit(std::chrono::milliseconds(0))) return true;
        // A non-zero exit is expected until openbox is ready, so this does not use run, which
        // would throw.
        managing = start(query)->wait_exit() == 0;
        return managing;
    });
    if (!managing) {
        window_manager_->stop();
        throw std::runtime_error("openbox did not take over the screen:\n" +
                                 window_manager_->error_output());
    }
}

std::string XServer::run(const std::vector<std::string>& command) const {
    ChildOptions options;
    options.command = command;
    options.environment = {{"DISPLAY", display_}};
    const std::unique_ptr<ChildProcess> tool = start(options);
    const std::optional<int> status = tool->wait_exit();
    // An empty status also compares unequal to 0, so a tool that did not end in time is reported
    // here too.
    if (status != 0) {
        throw std::runtime_error(command.front() + (status ? " failed" : " did not end") + ":\n" +
                                 tool->error_output());
    }
    return tool->output();
}

std::vector<std::string> XServer::window_titles() const {
    std::vector<std::string> titles;
    for (const ListedWindow& window : list_windows(*this)) {
        titles.push_back(window.title);
    }
    return titles;
}

std::optional<std::string> XServer::find_window(std::string_view title) const {
    for (const ListedWindow& window : list_windows(*this)) {
        // With several windows of one title the first listed wins.
        if (window.title == title) return window.id;
    }
    return std::nullopt;
}

void XServer::move_resize_window(std::string_view title, const PixelArea& area) const {
    std::ostringstream geometry;
    // The leading 0 leaves the gravity at the window's own default; an area at 100,50 of 816 by
    // 400 becomes 0,100,50,816,400.
    geometry << "0," << area.x << "," << area.y << "," << area.width << "," << area.height;
    run({"wmctrl", "-F", "-r", std::string(title), "-e", geometry.str()});
}

void XServer::close_window(std::string_view title) const {
    // Without -F wmctrl would match part of a title and ignore case, and might close another
    // window.
    run({"wmctrl", "-F", "-c", std::string(title)});
}

void XServer::type(std::string_view window, std::string_view text) const {
    run({"xdotool", "type", "--window", std::string(window), std::string(text)});
}

void XServer::press(std::string_view window, std::string_view keys) const {
    run({"xdotool", "key", "--window", std::string(window), std::string(keys)});
}

PixelArea XServer::window_area(std::string_view window) const {
    const std::string report = run({"xwininfo", "-id", std::string(window)});
    return {report_value(report, "Absolute upper-left X"),
            report_value(report, "Absolute upper-left Y"), report_value(report, "Width"),
            report_value(report, "Height")};
}

RgbImage XServer::screenshot() const {
    // The depth keeps each colour channel to one byte, and ppm:- sends the picture to standard
    // output, which run returns.
    return RgbImage::from_ppm(run({"import", "-window", "root", "-depth", "8", "ppm:-"}));
}

void XServer::save_screenshot(const std::string& png_path) const {
    run({"import", "-window", "root", "png:" + png_path});
}

}  // namespace testing_support
