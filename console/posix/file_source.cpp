#include "console/file_source.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace console {

FileSource::~FileSource() {
    close();
}

core::ReadResult FileSource::read(std::span<char> buffer) {
    for (;;) {
        const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
        if (got >= 0) {
            position_ += static_cast<std::uint64_t>(got);
            return {static_cast<std::size_t>(got), 0};
        }
        if (errno != EINTR) return {0, errno};
    }
}

int FileSource::close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

// The open does not wait: a FIFO without a writer would otherwise hold the program before its
// first page, with the keyboard already raw and Ctrl+C only a key. Reads wait as usual, so a FIFO
// fed by a writer reads its verse and one without reads as empty.
int open_for_reading(const char* name) {
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat status {};
    const int flags = ::fcntl(fd, F_GETFL);
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode) || flags < 0 ||
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace console
