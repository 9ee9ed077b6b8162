/*
 * Looks before it waits, so a condition that already holds returns true even with a timeout of
 * zero.
 */
#include "tests/support/poll_until.hpp"

#include <algorithm>
#include <thread>

namespace testing_support {

bool poll_until(const std::function<bool()>& done, std::chrono::milliseconds timeout,
                std::chrono::milliseconds interval, const PassTime& pass_time) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        // Rounded up, so a remainder of 0.3 ms still gets a slice of 1 ms instead of ending the
        // wait early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        const std::chrono::milliseconds slice = std::min(interval, left);
        if (pass_time) {
            pass_time(slice);
        } else {
            std::this_thread::sleep_for(slice);
        }
    }
    return true;
}

}  // namespace testing_support
