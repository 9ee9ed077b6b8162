// Runs a built program in xterm on an X server of the test's own, the way a user runs it in a
// terminal window, in the locale the run names (LANG=C makes xterm an 8-bit terminal, which
// obeys the control bytes 0x80-0x9F). What xterm shows is read back through its own print
// action, which writes the screen as text with its colours (SGR codes) to a file; the tests
// decode that into cells. Keys go to the xterm window as X key events.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tests/support/child_process.hpp"
#include "tests/support/kept_program.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/x_server.hpp"

namespace testing_support {

class XtermRun {
public:
    // Starts xterm with `inside.program` in a window of inside.columns by inside.rows cells;
    // xterm runs in the program's environment (inside.environment), so the same locale.
    XtermRun(const XServer& x, const PtyOptions& inside);
    ~XtermRun();
    XtermRun(const XtermRun&) = delete;
    XtermRun& operator=(const XtermRun&) = delete;

    // What xterm shows now, as a screen of cells. The cursor is not part of the print.
    std::unique_ptr<TerminalScreen> shown();
    // Reads the screen until `done` holds for it, or the timeout passes.
    bool wait_until(const std::function<bool(const TerminalScreen&)>& done,
                    std::chrono::milliseconds timeout = default_wait);
    // The X id of xterm's window, for a picture of it (XServer::window_area).
    const std::string& window() const { return window_; }
    // Keys as xdotool names them: "x", "Escape", "Return".
    void press(std::string_view keys);
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = default_wait);

private:
    const XServer& x_;
    ScratchDirectory files_;
    std::string title_;
    int columns_;
    int rows_;
    KeptProgram program_;
    std::unique_ptr<ChildProcess> xterm_;
    std::string window_;
};

}  // namespace testing_support
