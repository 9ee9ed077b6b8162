/*
 * Writes the stream's bytes to a Windows handle, repeating after partial writes, and turns a
 * failure into an errno number that ends the delivery.
 */
#include "console/win32/handle_stream_buf.hpp"

#include <algorithm>
#include <cerrno>

namespace console::win32 {

int write_error_number(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
        case ERROR_PIPE_NOT_CONNECTED:
            return EPIPE;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        default:
            return EIO;
    }
}

void HandleStreamBuf::deliver(std::string_view bytes) {
    while (!bytes.empty()) {
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        // A write that takes no bytes counts as a failure, since the loop would otherwise never
        // get shorter.
        if (!::WriteFile(handle_, bytes.data(), wanted, &written, nullptr) || written == 0) {
            note_error(write_error_number(::GetLastError()));
            return;
        }
        bytes.remove_prefix(written);
    }
}

}  // namespace console::win32
