// pty_meter: runs a program on an 80x25 pseudo-terminal the way a user does and reports, as
// medians over repeated runs, what the benchmark table needs:
//
//   pty_meter session RUNS -- COMMAND...   first_page_ms, escape_ms
//   pty_meter pages PAGES -- COMMAND...    page_bytes, least_bytes, page_ms
//   pty_meter window RUNS -- COMMAND...    first_page_ms, first_page_frames, key_page_ms,
//                                          key_page_frames, window_width, window_height
//
// A session waits for the first page (the prompt "more?" standing at the cursor and the output
// quiet), types Escape and times the way to the end of the run: the program's end, or for a text
// window its turning inactive, after which Alt+F4 closes it. A program that ends by itself, as
// a peer without a prompt does, ends its session there. A desktop program's window is watched
// by a probe preloaded into it, which reports every frame it hands to the window system and
// every wait for an event: its first page stands with the last frame before it waits and goes
// quiet, and a key (typed into the window through xdotool) has its page with the last frame
// after the wait returned the key, counted from that return; the program is killed then. Each
// line of output is "name value".
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/page_cost.hpp"
#include "bench/pty_program.hpp"
#include "bench/window_reports.hpp"
#include "tests/support/terminal_screen.hpp"

extern char** environ;

namespace bench {

namespace {

using std::chrono::milliseconds;

constexpr int columns = 80;
constexpr int rows = 25;
constexpr std::string_view prompt = "more?";
constexpr std::string_view escape = "\x1b";
constexpr std::string_view next_page_key = " ";
constexpr std::string_view alt_f4 = "\x1b[1;3S";
// Longer than the 16 ms between two frames: no frame of the page is still to come.
constexpr milliseconds quiet(40);
// A program may read a whole 1 GiB verse file before its first page.
constexpr milliseconds patience(120'000);

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

bool prompt_at_cursor(const testing_support::TerminalScreen& screen) {
    const int end = screen.cursor_column();
    const int start = end - static_cast<int>(prompt.size());
    if (start < 0) return false;
    for (int column = start; column < end; ++column) {
        const char32_t wanted =
            static_cast<unsigned char>(prompt[static_cast<std::size_t>(column - start)]);
        if (screen.cell(column, screen.cursor_row()).character != wanted) return false;
    }
    return true;
}

bool window_inactive(const testing_support::TerminalScreen& screen) {
    return screen.title().find("(Inactive") != std::string::npos;
}

// One program on its terminal, with the terminal's picture of what it was sent.
class Run {
public:
    explicit Run(const std::vector<std::string>& command)
        : started_(Clock::now()), program_(command, columns, rows), screen_(columns, rows) {}

    Clock::time_point started() const { return started_; }
    const testing_support::TerminalScreen& screen() const { return screen_; }
    bool ended() const { return program_.ended(); }
    // Every byte the program sent since the last call.
    std::string take_output() { return std::exchange(output_, {}); }
    void type(std::string_view bytes) { program_.type(bytes); }

    // Waits for a page: the prompt at the cursor and no output for a while, or the end of the
    // program. Returns when the last of its output came (or when the program ended).
    Clock::time_point settle() {
        const Clock::time_point give_up = Clock::now() + patience;
        std::optional<Clock::time_point> last_output;
        while (Clock::now() < give_up) {
            switch (pump(quiet)) {
                case PtyProgram::Event::output:
                    last_output = Clock::now();
                    break;
                case PtyProgram::Event::ended:
                    return program_.end_time();
                case PtyProgram::Event::timeout:
                    if (last_output && prompt_at_cursor(screen_)) return *last_output;
                    break;
            }
        }
        throw std::runtime_error("no page came:\n" + screen_.dump());
    }

    // Waits for the end of the run after Escape: the program's end, or a window turning
    // inactive. Returns when it happened.
    Clock::time_point run_end() {
        const Clock::time_point give_up = Clock::now() + patience;
        while (Clock::now() < give_up) {
            const PtyProgram::Event event = pump(patience);
            if (event == PtyProgram::Event::ended) return program_.end_time();
            if (event == PtyProgram::Event::output && window_inactive(screen_)) return Clock::now();
        }
        throw std::runtime_error("the run did not end:\n" + screen_.dump());
    }

    // Closes a window left inactive, then checks that the program ended well.
    void finish() {
        if (!program_.ended()) {
            program_.type(alt_f4);
            const Clock::time_point give_up = Clock::now() + patience;
            while (!program_.ended() && Clock::now() < give_up) pump(patience);
        }
        if (const int status = program_.reap(); status != 0) {
            throw std::runtime_error("the program ended with status " + std::to_string(status));
        }
    }

private:
    PtyProgram::Event pump(milliseconds timeout) {
        const std::size_t before = output_.size();
        const PtyProgram::Event event = program_.wait(timeout, output_);
        if (output_.size() > before) {
            screen_.feed(std::string_view(output_).substr(before));
            if (const std::string replies = screen_.take_replies(); !replies.empty()) {
                program_.type(replies);
            }
        }
        return event;
    }

    Clock::time_point started_;
    PtyProgram program_;
    testing_support::TerminalScreen screen_;
    std::string output_;
};

void print(std::string_view name, double value) {
    std::cout << name << ' ' << value << '\n';
}

void measure_sessions(int runs, const std::vector<std::string>& command) {
    std::vector<double> first_page, escape_to_end;
    for (int run_number = 0; run_number < runs; ++run_number) {
        Run run(command);
        first_page.push_back(milliseconds_between(run.started(), run.settle()));
        if (!run.ended()) {
            const Clock::time_point typed = Clock::now();
            run.type(escape);
            escape_to_end.push_back(milliseconds_between(typed, run.run_end()));
        }
        run.finish();
    }
    print("first_page_ms", median(first_page));
    if (!escape_to_end.empty()) print("escape_ms", median(escape_to_end));
}

void measure_pages(int pages, const std::vector<std::string>& command) {
    Run run(command);
    run.settle();
    if (run.ended()) throw std::runtime_error("the program ended before its first prompt");
    std::vector<double> sent, least, took;
    for (int page = 0; page < pages; ++page) {
        run.take_output();
        const Clock::time_point typed = Clock::now();
        run.type(next_page_key);
        took.push_back(milliseconds_between(typed, run.settle()));
        sent.push_back(static_cast<double>(run.take_output().size()));
        least.push_back(static_cast<double>(least_bytes(snapshot(run.screen()))));
    }
    run.type(escape);
    run.run_end();
    run.finish();
    print("page_bytes", median(sent));
    print("least_bytes", median(least));
    print("page_ms", median(took));
}

std::string directory_of_this_program() {
    std::array<char, 4096> path{};
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    const std::string program(path.data(), static_cast<std::size_t>(std::max(length, ssize_t{0})));
    return program.substr(0, program.rfind('/'));
}

// The reports of the probe in one program, as they come.
class WindowReports {
public:
    explicit WindowReports(int fd) : fd_(fd) {}

    // The next report, waiting at most `timeout` for it.
    std::optional<WindowReport> next(milliseconds timeout) {
        pollfd readable{fd_, POLLIN, 0};
        WindowReport report{};
        if (poll(&readable, 1, static_cast<int>(timeout.count())) <= 0 ||
            read(fd_, &report, sizeof report) != sizeof report) {
            return std::nullopt;
        }
        return report;
    }

private:
    int fd_;
};

// The probe reads CLOCK_MONOTONIC, the clock the steady clock is.
Clock::time_point report_time(const WindowReport& report) {
    return Clock::time_point(std::chrono::nanoseconds(report.value));
}

// What the window showed by the time the program waited for an event and went quiet.
struct Shown {
    std::optional<Clock::time_point> last_frame;
    int frames = 0;
    std::optional<std::int64_t> window;
    std::pair<int, int> size;
};

// Longer than a page takes to draw, far shorter than a person takes to read it.
constexpr milliseconds window_quiet(150);

// Reads reports until the program waits for an event and none has come for a while; counts
// the frames from the first report `starts` accepts (every one, without it).
Shown shown_until_quiet(WindowReports& reports,
                        const std::function<bool(const WindowReport&)>& starts = {}) {
    Shown shown;
    bool started = !starts;
    bool waiting = false;
    const Clock::time_point give_up = Clock::now() + patience;
    while (Clock::now() < give_up) {
        const std::optional<WindowReport> report = reports.next(waiting ? window_quiet : patience);
        if (!report) {
            if (waiting && started) return shown;
            if (!waiting) break;
            continue;
        }
        if (!started && starts(*report)) started = true;
        switch (report->event) {
            case WindowEvent::frame:
                if (started) {
                    shown.last_frame = report_time(*report);
                    ++shown.frames;
                }
                waiting = false;
                break;
            case WindowEvent::wait:
                waiting = true;
                break;
            case WindowEvent::woke:
                waiting = false;
                break;
            case WindowEvent::window_id:
                shown.window = report->value;
                break;
            case WindowEvent::window_size:
                shown.size = {report->detail, static_cast<int>(report->value)};
                break;
        }
    }
    throw std::runtime_error("the window did not settle");
}

// A key pressed in the window as a user's hands would, through the X server.
void press_key(std::int64_t window, const char* key) {
    const std::string id = std::to_string(window);
    std::array<const char*, 6> arguments = {"xdotool", "key", "--window", id.c_str(), key, nullptr};
    pid_t tool = -1;
    if (posix_spawnp(&tool, "xdotool", nullptr, nullptr, const_cast<char* const*>(arguments.data()),
                     environ) != 0) {
        throw std::runtime_error("xdotool could not be started");
    }
    int status = 0;
    while (waitpid(tool, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("xdotool failed");
}

bool is_key(const WindowReport& report) {
    return report.event == WindowEvent::woke && report.detail == 1;
}

void measure_windows(int runs, const std::vector<std::string>& command) {
    setenv("LD_PRELOAD", (directory_of_this_program() + "/libwindow_update_probe.so").c_str(), 1);
    std::vector<double> first_page, first_frames, key_page, key_frames;
    std::pair<int, int> size;
    for (int run_number = 0; run_number < runs; ++run_number) {
        std::array<int, 2> report{};
        if (pipe2(report.data(), O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
        fcntl(report[1], F_SETFD, 0);  // the program inherits the writing end
        setenv("WINDOW_REPORT_FD", std::to_string(report[1]).c_str(), 1);
        const Clock::time_point started = Clock::now();
        const PtyProgram program(command, columns, rows);
        close(report[1]);
        WindowReports reports(report[0]);
        const Shown page = shown_until_quiet(reports);
        if (!page.last_frame || !page.window) throw std::runtime_error("no frame came");
        first_page.push_back(milliseconds_between(started, *page.last_frame));
        first_frames.push_back(page.frames);
        size = page.size;

        press_key(*page.window, "space");
        std::optional<Clock::time_point> key_arrived;
        const Shown next = shown_until_quiet(reports, [&](const WindowReport& seen) {
            if (is_key(seen)) key_arrived = report_time(seen);
            return is_key(seen);
        });
        close(report[0]);
        if (!key_arrived || !next.last_frame) throw std::runtime_error("no frame for the key");
        key_page.push_back(milliseconds_between(*key_arrived, *next.last_frame));
        key_frames.push_back(next.frames);
    }
    print("first_page_ms", median(first_page));
    print("first_page_frames", median(first_frames));
    print("key_page_ms", median(key_page));
    print("key_page_frames", median(key_frames));
    print("window_width", size.first);
    print("window_height", size.second);
}

// The programs see a plain 256-colour terminal and no desktop, whatever the caller's settings.
void set_terminal_environment() {
    setenv("TERM", "xterm-256color", 1);
    for (const char* name : {"COLORTERM", "DISPLAY", "WAYLAND_DISPLAY"}) unsetenv(name);
}

int usage() {
    std::cerr << "usage: pty_meter session RUNS -- COMMAND...\n"
                 "       pty_meter pages PAGES -- COMMAND...\n"
                 "       pty_meter window RUNS -- COMMAND...\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() < 4 || words[2] != "--") return usage();
    const int count = std::atoi(words[1].c_str());
    const std::vector<std::string> command(words.begin() + 3, words.end());
    if (count < 1) return usage();
    try {
        if (words[0] == "session") {
            set_terminal_environment();
            measure_sessions(count, command);
        } else if (words[0] == "pages") {
            set_terminal_environment();
            measure_pages(count, command);
        } else if (words[0] == "window") {
            measure_windows(count, command);
        } else {
            return usage();
        }
    } catch (const std::exception& error) {
        std::cerr << "pty_meter: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

}  // namespace bench

int main(int argc, char** argv) {
    return bench::main(argc, argv);
}
