// Runs a built program inside a real terminal multiplexer, GNU screen or tmux, the way a user
// runs it there: the multiplexer is the program's terminal, with its own description (TERM
// screen or tmux-256color, neither with background-colour erase), and the multiplexer's client
// draws what it shows on the session's pseudo-terminal, which the tests read. Each run has its
// own socket directory, a short path in the temporary folder (a socket's address is short), and
// its own session name, never the user's. After the program ends, its last screen stays until
// the run goes, and its exit status is kept.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tests/support/kept_program.hpp"
#include "tests/support/pty_session.hpp"

namespace testing_support {

enum class Multiplexer { screen, tmux };

const char* multiplexer_name(Multiplexer multiplexer);

class MultiplexerRun {
public:
    // Starts `program` as `inside` describes it (program, arguments, working directory, its
    // environment on top of the multiplexer's) on a terminal of inside.columns by inside.rows
    // that reads as inside.terminal says. The multiplexer runs in the same environment.
    MultiplexerRun(Multiplexer multiplexer, const PtyOptions& inside);
    // Ends the multiplexer's session and removes its socket directory.
    ~MultiplexerRun();
    MultiplexerRun(const MultiplexerRun&) = delete;
    MultiplexerRun& operator=(const MultiplexerRun&) = delete;

    // The terminal the multiplexer's client draws on: type keys there, read what it shows.
    PtySession& terminal() { return *terminal_; }
    // The program's exit status once it has ended, or nothing at the timeout. The client's
    // terminal is read meanwhile; it shows the program's last screen a moment later.
    std::optional<int> wait_exit(std::chrono::milliseconds timeout = default_wait);
    // Types `bytes` into the program's window with the multiplexer's own command (tmux
    // send-keys, screen stuff): they reach the program in one write, not through the client's
    // input, which holds a lone Escape back for a while to tell it from a key's sequence.
    void send_keys(std::string_view bytes);
    // The multiplexer's own record of the program's screen as text (tmux capture-pane, screen
    // hardcopy), rows joined with '\n', trailing blanks removed.
    std::string text_record();
    // The size of the multiplexer's window for the program, as the multiplexer reports it; a
    // resize of the client's terminal reaches the window on the multiplexer's own time.
    std::pair<int, int> window_size();

private:
    std::string run_command(const std::vector<std::string>& command) const;

    Multiplexer multiplexer_;
    std::string session_;
    std::string socket_directory_;
    KeptProgram program_;
    std::unique_ptr<PtySession> terminal_;
};

}  // namespace testing_support
