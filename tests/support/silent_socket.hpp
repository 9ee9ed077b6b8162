// A local socket that takes every connection and never says a word: what a hung display server
// looks like to its clients. The kernel completes each connection from the listening queue.
#pragma once

#include <string>

namespace testing_support {

class SilentSocket {
public:
    // Listens at `path`; throws std::system_error when it cannot.
    explicit SilentSocket(std::string path);
    // Stops listening and removes the path.
    ~SilentSocket();
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;

private:
    std::string path_;
    int fd_ = -1;
};

// A display of the test's own, as DISPLAY names it (":<n>"), whose X socket in /tmp/.X11-unix
// is silent; the number is one no server uses, its abstract socket taken too, so nothing else
// answers for it.
class SilentXDisplay {
public:
    SilentXDisplay();
    ~SilentXDisplay();
    SilentXDisplay(const SilentXDisplay&) = delete;
    SilentXDisplay& operator=(const SilentXDisplay&) = delete;

    const std::string& display() const { return display_; }

private:
    std::string display_;
    int abstract_fd_ = -1;
    std::string path_;
    int fd_ = -1;
};

}  // namespace testing_support
