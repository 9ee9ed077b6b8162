/*
 * Writes whole buffers to descriptors that may be non-blocking, and locates the running program's
 * file. The three writers share one loop: write_what_fits sends what it can and shrinks the view,
 * then the caller checks the error and polls before trying again. They differ in what ends the
 * waiting: write_all sets no time limit, write_within keeps a deadline, and write_unless asks its
 * callback.
 */
#include "console/posix/io.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <ctime>
#include <string>

#include "core/control_free.hpp"

namespace console::posix {

namespace {

// Until the descriptor takes output again; false when it never will.
bool wait_for_room(int fd) {
    pollfd writable{fd, POLLOUT, 0};
    for (;;) {
        // An error or hang-up also wakes poll; without POLLOUT the answer is false, so write_all
        // gives up instead of spinning.
        if (::poll(&writable, 1, -1) > 0) return (writable.revents & POLLOUT) != 0;
        if (errno != EINTR) return false;
    }
}

// Writes what the descriptor takes; false once it takes no more now (EAGAIN), with `error` 0,
// or once a write failed, with its error number.
bool write_what_fits(int fd, std::string_view& bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno == EINTR) continue;
        // A write that returns 0 sets no errno, so it counts as EIO.
        error = written < 0 ? errno : EIO;
        if (error == EAGAIN || error == EWOULDBLOCK) error = 0;
        return false;
    }
    return true;
}

// The monotonic clock keeps a change of the system time from moving a deadline.
long long milliseconds_now() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

void keep_standard_streams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, the lower ones being open by now.
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

int write_all(int fd, std::string_view bytes) {
    int error = 0;
    while (!write_what_fits(fd, bytes, error)) {
        if (error != 0) return error;
        if (!wait_for_room(fd)) return EAGAIN;
    }
    return 0;
}

int reopen_non_blocking(int fd) {
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    return ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int write_within(int fd, std::string_view bytes, int bound_ms) {
    const long long deadline = milliseconds_now() + bound_ms;
    int error = 0;
    while (!write_what_fits(fd, bytes, error)) {
        if (error != 0) return error;
        // Worked out again each round, so partial writes and interruptions share one bound: of 100
        // ms with 30 gone, poll gets 70.
        const long long left = deadline - milliseconds_now();
        if (left <= 0) return ETIMEDOUT;
        pollfd writable{fd, POLLOUT, 0};
        if (::poll(&writable, 1, static_cast<int>(left)) < 0 && errno != EINTR) return errno;
    }
    return 0;
}

int write_unless(int fd, std::string_view bytes, int wake_fd, const std::function<bool()>& stop) {
    int error = 0;
    while (!write_what_fits(fd, bytes, error)) {
        if (error != 0) return error;
        // Asked only once the descriptor has refused bytes; a write that fits at once never
        // consults it.
        if (stop()) return ECANCELED;
        std::array<pollfd, 2> watched = {{{fd, POLLOUT, 0}, {wake_fd, POLLIN, 0}}};
        if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) return errno;
    }
    return 0;
}

std::string program_file_path() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    // readlink adds no terminator and returns -1 on failure, so the length alone decides what is
    // kept.
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}

std::string path_from_program_folder(std::string_view relative) {
    std::string path = program_file_path();
    const std::size_t folder_end = path.rfind('/');
    if (folder_end == std::string::npos) return {};
    // Keeps the slash: /opt/bin/prog becomes /opt/bin/.
    path.resize(folder_end + 1);
    path += relative;
    return path;
}

std::string program_message(std::string_view text) {
    const std::string path = program_file_path();
    // With an empty path, rfind gives npos and adding 1 wraps to 0, so the name is empty and the
    // fallback applies.
    std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    if (name.empty()) name = program_invocation_short_name;
    std::string line = name.empty() ? "" : core::control_free(name) + ": ";
    line += text;
    line += '\n';
    return line;
}

}  // namespace console::posix
