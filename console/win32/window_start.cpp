// The text window's start-up on Windows: the window is always a native window, titled with the
// program file's path as the system gives it.
#include <windows.h>

#include <cassert>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "console/console.hpp"
#include "console/model/text_window.hpp"
#include "console/start.hpp"
#include "console/win32/wide_text.hpp"
#include "console/win32/window_device.hpp"
#include "console/window/run.hpp"

namespace console {

namespace {

std::optional<window::WindowRun> run;

// The full path of the program's file; a path longer than the buffer is asked for again with a
// larger one, since the call cuts it without saying so other than by filling the buffer.
std::string program_file_path() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return win32::utf8_of_wide(path);
        }
        path.resize(path.size() * 2);
    }
}

// A window program has no console to say things on; standard error is wherever its starter
// put it, if anywhere.
void write_error(const std::string& text) {
    const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error == nullptr || error == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// What is still in the streams reaches the window before it turns inactive. The streams get
// their own buffers back, since ours are gone before they are flushed for the last time.
void finish() {
    run->end();
    run->release_streams();
}

}  // namespace

void start_text_window(model::WindowKind kind, std::size_t output_capacity,
                       LineEnds output_line_ends) {
    assert(!run && "one text window per process");
    window::WindowRun& started = run.emplace(kind, program_file_path());
    std::unique_ptr<WindowDevice> device = win32::Win32WindowDevice::open();
    if (!device) {
        write_error("the text window cannot be made on this desktop\r\n");
        std::exit(1);
    }
    started.bind(std::move(device), output_capacity, output_line_ends);
    std::atexit(finish);
}

// The report is system-modal, with the stop icon, and waits until the user answers it.
void report_without_window(std::string_view title, std::string_view text) {
    const std::wstring wide_title = win32::wide_of_utf8(title);
    const std::wstring wide_text = win32::wide_of_utf8(text);
    if (MessageBoxW(nullptr, wide_text.c_str(), wide_title.c_str(),
                    MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL) == 0) {
        write_error(std::string(text) + "\r\n");
    }
}

}  // namespace console
