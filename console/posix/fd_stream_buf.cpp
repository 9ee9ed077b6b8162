#include "console/posix/fd_stream_buf.hpp"

#include <unistd.h>

#include <cerrno>

namespace console::posix {

void FdStreamBuf::deliver(std::string_view bytes) {
    write_all(fd_, bytes);
}

void write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace console::posix
