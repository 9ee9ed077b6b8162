// A program's run on the PC console as every platform's start-up makes it: the screen model,
// the console over it with the platform's keys and display, made the one the console operations
// and scrn act on, and the standard streams bound to it. The platform keeps the run until the
// process ends.
#pragma once

#include <cstddef>
#include <memory>
#include <streambuf>

#include "console/device.hpp"
#include "console/model/attribute.hpp"
#include "console/model/screen.hpp"
#include "console/pc/console.hpp"
#include "console/text_stream_buf.hpp"

namespace console::pc {

class PcRun {
public:
    // The screen of a display that does not tell its size.
    static constexpr int unknown_columns = 80;
    static constexpr int unknown_rows = 25;
    // The buffer of standard output where it leads to a file or pipe.
    static constexpr std::size_t file_buffer_size = 4096;

    // The screen has the device's columns and rows and its attribute; the display may be null,
    // and the console is then a model only.
    PcRun(int columns, int rows, model::Attribute attribute, std::unique_ptr<KeySource> keys,
          std::unique_ptr<Display> display);
    PcRun(const PcRun&) = delete;
    PcRun& operator=(const PcRun&) = delete;

    PcConsole& console() { return console_; }

    // Standard error hands its bytes on at once: onto the screen through the console device
    // when file is null, else to the file.
    void bind_error_stream(std::unique_ptr<TextStreamBuf> file);
    // Standard output: onto the screen through the console device, unbuffered, when file is
    // null; else into the file's buffer.
    void bind_output_stream(std::unique_ptr<TextStreamBuf> file);
    // Flushes standard output and gives the error number of its first write that failed; 0
    // while none has, and always when it is the screen, where writes never fail.
    int output_error();

    // What is still in standard output is written, and the last frame goes out.
    void end();
    // The streams get their own buffers back, since ours are gone before they are flushed for
    // the last time.
    void release_streams();

private:
    model::Screen screen_;
    std::unique_ptr<KeySource> keys_;
    std::unique_ptr<Display> display_;
    PcConsole console_;
    std::unique_ptr<TextStreamBuf> error_stream_;
    std::unique_ptr<TextStreamBuf> output_stream_;
    std::streambuf* original_error_stream_ = nullptr;
    std::streambuf* original_output_stream_ = nullptr;
};

}  // namespace console::pc
