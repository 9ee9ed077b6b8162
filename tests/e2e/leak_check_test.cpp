// The sanitizer build's leak check leaves out the one leak of the desktop's libraries (the
// desktop tests run without a session bus, where the bus library keeps its buffer), and that
// alone: a program whose own memory leaks still fails.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/child_process.hpp"

namespace {

TEST(LeakCheck, ALeakOfTheProgramsOwnStillFails) {
    testing_support::ChildOptions options;
    options.command = {MIRT_LEAKING_PROGRAM};
    options.environment = {{"LSAN_OPTIONS", std::nullopt}, {"ASAN_OPTIONS", std::nullopt}};
    testing_support::ChildProcess leaking(options);
    const std::optional<int> status = leaking.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_NE(*status, 0);
    EXPECT_NE(leaking.error_output().find("LeakSanitizer: detected memory leaks"),
              std::string::npos)
        << leaking.error_output();
    EXPECT_NE(leaking.error_output().find("1032 byte(s) leaked"), std::string::npos);
}

}  // namespace
