#include "tests/support/xterm_run.hpp"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace testing_support {

namespace {

std::string unique_title() {
    static std::atomic<int> runs{0};
    return "mirt-xterm-" + std::to_string(::getpid()) + "-" + std::to_string(++runs);
}

std::optional<std::string> read_whole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// xterm's print, one line per row ended by CR LF and the page by a form feed; each line starts
// with a line-width code (ESC # 5) and the colours are SGR codes. Every row is drawn from its
// first column, so no line end scrolls the screen.
void feed_print(TerminalScreen& screen, std::string_view print) {
    int row = 0;
    for (std::size_t start = 0; start < print.size() && row < screen.rows(); ++row) {
        std::size_t end = print.find("\r\n", start);
        if (end == std::string_view::npos) end = print.size();
        std::string line(print.substr(start, end - start));
        if (line.rfind("\x1b#5", 0) == 0) line.erase(0, 3);
        screen.feed("\x1b[" + std::to_string(row + 1) + ";1H" + line);
        start = end + 2;
    }
}

}  // namespace

XtermRun::XtermRun(const XServer& x, const PtyOptions& inside)
    : x_(x),
      title_(unique_title()),
      columns_(inside.columns),
      rows_(inside.rows),
      program_(inside, files_.path() + "/status") {
    const std::string print_file = files_.path() + "/print";
    ChildOptions options;
    options.command = {
        "xterm", "-T", title_, "-geometry", std::to_string(columns_) + "x" + std::to_string(rows_),
        // Keys come from xdotool as sent events, which xterm ignores unless told otherwise.
        "-xrm", "XTerm.vt100.allowSendEvents: true",
        // The program's own title must not hide the window from the tests.
        "-xrm", "XTerm.vt100.allowTitleOps: false", "-xrm",
        "XTerm.vt100.printerCommand: cat > '" + print_file + ".part' && mv '" + print_file +
            ".part' '" + print_file + "'",
        "-xrm", "XTerm.vt100.printAttributes: 2", "-xrm", "XTerm.vt100.printerAutoClose: true",
        "-xrm", "XTerm.vt100.printerFormFeed: true", "-xrm",
        "XTerm.vt100.translations: #override Ctrl Shift <Key>F12: print()", "-e"};
    options.command.insert(options.command.end(), program_.command().begin(),
                           program_.command().end());
    // xterm runs in the program's locale, on this server whatever the program is told.
    for (const auto& [name, value] : inside.environment)
        options.environment.push_back({name, value});
    options.environment.push_back({"DISPLAY", x.display()});
    xterm_ = std::make_unique<ChildProcess>(options);
    std::optional<std::string> window;
    poll_until([&] { return (window = x_.find_window(title_)).has_value(); });
    if (!window) throw std::runtime_error("xterm did not open:\n" + xterm_->error_output());
    window_ = *window;
}

XtermRun::~XtermRun() {
    xterm_->stop();
}

std::unique_ptr<TerminalScreen> XtermRun::shown() {
    const std::string print_file = files_.path() + "/print";
    std::filesystem::remove(print_file);
    x_.press(window_, "ctrl+shift+F12");
    std::optional<std::string> print;
    poll_until([&] { return (print = read_whole(print_file)).has_value(); });
    if (!print) throw std::runtime_error("xterm printed nothing");
    auto screen = std::make_unique<TerminalScreen>(columns_, rows_);
    feed_print(*screen, *print);
    return screen;
}

bool XtermRun::wait_until(const std::function<bool(const TerminalScreen&)>& done,
                          std::chrono::milliseconds timeout) {
    return poll_until([&] { return done(*shown()); }, timeout);
}

void XtermRun::press(std::string_view keys) {
    x_.press(window_, keys);
}

std::optional<int> XtermRun::wait_exit(std::chrono::milliseconds timeout) {
    std::optional<int> status;
    poll_until([&] { return (status = program_.status()).has_value(); }, timeout);
    return status;
}

}  // namespace testing_support
