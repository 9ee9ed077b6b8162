// The text window's start-up in a page: the window is a window drawn in the page, titled with
// the program's name (a page has no program file whose path could stand there).
#include <emscripten.h>

#include <array>
#include <cassert>
#include <memory>
#include <optional>
#include <string>

#include "console/start.hpp"
#include "console/web/page_window.hpp"
#include "console/web/run_end.hpp"
#include "console/window/run.hpp"

EM_JS(void, mirt_program_name, (char* name, int capacity),
      { stringToUTF8(Module["mirt"].programName, name, capacity); });

EM_JS(void, mirt_report, (const char* title, const char* text),
      { Module["mirt"].report(UTF8ToString(title), UTF8ToString(text)); });

namespace console {

namespace {

std::optional<window::WindowRun> run;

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
    run->end(status);
    run->release_streams();
}

}  // namespace

void start_text_window(model::WindowKind kind, std::size_t output_capacity,
                       LineEnds output_line_ends) {
    assert(!run && "one text window per process");
    run.emplace(kind, program_name());
    run->bind(std::make_unique<web::PageWindowDevice>(), output_capacity, output_line_ends);
    web::at_run_end(finish);
}

// The page shows the report in a box of its own, where the window would be.
void report_without_window(std::string_view title, std::string_view text) {
    mirt_report(std::string(title).c_str(), std::string(text).c_str());
}

}  // namespace console
