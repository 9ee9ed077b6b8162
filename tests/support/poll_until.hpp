// The one way a test waits for what it expects: it looks again and again until the thing holds
// or the time is up, so no wait is unbounded and none is longer than it must be.
#pragma once

#include <chrono>
#include <functional>

namespace testing_support {

// How long a test waits for what it expects before it fails.
inline constexpr std::chrono::milliseconds default_wait = std::chrono::seconds(10);

// How a wait passes the time between two looks: given at most how long it may take, it sleeps,
// or reads what a program sends meanwhile so the program never waits on the test.
using PassTime = std::function<void(std::chrono::milliseconds)>;

// Asks `done` until it holds (true) or `timeout` has passed (false). Between two looks it passes
// `interval`, or less when the timeout comes sooner, in `pass_time`: a sleep when none is given.
bool poll_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = default_wait,
                std::chrono::milliseconds interval = std::chrono::milliseconds(20),
                const PassTime& pass_time = {});

}  // namespace testing_support
