// A text stream on a Windows file handle (a file, a pipe, or the console): line ends go out as
// CR LF. A file or pipe gets the bytes as they are; the console gets them as the UTF-8 text
// they are, whatever its code page. A failed write loses its bytes and the stream goes on; the
// first failure is kept, as an errno number, for whoever reports it.
#pragma once

#include <windows.h>

#include <string>

#include "console/text_stream_buf.hpp"

namespace console::win32 {

// A failed write's error as the errno number the C library would give it. Every way a pipe says
// its reader has gone is EPIPE: ERROR_NO_DATA and ERROR_BROKEN_PIPE on Windows, and
// ERROR_PIPE_NOT_CONNECTED under Wine, for a Unix pipe whose reader has closed it.
int write_error_number(DWORD error);

class HandleStreamBuf final : public TextStreamBuf {
public:
    HandleStreamBuf(HANDLE handle, std::size_t capacity);
    ~HandleStreamBuf() override { pubsync(); }

private:
    void deliver(std::string_view bytes) override;
    void write_to_console(std::string_view bytes);

    HANDLE handle_;
    bool console_;
    // The start of a character whose other bytes come with the next hand-over.
    std::string open_character_;
};

}  // namespace console::win32
