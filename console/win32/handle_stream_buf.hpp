// A text stream on a Windows file handle (a file, a pipe, or the console as a plain byte
// stream): line ends go out as CR LF. A failed write loses its bytes and the stream goes on; the
// first failure is kept, as an errno number, for whoever reports it.
#pragma once

#include <windows.h>

#include "console/text_stream_buf.hpp"

namespace console::win32 {

// A failed write's error as the errno number the C library would give it. Every way a pipe says
// its reader has gone is EPIPE: ERROR_NO_DATA and ERROR_BROKEN_PIPE on Windows, and
// ERROR_PIPE_NOT_CONNECTED under Wine, for a Unix pipe whose reader has closed it.
int write_error_number(DWORD error);

class HandleStreamBuf final : public TextStreamBuf {
public:
    HandleStreamBuf(HANDLE handle, std::size_t capacity)
        : TextStreamBuf(capacity), handle_(handle) {}
    ~HandleStreamBuf() override { pubsync(); }

private:
    void deliver(std::string_view bytes) override;

    HANDLE handle_;
};

}  // namespace console::win32
