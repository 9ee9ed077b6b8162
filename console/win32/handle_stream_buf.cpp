/*
 * Writes a stream's bytes to a Windows handle, going on after partial writes and noting a failure
 * as an errno number.
 */
#include "console/win32/handle_stream_buf.hpp"

#include <algorithm>
#include <cerrno>

namespace console::win32 {

namespace {

// The failure as the errno number the C library would give it.
int error_number(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return EPIPE;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        default:
            return EIO;
    }
}

}  // namespace

void HandleStreamBuf::deliver(std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in a DWORD, so a longer run goes out in pieces.
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        // A write that succeeds with no bytes counts as a failure, since the loop would otherwise
        // never end.
        if (!::WriteFile(handle_, bytes.data(), wanted, &written, nullptr) || written == 0) {
            note_error(error_number(::GetLastError()));
            return;
        }
        bytes.remove_prefix(written);
    }
}

}  // namespace console::win32
