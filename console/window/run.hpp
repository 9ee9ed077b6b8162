// A program's run in a text window as every platform's start-up makes it and keeps until the
// process ends, in this order: the window titled with the program's path, the device that shows
// it, and the window's console over both, made the one the console operations act on, with the
// standard streams bound to the window.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <streambuf>
#include <string_view>

#include "console/device.hpp"
#include "console/model/text_window.hpp"
#include "console/model/window_byte_rules.hpp"
#include "console/text_stream_buf.hpp"
#include "console/window/console.hpp"

namespace console::window {

class WindowRun {
public:
    WindowRun(model::WindowKind kind, std::string_view program_path);
    WindowRun(const WindowRun&) = delete;
    WindowRun& operator=(const WindowRun&) = delete;

    // The device may set the view to what it shows before the run is bound to it.
    model::TextWindow& window() { return window_; }

    // Binds the run to its device; from then on the console operations and the standard streams
    // act on the window. Standard output hands its bytes to the window whenever output_capacity
    // bytes are waiting (0: at once) and at every flush, with its line ends as output_line_ends
    // says; standard error hands them on at once.
    void bind(std::unique_ptr<WindowDevice> device, std::size_t output_capacity,
              LineEnds output_line_ends);
    bool bound() const { return console_.has_value(); }
    // Only once bound.
    WindowConsole& console() { return *console_; }

    // What is still in the streams reaches the window, which then turns inactive and stays until
    // the user closes it; status is the one the process ends with, where it is known.
    void end(std::optional<int> status = std::nullopt);
    // The streams get their own buffers back, since ours are gone before the streams are flushed
    // for the last time.
    void release_streams();

private:
    model::TextWindow window_;
    std::unique_ptr<WindowDevice> device_;
    std::optional<WindowConsole> console_;
    std::optional<WindowStreamBuf> output_stream_;
    std::optional<WindowStreamBuf> error_stream_;
    std::streambuf* original_output_stream_ = nullptr;
    std::streambuf* original_error_stream_ = nullptr;
};

}  // namespace console::window
