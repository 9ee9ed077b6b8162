/*
 * Starts a program inside a private tmux or GNU screen server and questions that server through
 * short-lived commands. The constructor makes a session name, a socket directory checked against
 * that name, the kept program whose status path lies in that directory, and last the multiplexer's
 * client on a pseudo-terminal. Later commands find the same server by the session name and the
 * directory in their environment. The destructor ends the server first, then the client, then
 * removes the directory both used.
 */
#include "tests/support/multiplexer.hpp"

#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/kept_program.hpp"
#include "tests/support/x_server.hpp"

namespace testing_support {

namespace {

// A status line would take a row from the program, so it is off and the window is as tall as the
// client's terminal. The escape time is in milliseconds: a lone Escape typed at the client is held
// back that long before it is passed on.
constexpr const char* tmux_configuration =
    "set -g status off\n"
    "set -g escape-time 10\n"
    "set -g default-terminal tmux-256color\n"
    "set -g window-size latest\n";

// GNU screen as it comes, without background-colour erase (defbce off is its default).
constexpr const char* screen_configuration =
    "startup_message off\n"
    "term screen\n"
    "maptimeout 10\n";

// A socket's address holds at most 107 bytes, and GNU screen's longest is the one a question's
// answer comes back on: <folder>/<server's pid>.<session>-queryA. A folder in the build, whose
// path a clone chooses, could leave too little room: screen then fails on its own socket.
constexpr std::size_t socket_address_room = sizeof(sockaddr_un::sun_path) - 1;
// The suffix takes 16 characters without the closing zero, with the longest process id Linux
// gives. Of the 107 that fit, 91 are left for the directory and the session name together.
constexpr std::size_t longest_socket_suffix = sizeof("/4194304.-queryA") - 1;

// The process id keeps test programs that run at once apart, and the counter keeps runs within one
// of them apart: process 1234 gives mirt-1234-1, then mirt-1234-2.
std::string unique_session_name() {
    static std::atomic<int> runs{0};
    return "mirt-" + std::to_string(::getpid()) + "-" + std::to_string(++runs);
}

std::string new_socket_directory(const std::string& session) {
    std::string name_template =
        (std::filesystem::temp_directory_path() / "mirt-multiplexer-XXXXXX").string();
    // mkdtemp writes the chosen letters over the six X's in the string's own buffer, so from here
    // on name_template is the real path.
    if (::mkdtemp(name_template.data()) == nullptr) {
        throw std::runtime_error("cannot make a socket directory " + name_template + ": " +
                                 std::strerror(errno));
    }
    // With /tmp as the temporary folder the directory has 28 characters; with the session
    // mirt-12345-1, which has 12, the sum is 28 + 16 + 12 = 56 and fits.
    if (name_template.size() + longest_socket_suffix + session.size() > socket_address_room) {
        // This runs while the constructor is still initialising members, so no destructor would
        // remove the directory later.
        std::filesystem::remove(name_template);
        throw std::runtime_error("the socket directory " + name_template +
                                 " leaves no room for the multiplexer's socket names");
    }
    // Both multiplexers refuse a socket directory others may enter.
    ::chmod(name_template.c_str(), 0700);
    return name_template;
}

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

// A file that cannot be opened gives nothing, while an empty one gives an empty string.
std::optional<std::string> read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

const char* multiplexer_name(Multiplexer multiplexer) {
    return multiplexer == Multiplexer::screen ? "GNU screen" : "tmux";
}

// The members are initialised in the order the class declares them, and that order matters: the
// directory check needs the session name, and the program's status path needs the directory.
MultiplexerRun::MultiplexerRun(Multiplexer multiplexer, const PtyOptions& inside)
    : multiplexer_(multiplexer),
      session_(unique_session_name()),
      socket_directory_(new_socket_directory(session_)),
      program_(inside, socket_directory_ + "/status") {
    const std::vector<std::string>& command = program_.command();

    PtyOptions client;
    client.columns = inside.columns;
    client.rows = inside.rows;
    client.working_directory = socket_directory_;
    const std::string configuration = socket_directory_ + "/configuration";
    if (multiplexer == Multiplexer::tmux) {
        write_file(configuration, tmux_configuration);
        client.program = "/usr/bin/tmux";
        // The named socket under TMUX_TMPDIR gives this run a server of its own. TMUX is emptied
        // because tmux refuses to start a session inside another, which would fail tests run from
        // a tmux window.
        client.arguments = {"-L", session_, "-f", configuration, "new-session", "-s", session_};
        client.environment = {{"TMUX_TMPDIR", socket_directory_}, {"TMUX", ""}};
    } else {
        write_file(configuration, screen_configuration);
        client.program = "/usr/bin/screen";
        client.arguments = {"-S", session_, "-c", configuration};
        // With STY set, screen would open a window in the session the tests were started from
        // instead of making a new one.
        client.environment = {{"SCREENDIR", socket_directory_}, {"STY", ""}};
    }
    // The program's command must come after the options, since both multiplexers take the words
    // that follow them as what to run in the first window.
    client.arguments.insert(client.arguments.end(), command.begin(), command.end());
    // The user's terminal and the multiplexer run in the same locale as the program.
    client.terminal = inside.terminal;
    client.environment.insert(client.environment.end(), inside.environment.begin(),
                              inside.environment.end());
    terminal_ = std::make_unique<PtySession>(client);
}

MultiplexerRun::~MultiplexerRun() {
    try {
        if (multiplexer_ == Multiplexer::tmux) {
            run_command({"/usr/bin/tmux", "-L", session_, "kill-server"});
        } else {
            run_command({"/usr/bin/screen", "-S", session_, "-X", "quit"});
        }
    } catch (const std::exception&) {
        // The session may have gone already.
    }
    // The client works in the socket directory, so it is ended before that directory is removed.
    terminal_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(socket_directory_, ignored);
}

// The pseudo-terminal's own child is the multiplexer's client, whose end says nothing of the
// program's status, so the kept program is asked instead.
std::optional<int> MultiplexerRun::wait_exit(std::chrono::milliseconds timeout) {
    std::optional<int> status;
    terminal_->wait_for_condition(
        [&] {
            status = program_.status();
            return status.has_value();
        },
        timeout);
    return status;
}

void MultiplexerRun::send_keys(std::string_view bytes) {
    if (multiplexer_ == Multiplexer::tmux) {
        // With -H tmux takes each key as a hexadecimal number, so Escape [ A goes as the three
        // words 1b 5b 41.
        std::vector<std::string> command = {"/usr/bin/tmux", "-L", session_, "send-keys", "-t",
                                            session_,        "-H"};
        for (const char byte : bytes) {
            char hex[3];
            // Without the cast a byte such as 0xc3 would be a negative char, print as ffffffc3 and
            // be cut to "ff".
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(byte));
            command.emplace_back(hex);
        }
        run_command(command);
    } else {
        run_command({"/usr/bin/screen", "-S", session_, "-X", "stuff", std::string(bytes)});
    }
}

std::string MultiplexerRun::text_record() {
    std::string text;
    if (multiplexer_ == Multiplexer::tmux) {
        text = run_command({"/usr/bin/tmux", "-L", session_, "capture-pane", "-p", "-t", session_});
    } else {
        const std::string copy = socket_directory_ + "/hardcopy";
        // A copy left by an earlier call would otherwise be taken for the new one.
        std::filesystem::remove(copy);
        run_command({"/usr/bin/screen", "-S", session_, "-X", "hardcopy", copy});
        // The file stands before screen has written it all: it is read once two reads agree.
        std::optional<std::string> last;
        // An empty file does not count as whole. When the time runs out, the last read stands, or
        // empty text if there was none.
        poll_until([&] {
            const std::optional<std::string> now = read_file(copy);
            const bool whole = now && !now->empty() && now == last;
            last = now;
            return whole;
        });
        text = last.value_or("");
    }
    std::string trimmed;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // In a row of blanks alone nothing is found, and npos + 1 is 0, so the whole row is
        // erased. For "ab  " the last letter is at 1 and the erasing starts at 2.
        line.erase(line.find_last_not_of(' ') + 1);
        trimmed += line + "\n";
        start = end + 1;
    }
    // Empty rows at the bottom go the same way; those between rows of text stay.
    trimmed.erase(trimmed.find_last_not_of('\n') + 1);
    return trimmed;
}

