// The terminal's modes while the program runs, and their return on every way out: the
// destructor, restore() from an exit handler, and every signal whose default action ends the
// process. Job control works as in other full-screen programs: a stop signal from the shell
// gives the terminal back before the process stops, and the continue signal takes it again; a
// continue in the background waits, stopped, for the shell's fg.
#pragma once

#include <termios.h>

#include <functional>
#include <string>
#include <string_view>

namespace console::terminal {

// One per process. The keyboard terminal goes into raw mode: no echo, no line editing, no
// signal keys (Ctrl+C arrives as 3, Ctrl+Z as 26), no CR/NL translation (Enter is 13), no output
// processing. The display terminal gets auto-wrap off and enter_extra; nothing is drawn.
// Either descriptor may be -1 for none.
class TerminalSession {
public:
    // A keyboard terminal is taken at once. A display alone waits for take(): a terminal the
    // program only clears, in its own colours, is left as a clear leaves it, with nothing to
    // put back and no handler to put it back.
    TerminalSession(int keyboard_fd, int display_fd, std::string_view enter_extra = {},
                    std::string_view leave_extra = {});
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Takes the terminal, the first time only: raw mode, the display's codes, and the signal
    // handlers that give it back.
    void take();
    // Whether the terminal has been taken.
    bool holds() const;
    // Calls `then` once the terminal has been taken: at once if it has been already.
    void when_taken(std::function<void()> then);

    // Default colours, auto-wrap and a visible cursor on the display, then leave_extra; the
    // keyboard's modes as they were; the process's own signal handlers as they were (a signal
    // of default action keeps the session's, which now acts as the default). Later calls do
    // nothing.
    void restore();

    // Changes what taking the terminal sends after auto-wrap off, and what giving it back
    // sends after the display codes, for a display whose state changes while the session
    // lasts (an alternate screen entered or left).
    void set_extras(std::string_view enter_extra, std::string_view leave_extra);

    // The keyboard's modes while the session holds it: raw mode unless changed. The session
    // sets them now and takes them again after every stop; a terminal given back meanwhile
    // gets them when it is taken again. Without a keyboard they are a copy of nothing.
    termios held_modes() const;
    void hold_modes(const termios& modes);

    // Sends bytes to the display, waiting while it has no room unless `stop` says to give up:
    // asked before every wait, and a readable wake_fd ends a wait to ask it again. Returns 0,
    // or the error number of the write that failed (ECANCELED when it gave up).
    int write_display_unless(std::string_view bytes, int wake_fd,
                             const std::function<bool()>& stop);

    // Readable once the terminal was taken again after the process stopped or was continued,
    // when what the terminal shows is no longer known; -1 until the terminal is first taken.
    int resumed_fd() const { return resumed_read_end_; }
    // True once for every time the terminal was taken again: then the whole screen is due.
    bool take_resumed();

private:
    // Kept here so the signal path can send them without building anything.
    std::string enter_bytes_;
    std::string leave_bytes_;
    int resumed_read_end_ = -1;
    std::function<void()> when_taken_;
};

// The process's controlling terminal opened for reading and writing, or -1 when there is none.
int open_controlling_terminal();

// Ends the process as a hang-up of its terminal does, for a terminal found gone without the
// signal (one that is not the process's controlling terminal): by SIGHUP, whose handler gives
// the terminal back, or with status 128 + SIGHUP where the process ignores that signal.
[[noreturn]] void end_as_hung_up();

// Ends the process with status 1 and a message when the terminal on fd cannot be written (a
// terminal opened for reading only); nothing is sent to it.
void exit_unless_writable(int fd);

}  // namespace console::terminal
