#include "console/win32/handle_stream_buf.hpp"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "console/win32/wide_text.hpp"
#include "core/utf8.hpp"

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

namespace {

// The length of the bytes without a character still open at their end.
std::size_t closed_length(std::string_view bytes) {
    std::size_t start = bytes.size();
    while (start > 0 && bytes.size() - start < 3 &&
           core::is_utf8_continuation(static_cast<unsigned char>(bytes[start - 1]))) {
        --start;
    }
    if (start == 0) return bytes.size();
    const std::size_t lead = start - 1;
    const std::size_t length = core::utf8_length(static_cast<unsigned char>(bytes[lead]));
    return length > bytes.size() - lead ? lead : bytes.size();
}

}  // namespace

HandleStreamBuf::HandleStreamBuf(HANDLE handle, std::size_t capacity)
    : TextStreamBuf(capacity), handle_(handle) {
    DWORD mode = 0;
    console_ = ::GetConsoleMode(handle_, &mode) != 0;
}

void HandleStreamBuf::write_to_console(std::string_view bytes) {
    std::string text = std::move(open_character_) + std::string(bytes);
    const std::size_t closed = closed_length(text);
    open_character_ = text.substr(closed);
    text.resize(closed);
    const std::wstring wide = wide_of_utf8(text);
    DWORD written = 0;
    if (!wide.empty() && !::WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()),
                                          &written, nullptr)) {
        note_error(write_error_number(::GetLastError()));
    }
}

void HandleStreamBuf::deliver(std::string_view bytes) {
    if (console_) {
        write_to_console(bytes);
        return;
    }
    while (!bytes.empty()) {
        const auto wanted = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MAXDWORD));
        DWORD written = 0;
        if (!::WriteFile(handle_, bytes.data(), wanted, &written, nullptr) || written == 0) {
            note_error(write_error_number(::GetLastError()));
            return;
        }
        bytes.remove_prefix(written);
    }
}

}  // namespace console::win32
