// The one wait of the PC console's key sources: for the next byte of their input, and for the
// descriptors that wake it meanwhile, so a resize or a continue after a stop repaints the
// screen while a key is awaited, from a terminal and from a pipe alike.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace console::terminal {

enum class Readiness { data, timeout, hang_up, woken };

class KeyWait {
public:
    // While a key is awaited, a readable fd wakes the wait and calls on_wake, which has to
    // take what made it readable; then the wait goes on. Each call adds one such fd.
    void wake_on(int fd, std::function<void()> on_wake);
    // Waits for input on fd, -1 meaning without a time limit. A wake descriptor readable first
    // has its on_wake called and gives `woken`.
    Readiness wait(int fd, int timeout_ms);
    // Whether fd has input now (or has hung up), without waiting and without waking anything.
    static Readiness look(int fd);

private:
    Readiness poll_for(int fd, int timeout_ms, std::size_t wakes);

    struct Wake {
        int fd;
        std::function<void()> on_wake;
    };
    std::vector<Wake> wakes_;
};

}  // namespace console::terminal
