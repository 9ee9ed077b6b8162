#include "console/posix/io.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

#include "core/control_free.hpp"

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

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        const int error = written < 0 ? errno : EIO;
        if ((error == EAGAIN || error == EWOULDBLOCK) && wait_for_room(fd)) continue;
        return error;
    }
    return 0;
}

std::string program_file_path() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}

std::string path_from_program_folder(std::string_view relative) {
    std::string path = program_file_path();
    const std::size_t folder_end = path.rfind('/');
    if (folder_end == std::string::npos) return {};
    path.resize(folder_end + 1);
    path += relative;
    return path;
}

std::string program_name() {
    const std::string path = program_file_path();
    std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    if (name.empty()) name = program_invocation_short_name;
    return core::control_free(name);
}

}  // namespace console::posix
