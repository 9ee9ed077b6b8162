// Windows programs under Wine for a test: a Wine prefix of the tests' own in the build folder,
// its server started for one X display and ended with the session. Every program of a server
// session shares one display, so each test that brings its own X server has a session of its
// own, and such tests take turns on the prefix.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/x_server.hpp"

namespace testing_support {

class WineSession {
public:
    // Makes the prefix if there is none yet, starts its server and Wine's services, all with
    // their streams away from any reader (the services keep those of the program that started
    // them), and sets it up for tests: no crash dialog, and a caret that does not blink. Throws
    // std::runtime_error when Wine does not start.
    explicit WineSession(const XServer& x);
    // Ends the prefix's server, and every program still running in it, and waits until it is
    // gone.
    ~WineSession();
    WineSession(const WineSession&) = delete;
    WineSession& operator=(const WineSession&) = delete;

    // How to start a Windows program of the Windows build in this session, in a directory.
    ChildOptions program(const std::string& exe_path, const std::string& working_directory) const;

    // The path of a file as Windows programs under Wine see it: on drive Z:, with backslashes.
    static std::string windows_path(const std::string& path);

private:
    // Runs a Wine tool in the prefix with all three streams on /dev/null; its exit status.
    int run_quietly(const std::vector<std::string>& command,
                    std::chrono::milliseconds timeout) const;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment() const;

    std::string prefix_;
    std::string display_;
};

}  // namespace testing_support
