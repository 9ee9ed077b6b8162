// The verse file on Windows, through the C runtime's descriptors in binary mode: text mode
// would drop every carriage return and end the data at the first Ctrl-Z before the readers see
// the bytes, whose rules decide what those bytes mean.
#include "console/file_source.hpp"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <string>

#include "console/win32/wide_text.hpp"

namespace console {

FileSource::~FileSource() {
    close();
}

core::ReadResult FileSource::read(std::span<char> buffer) {
    const auto wanted = static_cast<unsigned int>(std::min<std::size_t>(buffer.size(), INT_MAX));
    const int got = ::_read(fd_, buffer.data(), wanted);
    if (got < 0) return {0, errno};
    position_ += static_cast<std::uint64_t>(got);
    return {static_cast<std::size_t>(got), 0};
}

int FileSource::close() {
    if (fd_ < 0) return 0;
    const int result = ::_close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
}

// The name is UTF-8; Windows names files in UTF-16.
int open_for_reading(const char* name) {
    const std::wstring wide_name = win32::wide_of_utf8(name);
    const int fd = ::_wopen(wide_name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) return -1;
    struct _stat64 status {};
    if (::_fstat64(fd, &status) != 0 || (status.st_mode & _S_IFDIR) != 0) {
        ::_close(fd);
        return -1;
    }
    return fd;
}

}  // namespace console
