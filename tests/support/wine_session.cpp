#include "tests/support/wine_session.hpp"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace testing_support {

namespace {

// Making a new prefix takes seconds, and a loaded machine may take many more.
constexpr std::chrono::seconds wine_start(120);
constexpr std::chrono::seconds wine_end(30);

std::string environment_value(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        throw std::runtime_error(std::string(name) + " is not set (ctest sets it)");
    }
    return value;
}

}  // namespace

WineSession::WineSession(const XServer& x)
    : prefix_(environment_value("MIRT_BUILD_DIR") + "/wine-window"), display_(x.display()) {
    std::filesystem::create_directories(prefix_);
    // A server left behind by a test that did not end serves another display.
    run_quietly({"wineserver", "-k"}, wine_end);
    run_quietly({"wineserver", "-w"}, wine_end);
    if (run_quietly({"wineserver", "-p"}, wine_start) != 0 ||
        run_quietly({"wine", "cmd", "/c", "exit"}, wine_start) != 0) {
        throw std::runtime_error("Wine does not start in " + prefix_ +
                                 " (scripts/setup.sh installs wine)");
    }
    // A crashing program would wait in Wine's crash dialog until the test's time-out. The caret
    // does not blink, so that one picture of a window shows whether it has a caret.
    run_quietly({"wine", "reg", "add", "HKCU\\Software\\Wine\\WineDbg", "/v", "ShowCrashDialog",
                 "/t", "REG_DWORD", "/d", "0", "/f"},
                wine_start);
    run_quietly({"wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "CursorBlinkRate",
                 "/t", "REG_SZ", "/d", "-1", "/f"},
                wine_start);
}

WineSession::~WineSession() {
    try {
        run_quietly({"wineserver", "-k"}, wine_end);
        run_quietly({"wineserver", "-w"}, wine_end);
    } catch (const std::exception&) {
        // The prefix is the tests' own; the next session ends whatever is left.
    }
}

ChildOptions WineSession::program(const std::string& exe_path,
                                  const std::string& working_directory) const {
    ChildOptions options;
    options.command = {"wine", exe_path};
    options.working_directory = working_directory;
    options.environment = environment();
    return options;
}

std::string WineSession::windows_path(const std::string& path) {
    std::string windows = "Z:" + path;
    for (char& character : windows) {
        if (character == '/') character = '\\';
    }
    return windows;
}

int WineSession::run_quietly(const std::vector<std::string>& command,
                             std::chrono::milliseconds timeout) const {
    ChildOptions options;
    options.command = {"sh", "-c", "exec \"$@\" </dev/null >/dev/null 2>&1", "sh"};
    options.command.insert(options.command.end(), command.begin(), command.end());
    options.environment = environment();
    ChildProcess tool(options);
    const std::optional<int> status = tool.wait_exit(timeout);
    if (!status) throw std::runtime_error(command.front() + " did not end");
    return *status;
}

std::vector<std::pair<std::string, std::optional<std::string>>> WineSession::environment() const {
    return {{"WINEPREFIX", prefix_},
            {"WINEDEBUG", "-all"},
            {"WINEDLLOVERRIDES", "mscoree,mshtml="},
            {"DISPLAY", display_},
            {"WAYLAND_DISPLAY", std::nullopt}};
}

}  // namespace testing_support
