// A text stream on a file descriptor: line ends go out as CR LF. A failed write loses its bytes
// and the stream goes on; the first failure is kept for whoever reports it.
#pragma once

#include "console/posix/io.hpp"
#include "console/text_stream_buf.hpp"

namespace console::posix {

class FdStreamBuf final : public TextStreamBuf {
public:
    FdStreamBuf(int fd, std::size_t capacity) : TextStreamBuf(capacity), fd_(fd) {}
    ~FdStreamBuf() override { pubsync(); }

private:
    void deliver(std::string_view bytes) override { note_error(write_all(fd_, bytes)); }

    int fd_;
};

}  // namespace console::posix
