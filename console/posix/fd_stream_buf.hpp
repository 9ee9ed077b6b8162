// A text stream on a file descriptor: line ends go out as CR LF. A failed write loses its bytes
// and the stream goes on; the first failure is kept for whoever reports it.
#pragma once

#include "console/text_stream_buf.hpp"

namespace console::posix {

class FdStreamBuf final : public TextStreamBuf {
public:
    FdStreamBuf(int fd, std::size_t capacity) : TextStreamBuf(capacity), fd_(fd) {}
    ~FdStreamBuf() override { pubsync(); }

    // The error number of the first write that failed, 0 while none has.
    int first_error() const { return first_error_; }

private:
    void deliver(std::string_view bytes) override;

    int fd_;
    int first_error_ = 0;
};

// Writes all the bytes, retrying after interruptions and waiting while a descriptor in
// non-blocking mode has no room. Returns 0, or the error number of the write that failed; the
// rest of the bytes are then lost. Safe inside a signal handler.
int write_all(int fd, std::string_view bytes);

}  // namespace console::posix
