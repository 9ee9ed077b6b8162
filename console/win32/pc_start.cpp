// The PC console's start-up on the Windows console: the keyboard, the screen model sized to the
// console's window, the display, and the console's input mode put back at exit.
#include <windows.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "console/model/attribute.hpp"
#include "console/pc/run.hpp"
#include "console/start.hpp"
#include "console/win32/console_display.hpp"
#include "console/win32/console_keys.hpp"
#include "console/win32/handle_stream_buf.hpp"

namespace console {

namespace {

using win32::HandleStreamBuf;

// The run, and the console's keyboard, whose input mode is put back at the end.
struct PcConsoleDevice {
    win32::ConsoleKeys* console_keys = nullptr;
    std::optional<pc::PcRun> run;
};

PcConsoleDevice running;

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    // GetConsoleMode succeeds for console handles only; a file, a pipe or a missing handle makes
    // it fail.
    return ::GetConsoleMode(handle, &mode) != 0;
}

HANDLE find_display() {
    const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (is_console(output)) return output;
    return ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
}

// The last frame goes out before the console's input mode is put back.
void finish() {
    running.run->end();
    if (running.console_keys != nullptr) running.console_keys->restore();
    running.run->release_streams();
}

std::unique_ptr<KeySource> read_keys() {
    const HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
    if (!is_console(input)) return std::make_unique<win32::ByteKeys>(input);
    auto keys = std::make_unique<win32::ConsoleKeys>(input);
    running.console_keys = keys.get();
    return keys;
}

pc::PcRun& make_run(std::unique_ptr<KeySource> keys) {
    const HANDLE display_output = find_display();
    const std::optional<win32::ConsoleWindow> window = win32::console_window(display_output);
    if (!window) {
        return running.run.emplace(pc::PcRun::unknown_columns, pc::PcRun::unknown_rows,
                                   model::light_grey_on_black, std::move(keys), nullptr);
    }
    return running.run.emplace(
        window->columns, window->rows, win32::attribute_under_cursor(display_output),
        std::move(keys), std::make_unique<win32::ConsoleDisplay>(display_output, window->origin));
}

}  // namespace

void start_pc_console(PcOutput pages) {
    pc::PcRun& run = make_run(read_keys());
    run.bind_error_stream(std::make_unique<HandleStreamBuf>(::GetStdHandle(STD_ERROR_HANDLE), 0));
    if (pages == PcOutput::standard_output) {
        const HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
        run.bind_output_stream(is_console(output) ? nullptr
                                                  : std::make_unique<HandleStreamBuf>(
                                                        output, pc::PcRun::file_buffer_size));
    }
    std::atexit(finish);
}

int standard_output_error() {
    return running.run->output_error();
}

}  // namespace console
