// The text window's start-up in a page: the window is a window drawn in the page, titled with
// the program's name (a page has no program file whose path could stand there).
#include <emscripten.h>

#include <array>
#include <cassert>
#include <memory>
#include <optional>
#include <string>

#include "console/web/page_window.hpp"
#include "console/web/run_end.hpp"
#include "console/window/console.hpp"
#include "console/window/start.hpp"

EM_JS(void, mirt_program_name, (char* name, int capacity),
      { stringToUTF8(Module["mirt"].programName, name, capacity); });

EM_JS(void, mirt_report, (const char* title, const char* text),
      { Module["mirt"].report(UTF8ToString(title), UTF8ToString(text)); });

namespace console::window {

namespace {

std::optional<TextWindowRun> run;

// The title holds no more than this, and the window cuts a longer one.
std::string program_name() {
    std::array<char, model::TextWindow::title_capacity + 1> name{};
    mirt_program_name(name.data(), static_cast<int>(name.size()));
    return name.data();
}

// What is still in the streams reaches the window, which then turns inactive and stays until
// the user closes it. The streams get their own buffers back, since ours are gone before the
// runtime flushes them for the last time.
void finish(int status) {
    run->bound->end(status);
    run->bound->release_streams();
}

}  // namespace

WindowConsole& start_text_window(model::WindowKind kind, std::size_t output_capacity,
                                 LineEnds output_line_ends) {
    assert(!run && "one text window per process");
    TextWindowRun& started = run.emplace(kind, program_name());
    started.device = std::make_unique<web::PageWindowDevice>();
    WindowConsole& window_console = started.bind(output_capacity, output_line_ends);
    web::at_run_end(finish);
    return window_console;
}

// The page shows the report in a box of its own, beside where the window would be.
void report_without_window(std::string_view title, std::string_view text) {
    mirt_report(std::string(title).c_str(), std::string(text).c_str());
}

}  // namespace console::window
