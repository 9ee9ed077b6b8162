/*
 * Tests the condition before looking at the clock, so it is tried at least once even with a zero
 * timeout, and sleeps 20 ms between tries.
 */
#include "tests/support/poll_until.hpp"

#include <thread>

namespace testing_support {

bool poll_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace testing_support
