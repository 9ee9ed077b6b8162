#include "console/desktop/display_probe.hpp"

#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include <atomic>
#include <cstdlib>
#include <future>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "console/desktop/loaded_library.hpp"

namespace console::desktop {

namespace {

// A connection that answered, held open until SDL has its own: an X server whose last client
// leaves resets itself, which the next connection then waits for.
std::atomic<xcb_connection_t*> answered_x_connection{nullptr};

void disconnect_x(xcb_connection_t* connection) {
    auto* disconnect = loaded_function<decltype(xcb_disconnect)>("libxcb.so.1", "xcb_disconnect");
    if (disconnect != nullptr) disconnect(connection);
}

// The X server's answer to the connection setup: true when it took the connection.
bool ask_x_server() {
    auto* connect = loaded_function<decltype(xcb_connect)>("libxcb.so.1", "xcb_connect");
    auto* has_error = loaded_function<decltype(xcb_connection_has_error)>(
        "libxcb.so.1", "xcb_connection_has_error");
    if (connect == nullptr || has_error == nullptr) return false;
    // A failed connection is an object of its own, which disconnect takes as well.
    xcb_connection_t* const connection = connect(nullptr, nullptr);
    if (has_error(connection) != 0) {
        disconnect_x(connection);
        return false;
    }
    if (xcb_connection_t* const earlier = answered_x_connection.exchange(connection)) {
        disconnect_x(earlier);
    }
    return true;
}

// The compositor's answer to one round trip: true when it took the connection.
bool ask_wayland_compositor() {
    constexpr const char* library = "libwayland-client.so.0";
    auto* connect = loaded_function<decltype(wl_display_connect)>(library, "wl_display_connect");
    auto* round_trip =
        loaded_function<decltype(wl_display_roundtrip)>(library, "wl_display_roundtrip");
    auto* disconnect =
        loaded_function<decltype(wl_display_disconnect)>(library, "wl_display_disconnect");
    if (connect == nullptr || round_trip == nullptr || disconnect == nullptr) return false;
    wl_display* const display = connect(nullptr);
    if (display == nullptr) return false;
    const bool connected = round_trip(display) >= 0;
    disconnect(display);
    return connected;
}

struct DesktopDriver {
    std::string_view name;
    bool (*ask)();
};

// In the order SDL itself tries them.
constexpr DesktopDriver desktop_drivers[] = {{"x11", ask_x_server},
                                             {"wayland", ask_wayland_compositor}};

std::optional<DesktopDriver> desktop_driver(std::string_view name) {
    for (const DesktopDriver& driver : desktop_drivers) {
        if (driver.name == name) return driver;
    }
    return std::nullopt;
}

// The drivers the user named in SDL_VIDEODRIVER, else those of a desktop.
std::vector<std::string_view> drivers_to_try() {
    std::vector<std::string_view> drivers;
    const char* const named = std::getenv("SDL_VIDEODRIVER");
    if (named == nullptr || *named == '\0') {
        for (const DesktopDriver& driver : desktop_drivers) drivers.push_back(driver.name);
        return drivers;
    }
    for (std::string_view list(named); !list.empty();) {
        const std::size_t comma = list.find(',');
        drivers.push_back(list.substr(0, comma));
        list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
    }
    return drivers;
}

// Asks the display in a thread of its own. A thread still waiting when its answer is no longer
// awaited stays blocked until the process ends, holding nothing the program uses.
std::future<bool> ask_in_background(const DesktopDriver& driver) {
    std::promise<bool> answer;
    std::future<bool> answered = answer.get_future();
    std::thread([ask = driver.ask, answer = std::move(answer)]() mutable {
        answer.set_value(ask());
    }).detach();
    return answered;
}

std::string answering_drivers() {
    const std::vector<std::string_view> drivers = drivers_to_try();
    // Every display is asked at once, so that all of them together take the bound at most.
    std::vector<std::optional<std::future<bool>>> answers;
    for (const std::string_view name : drivers) {
        const std::optional<DesktopDriver> driver = desktop_driver(name);
        answers.push_back(driver ? std::optional(ask_in_background(*driver)) : std::nullopt);
    }
    const auto deadline = std::chrono::steady_clock::now() + display_answer_bound;
    std::string kept;
    bool connected = false;
    for (std::size_t index = 0; index < drivers.size(); ++index) {
        std::optional<std::future<bool>>& answer = answers[index];
        if (!connected && answer) {
            if (answer->wait_until(deadline) != std::future_status::ready) continue;
            connected = answer->get();
        }
        if (!kept.empty()) kept += ',';
        kept += drivers[index];
    }
    return kept;
}

// What names the displays and the drivers, never empty: the same names get the same answer.
std::string display_names() {
    std::string names;
    for (const char* variable :
         {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER"}) {
        const char* const value = std::getenv(variable);
        names += value != nullptr ? value : "";
        names += '\0';
    }
    return names;
}

}  // namespace

void close_answered_displays() {
    if (xcb_connection_t* const connection = answered_x_connection.exchange(nullptr)) {
        disconnect_x(connection);
    }
}

const std::string& drivers_that_answer() {
    static std::string asked_names;
    static std::string drivers;
    if (std::string names = display_names(); names != asked_names) {
        drivers = answering_drivers();
        asked_names = std::move(names);
    }
    return drivers;
}

}  // namespace console::desktop
