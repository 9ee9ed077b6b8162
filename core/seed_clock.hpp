// The clock both generators are seeded from, read once per run.
#pragma once

#include <chrono>

namespace core {

// The current time. A build made for the tests (the MIRT_TEST_CLOCK build option) takes it from
// the environment variable MIRT_TEST_CLOCK when that is set, as whole seconds since the epoch
// with an optional two-digit fraction ("45296.78"), so that a test knows a run's draws in
// advance; a build without the option has no such way in and always reads the system clock.
std::chrono::system_clock::time_point seed_clock();

}  // namespace core
