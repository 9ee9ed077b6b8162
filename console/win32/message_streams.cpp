#include "console/message_streams.hpp"

#include <windows.h>

#include <iostream>

#include "console/win32/handle_stream_buf.hpp"

namespace console {

namespace {

// A standard handle that leads somewhere: the console, or a file or pipe the caller gave. A
// window program started from a console without redirection has none.
bool leads_somewhere(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The stream writes to the console from now on. Its buffer is never destroyed: the standard
// streams are flushed once more after every other object of the program is gone.
void write_to_console(std::ostream& stream) {
    const HANDLE console =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) return;
    stream.rdbuf(new win32::HandleStreamBuf(console, 0));
}

}  // namespace

void open_message_streams() {
    const bool output = leads_somewhere(STD_OUTPUT_HANDLE);
    const bool error = leads_somewhere(STD_ERROR_HANDLE);
    if (output && error) return;
    // A program that has a console already (a console program; under Wine a window program
    // started from one) is refused with ERROR_ACCESS_DENIED and writes to that console. One
    // started from the desktop has no caller's console, and its messages stay unseen.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS) && ::GetLastError() != ERROR_ACCESS_DENIED) return;
    if (!output) write_to_console(std::cout);
    if (!error) write_to_console(std::cerr);
}

}  // namespace console
