// A program run inside another terminal program (a multiplexer, xterm) that must not close when
// the program ends: a shell runs it in its directory with its environment, writes its exit
// status to a file, and stays, so the program's last screen stays on view.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/pty_session.hpp"

namespace testing_support {

class KeptProgram {
public:
    // The status goes to status_file.
    KeptProgram(const PtyOptions& program, std::string status_file);

    // The command line to start in the terminal program.
    const std::vector<std::string>& command() const { return command_; }
    // The program's exit status once it has ended; nothing while it runs.
    std::optional<int> status() const;

private:
    std::string status_file_;
    std::vector<std::string> command_;
};

}  // namespace testing_support
