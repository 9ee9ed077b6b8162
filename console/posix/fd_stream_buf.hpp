// A text stream on a file descriptor: line ends go out as CR LF, write errors are ignored.
#pragma once

#include "console/text_stream_buf.hpp"

namespace console::posix {

class FdStreamBuf final : public TextStreamBuf {
public:
    FdStreamBuf(int fd, std::size_t capacity) : TextStreamBuf(capacity), fd_(fd) {}
    ~FdStreamBuf() override { pubsync(); }

private:
    void deliver(std::string_view bytes) override;

    int fd_;
};

// Writes all the bytes, retrying after interruptions; gives up quietly on an error.
void write_all(int fd, std::string_view bytes);

}  // namespace console::posix
