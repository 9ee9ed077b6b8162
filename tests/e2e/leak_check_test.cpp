// The sanitizer build's leak check leaves out the one leak of the desktop's libraries, the
// buffer the session bus library keeps when it is asked for a session bus and none is named (as
// SDL asks on a desktop), and that alone: a program whose own memory leaks still fails.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/child_process.hpp"

namespace {

struct LeakingRun {
    std::optional<int> status;
    std::string errors;
};

LeakingRun leaking(const std::string& what) {
    testing_support::ChildOptions options;
    options.command = {MIRT_LEAKING_PROGRAM, what};
    // The bus library looks for a bus to launch on the X display the environment names.
    options.environment = {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                           {"DISPLAY", ":64999"},
                           {"LSAN_OPTIONS", std::nullopt},
                           {"ASAN_OPTIONS", std::nullopt}};
    testing_support::ChildProcess child(options);
    const std::optional<int> status = child.wait_exit();
    return {status, child.error_output()};
}

TEST(LeakCheck, TheSessionBusLibrarysLeakIsLeftOut) {
    const LeakingRun run = leaking("bus");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
}

TEST(LeakCheck, ALeakOfTheProgramsOwnStillFails) {
    const LeakingRun run = leaking("own");
    ASSERT_TRUE(run.status.has_value());
    EXPECT_NE(*run.status, 0);
    EXPECT_NE(run.errors.find("LeakSanitizer: detected memory leaks"), std::string::npos)
        << run.errors;
    EXPECT_NE(run.errors.find("1032 byte(s) leaked"), std::string::npos);
}

}  // namespace
