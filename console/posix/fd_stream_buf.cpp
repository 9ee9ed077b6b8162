/*
 * Delivers a stream's text to a file descriptor and remembers the first error number. write_all
 * does the sending, and calls poll only when the descriptor reports that it is full.
 */
#include "console/posix/fd_stream_buf.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace console::posix {

namespace {

// Until the descriptor takes output again; false when it never will.
bool wait_for_room(int fd) {
    pollfd writable{fd, POLLOUT, 0};
    for (;;) {
        if (::poll(&writable, 1, -1) > 0) return (writable.revents & POLLOUT) != 0;
        if (errno != EINTR) return false;
    }
}

}  // namespace

void FdStreamBuf::deliver(std::string_view bytes) {
    const int error = write_all(fd_, bytes);
    // Later failures do not replace the first one, and a later success does not clear it.
    if (first_error_ == 0) first_error_ = error;
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so EIO ends the loop.
        const int error = written < 0 ? errno : EIO;
        if ((error == EAGAIN || error == EWOULDBLOCK) && wait_for_room(fd)) continue;
        return error;
    }
    return 0;
}

}  // namespace console::posix
