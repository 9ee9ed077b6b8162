/*
 * Puts one console over a screen model, keys and an optional display, and points std::cerr and
 * std::cout at it or at given files. Each bind call swaps in a buffer and keeps the old one, which
 * release_streams() puts back. end() flushes before it presents, so buffered text reaches the last
 * frame.
 */
#include "console/pc/run.hpp"

#include <iostream>
#include <utility>

#include "console/pc/stream.hpp"

namespace console::pc {

PcRun::PcRun(int columns, int rows, model::Attribute attribute, std::unique_ptr<KeySource> keys,
             std::unique_ptr<Display> display)
    : screen_(columns, rows, attribute),
      keys_(std::move(keys)),
      display_(std::move(display)),
      console_(screen_, *keys_, display_.get()) {
    // console_ refers to screen_ and *keys_, so both must stay declared before it.
    use_pc_console(console_);
}

void PcRun::bind_error_stream(std::unique_ptr<TextStreamBuf> file) {
    error_stream_ = file ? std::move(file) : std::make_unique<ConsoleDeviceBuf>(console_);
    original_error_stream_ = std::cerr.rdbuf(error_stream_.get());
}

void PcRun::bind_output_stream(std::unique_ptr<TextStreamBuf> file) {
    if (file) {
        output_stream_ = std::move(file);
    } else {
        output_stream_ = std::make_unique<ConsoleDeviceBuf>(console_);
        std::cout.setf(std::ios::unitbuf);
    }
    original_output_stream_ = std::cout.rdbuf(output_stream_.get());
}

int PcRun::output_error() {
    std::cout.flush();
    return output_stream_ ? output_stream_->first_error() : 0;
}

void PcRun::end() {
    std::cout.flush();
    console_.present();
}

void PcRun::release_streams() {
    if (error_stream_) std::cerr.rdbuf(original_error_stream_);
    if (output_stream_) std::cout.rdbuf(original_output_stream_);
}

}  // namespace console::pc
