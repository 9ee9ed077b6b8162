#include "console/win32/pc_start.hpp"

#include <windows.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "console/pc/console.hpp"
#include "console/pc/stream.hpp"
#include "console/win32/console_display.hpp"
#include "console/win32/console_keys.hpp"
#include "console/win32/handle_stream_buf.hpp"

namespace console::win32 {

namespace {

struct PcConsoleDevice {
    HANDLE display_output = INVALID_HANDLE_VALUE;
    ConsoleKeys* console_keys = nullptr;
    std::unique_ptr<KeySource> keys;
    std::unique_ptr<model::Screen> screen;
    std::unique_ptr<ConsoleDisplay> display;
    std::unique_ptr<pc::PcConsole> console;
    std::unique_ptr<HandleStreamBuf> error_stream;
    std::streambuf* original_error_stream = nullptr;
    pc::StandardOutput output;
};

PcConsoleDevice* running = nullptr;

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

HANDLE find_display() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (is_console(output)) return output;
    return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The last frame goes out before the console's input mode is put back. The error stream gets
// its own buffer back, since ours is gone before the standard streams are flushed for the last
// time.
void finish() {
    std::cout.flush();
    running->console->present();
    if (running->console_keys != nullptr) running->console_keys->restore();
    std::cerr.rdbuf(running->original_error_stream);
    running->output.release();
}

constexpr std::size_t file_buffer_size = 4096;

}  // namespace

void start_pc_console() {
    static PcConsoleDevice device;
    running = &device;
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (is_console(input)) {
        auto keys = std::make_unique<ConsoleKeys>(input);
        device.console_keys = keys.get();
        device.keys = std::move(keys);
    } else {
        device.keys = std::make_unique<ByteKeys>(input);
    }
    device.display_output = find_display();
    const std::optional<ConsoleWindow> window = console_window(device.display_output);
    if (window) {
        device.screen = std::make_unique<model::Screen>(
            window->columns, window->rows, attribute_under_cursor(device.display_output));
        device.display = std::make_unique<ConsoleDisplay>(device.display_output, window->origin);
    } else {
        device.screen = std::make_unique<model::Screen>(80, 25, model::light_grey_on_black);
    }
    device.console =
        std::make_unique<pc::PcConsole>(*device.screen, *device.keys, device.display.get());
    pc::use_pc_console(*device.console);
    device.error_stream = std::make_unique<HandleStreamBuf>(::GetStdHandle(STD_ERROR_HANDLE), 0);
    device.original_error_stream = std::cerr.rdbuf(device.error_stream.get());
    std::atexit(finish);
}

void bind_standard_output() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    std::unique_ptr<TextStreamBuf> file;
    if (!is_console(output)) file = std::make_unique<HandleStreamBuf>(output, file_buffer_size);
    running->output.bind(*running->console, std::move(file));
}

int standard_output_error() {
    return running->output.first_error();
}

}  // namespace console::win32