// Both numbers stay 0 when the answer cannot be read.
std::pair<int, int> MultiplexerRun::window_size() {
    int columns = 0;
    int rows = 0;
    if (multiplexer_ == Multiplexer::tmux) {
        const std::string size = run_command({"/usr/bin/tmux", "-L", session_, "display", "-p",
                                              "-t", session_, "#{window_width} #{window_height}"});
        std::sscanf(size.c_str(), "%d %d", &columns, &rows);
    } else {
        // "(column,row)/(width,height)..." for the cursor and the window.
        const std::string info = run_command({"/usr/bin/screen", "-S", session_, "-Q", "info"});
        // For "(5,3)/(80,24)" the search stops at the slash, which skips the cursor and leaves 80
        // and 24 to be read.
        const std::size_t size = info.find("/(");
        if (size != std::string::npos)
            std::sscanf(info.c_str() + size, "/(%d,%d)", &columns, &rows);
    }
    return {columns, rows};
}

std::string MultiplexerRun::run_command(const std::vector<std::string>& command) const {
    ChildOptions options;
    options.command = command;
    options.environment = {{"TMUX_TMPDIR", socket_directory_},
                           {"SCREENDIR", socket_directory_},
                           {"LANG", "C.UTF-8"},
                           {"LC_ALL", std::nullopt}};
    ChildProcess child(options);
    const std::optional<int> status = child.wait_exit();
    // GNU screen says what went wrong on its standard output, tmux on its standard error.
    if (status != 0) {
        // An optional without a value is unequal to 0, so a command that did not end in time comes
        // here as well as one that failed.
        throw std::runtime_error(
            command.front() + " " + command.back() + " " +
            (status ? "ended with status " + std::to_string(*status) : "did not end") + ": " +
            child.output() + child.error_output());
    }
    return child.output();
}

}  // namespace testing_support
