/*
 * Makes local stream sockets that listen while nothing accepts from them or writes to them, so a
 * client can connect and then waits for an answer. Both classes get their descriptors from
 * listen_at, hold them for their lifetime, and close them and unlink the path on destruction. The
 * display class tries numbers in turn until it holds both the abstract and the file name of one.
 */
#include "tests/support/silent_socket.hpp"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace testing_support {

namespace {

constexpr int queue_length = 64;

// A listening socket at `name` (a leading zero byte makes it abstract), or -1 when the name is
// taken.
int listen_at(const std::string& name) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "socket");
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.data(), name.size());
    // The length counts the bytes of the name and no terminator: in an abstract name every counted
    // byte is significant, so trailing zeros would make it a different name.
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 ||
        ::listen(fd, queue_length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

SilentSocket::SilentSocket(std::string path) : path_(std::move(path)), fd_(listen_at(path_)) {
    if (fd_ < 0) throw std::system_error(errno, std::generic_category(), "listen at " + path_);
}

SilentSocket::~SilentSocket() {
    ::close(fd_);
    ::unlink(path_.c_str());
}

SilentXDisplay::SilentXDisplay() {
    constexpr const char* folder = "/tmp/.X11-unix";
    ::mkdir(folder, 01777);
    // Far above the numbers servers take, and apart from the test's X servers.
    for (int number = 6000 + static_cast<int>(::getpid() % 1000) * 10; number < 20000; ++number) {
        // Process 4321 starts at 6000 + 321 * 10 = 9210, which keeps test processes running side
        // by side mostly apart.
        const std::string path = std::string(folder) + "/X" + std::to_string(number);
        if (::access(path.c_str(), F_OK) == 0) continue;
        abstract_fd_ = listen_at(std::string(1, '\0') + path);
        if (abstract_fd_ < 0) continue;
        fd_ = listen_at(path);
        if (fd_ < 0) {
            ::close(abstract_fd_);
            // The abstract socket is released before the next number, so the two names held at the
            // end share one number.
            continue;
        }
        path_ = path;
        display_ = std::string(":").append(std::to_string(number));
        return;
    }
    throw std::runtime_error("no free X display number");
}

SilentXDisplay::~SilentXDisplay() {
    ::close(fd_);
    ::close(abstract_fd_);
    ::unlink(path_.c_str());
}

}  // namespace testing_support
