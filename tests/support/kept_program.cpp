/*
 * Builds a shell command that runs a program, saves its exit status to a file and then sleeps, so
 * the terminal stays open after the program ends. The status is read back from that file.
 */
#include "tests/support/kept_program.hpp"

#include <fstream>
#include <iterator>
#include <utility>

namespace testing_support {

namespace {

// The status is written under another name and moved into place, so it is read whole.
constexpr const char* run_and_keep =
    "cd \"$1\" || exit 126; shift; \"$@\"; echo $? > \"$MIRT_STATUS_FILE.part\"; "
    "mv \"$MIRT_STATUS_FILE.part\" \"$MIRT_STATUS_FILE\"; exec sleep 600";

}  // namespace

KeptProgram::KeptProgram(const PtyOptions& program, std::string status_file)
    : status_file_(std::move(status_file)) {
    command_ = {"/usr/bin/env", "MIRT_STATUS_FILE=" + status_file_};
    for (const auto& [name, value] : program.environment) command_.push_back(name + "=" + value);
    // The word "sh" fills $0, so the directory is $1; after the shift, "$@" is the program with
    // its arguments, spaces intact.
    command_.insert(command_.end(), {"/bin/sh", "-c", run_and_keep, "sh", program.working_directory,
                                     program.program});
    command_.insert(command_.end(), program.arguments.begin(), program.arguments.end());
}

std::optional<int> KeptProgram::status() const {
    std::ifstream file(status_file_);
    int status = 0;
    // A file that is missing or holds no number means there is no status yet.
    if (!(file >> status)) return std::nullopt;
    return status;
}

}  // namespace testing_support
