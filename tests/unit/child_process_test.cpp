// Programs run as plain child processes: their status, their output, and the setting they start
// in, which is a desktop's rather than a terminal's.
#include "tests/support/child_process.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/scratch_directory.hpp"

namespace {

using testing_support::ChildOptions;
using testing_support::ChildProcess;
using testing_support::ScratchDirectory;

// Fills in nothing but the command, so every other option keeps its default. The words go to the
// program one by one, with no shell to split or expand them.
ChildOptions command(std::vector<std::string> words) {
    ChildOptions options;
    options.command = std::move(words);
    return options;
}

// Hands the whole script to sh as one argument, which lets the cases use redirections, pipes and
// $$.
ChildOptions shell(const std::string& script) {
    return command({"sh", "-c", script});
}

// A child ended by a signal reports 128 plus the signal's number, as a shell would: SIGTERM is 15,
// so that case expects 143.
TEST(ChildProcess, GivesTheStatusAndBothOutputs) {
    const struct {
        const char* label;
        std::string script;
        int status;
        std::string output, error_output;
    } cases[] = {
        {"a normal end", "echo out; echo err >&2; exit 3", 3, "out\n", "err\n"},
        {"ended by a signal", "kill -TERM $$", 128 + SIGTERM, "", ""},
        {"standard input is empty", "cat; echo read", 0, "read\n", ""},
        {"no terminal to open", "(: </dev/tty) 2>/dev/null && echo tty || echo none", 0, "none\n",
         ""},
        {"more than a pipe holds", "head -c 3000000 /dev/zero | tr '\\0' x", 0,
         std::string(3000000, 'x'), ""},
    };
    // The child is waited for before its output is read. The last case writes 3,000,000 bytes,
    // more than a pipe buffers, so it could not end unless the output were drained during the
    // wait.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ChildProcess child(shell(c.script));
        EXPECT_EQ(child.wait_exit(), c.status);
        EXPECT_EQ(child.output(), c.output);
        EXPECT_EQ(child.error_output(), c.error_output);
    }
}

// An environment entry without a value removes the variable. The script's ${HOME-unset} falls back
// only for a variable that is not set, so it tells a removed HOME from one that is merely empty.
TEST(ChildProcess, StartsWhereAndWithWhatItIsTold) {
    ScratchDirectory directory;
    ChildOptions options = shell("pwd; echo ${MIRT_SETTING-unset} ${HOME-unset}");
    options.working_directory = directory.path();
    options.environment = {{"MIRT_SETTING", "given"}, {"HOME", std::nullopt}};
    ChildProcess child(options);
    EXPECT_EQ(child.wait_exit(), 0);
    EXPECT_EQ(child.output(), directory.path() + "\ngiven unset\n");
}

TEST(ChildProcess, PassesOnTheDescriptorItIsGiven) {
    std::array<int, 2> ends{};
    // With O_CLOEXEC both ends would close when the child runs its program, so "ready" can arrive
    // only if the descriptor was deliberately passed on.
    ASSERT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0);
    ChildOptions options = shell("echo ready >&" + std::to_string(ends[1]));
    options.inherited_descriptor = ends[1];
    ChildProcess child(options);
    ::close(ends[1]);
    EXPECT_EQ(child.wait_exit(), 0);
    std::array<char, 16> buffer{};
    // The test's own write end is closed by now. Had the child written nothing, this read would
    // meet the end of the pipe and return 0 instead of blocking.
    EXPECT_EQ(::read(ends[0], buffer.data(), buffer.size()), 6);
    EXPECT_EQ(std::string(buffer.data(), 6), "ready\n");
    ::close(ends[0]);
}

TEST(ChildProcess, AProgramThatRunsOnIsStoppedAndOneThatIsMissingIsReported) {
    ChildProcess sleeper(command({"sleep", "60"}));
    // A wait that times out returns an empty optional and leaves the child running, so stop()
    // still has something to end with SIGTERM.
    EXPECT_FALSE(sleeper.wait_exit(std::chrono::milliseconds(50)));
    EXPECT_EQ(sleeper.stop(), 128 + SIGTERM);

    try {
        // The failure comes from the constructor itself, with the system's reason in the message,
        // not later as an exit status.
        ChildProcess missing(command({"mirt-no-such-program"}));
        ADD_FAILURE() << "a missing program started";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot run mirt-no-such-program: No such file or directory");
    }
}

}  // namespace
