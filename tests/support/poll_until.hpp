// For what no output announces (an X server's windows, a process's terminal modes): polls
// `done` until it holds or the timeout passes.
#pragma once

#include <chrono>
#include <functional>

#include "tests/support/pty_session.hpp"

namespace testing_support {

bool poll_until(const std::function<bool()>& done,
                std::chrono::milliseconds timeout = default_wait);

}  // namespace testing_support
