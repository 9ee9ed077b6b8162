/*
 * Joins the window model, its device and the standard streams for one run. bind comes first, since
 * the other two methods use what it stores. end flushes through the window's buffers, so
 * release_streams follows it.
 */
#include "console/window/run.hpp"

#include <iostream>
#include <utility>

#include "console/console.hpp"

namespace console::window {

WindowRun::WindowRun(model::WindowKind kind, std::string_view program_path) : window_(kind) {
    window_.set_program_path(program_path);
}

void WindowRun::bind(std::unique_ptr<WindowDevice> device, std::size_t output_capacity,
                     LineEnds output_line_ends) {
    device_ = std::move(device);
    WindowConsole& console = console_.emplace(window_, *device_);
    output_stream_.emplace(console, output_capacity, output_line_ends);
    error_stream_.emplace(console, 0);
    original_output_stream_ = std::cout.rdbuf(&*output_stream_);
    original_error_stream_ = std::cerr.rdbuf(&*error_stream_);
    install(console);
}

void WindowRun::end(std::optional<int> status) {
    // Flushed before the inactive phase, while the window can still open: the waiting bytes may be
    // the program's first output.
    std::cout.flush();
    std::cerr.flush();
    console_->run_inactive_phase(status);
}

void WindowRun::release_streams() {
    std::cout.rdbuf(original_output_stream_);
    std::cerr.rdbuf(original_error_stream_);
}

}  // namespace console::window
