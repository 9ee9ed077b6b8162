// ./run.sh as a user starts a program with it: the release build, on the sample verse or on a
// verse file named after the program, found from where the user is.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"

namespace {

using testing_support::ChildOptions;
using testing_support::ChildProcess;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;

// The first run builds the release preset, which takes a while on a busy machine.
constexpr std::chrono::minutes build_time{4};

// mirtc in batch mode, started by run.sh in `directory` with `arguments` after its name.
std::string batch_pages(const ScratchDirectory& directory, std::vector<std::string> arguments) {
    PtyOptions options;
    options.program = testing_support::source_path("run.sh");
    options.arguments = {"mirtc"};
    options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
    options.working_directory = directory.path();
    PtySession session(testing_support::as_batch_run(options, "\033"));
    const std::optional<int> status = session.wait_exit(build_time);
    EXPECT_EQ(status, 0) << session.screen().dump();
    return directory.read("pages.txt");
}

// One test, as the release build it makes is one.
TEST(RunScript, PassesAVerseFileNamedAfterTheProgramOnAndElseReadsTheSample) {
    ScratchDirectory directory;
    directory.write("poems.txt", "a verse of my own\n");
    const std::string own = batch_pages(directory, {"poems.txt"});
    // 17 characters: the indent is (80 - 17) / 2 = 31.
    EXPECT_TRUE(own.starts_with(std::string(31, ' ') + "a verse of my own\r\n")) << own;
    EXPECT_TRUE(own.ends_with("more?")) << own;

    // Without a file the program starts in examples/, whatever the caller's folder holds.
    directory.write("mirt.dta", "a decoy in the caller's folder\n");
    const std::string sample = batch_pages(directory, {});
    std::ifstream sample_file(testing_support::source_path("examples/mirt.dta"));
    std::set<std::string> sample_lines;
    for (std::string line; std::getline(sample_file, line);) {
        sample_lines.insert(line.substr(0, line.find('\r')));
    }
    const std::string first = sample.substr(0, sample.find("\r\n"));
    EXPECT_TRUE(sample_lines.contains(first.substr(first.find_first_not_of(' ')))) << sample;
    EXPECT_EQ(sample.find("decoy"), std::string::npos) << sample;
}

TEST(RunScript, AnUnknownProgramIsAUsageErrorBeforeAnythingIsBuilt) {
    ScratchDirectory directory;
    ChildOptions options;
    options.command = {testing_support::source_path("run.sh"), "mirtx"};
    options.working_directory = directory.path();
    ChildProcess run(options);
    EXPECT_EQ(run.wait_exit(), 2);
    EXPECT_NE(run.error_output().find("no program named mirtx"), std::string::npos)
        << run.error_output();
}

}  // namespace
