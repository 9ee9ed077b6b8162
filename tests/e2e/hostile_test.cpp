// What a careful user or an attacker can hand the programs, over every built program on a
// pseudo-terminal: verse files that cannot be read or are not verse, hostile bytes in verse
// lines, odd keys, a terminal that hangs up, changes size or is tiny or huge, and the signals
// that end a process. Each case ends in the program's own behaviour, or a plain message and a
// sensible exit: never a crash, a hang, a terminal left broken or a verse byte reaching the
// terminal raw.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tests/portable/verse_samples.hpp"
#include "tests/support/built_programs.hpp"
#include "tests/support/key_wait.hpp"
#include "tests/support/poll_until.hpp"
#include "tests/support/process_state.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/silent_socket.hpp"
#include "tests/support/terminal_bytes.hpp"
#include "tests/support/unopenable_verse.hpp"

namespace {

using testing_support::alt_f4;
using testing_support::children_of;
using testing_support::contents_of;
using testing_support::has_open;
using testing_support::is_stopped;
using testing_support::last_colour_code;
using testing_support::last_sent_is;
using testing_support::numbered_verse;
using testing_support::PtyOptions;
using testing_support::PtySession;
using testing_support::ScratchDirectory;
using testing_support::shows_inactive_title;
using testing_support::silent_pipe_at;
using testing_support::TerminalScreen;

constexpr std::string_view escape = "\033";

// What sets the programs apart in these cases.
struct Program {
    const char* name;
    // A text window: closing it or a hang-up ends a running program with 255, and after the run
    // the window stays, inactive, until Alt+F4 closes it.
    bool window = false;
    const char* open_failure = "Could not open mirt.dta";
    bool key_after_open_failure = true;
    // The shared reader ends a stored line at its first zero byte; winmirt's keeps zero bytes.
    bool zero_byte_ends_line = true;
    // A read that fails after the open: the shared reader keeps the lines read so far, winmirt
    // reports a runtime error with the error number as its status.
    bool read_error_report = false;
    int lines_per_page = 25;
};

// One line per built program.
const Program programs[] = {
    {.name = "mirtcolor"},
    {.name = "mirtc", .lines_per_page = 24},
    {.name = "mirtcwin", .window = true},
    {.name = "winmirt",
     .window = true,
     .open_failure = "File not found",
     .key_after_open_failure = false,
     .zero_byte_ends_line = false,
     .read_error_report = true,
     .lines_per_page = 24},
};

const std::string indent_of_ten(35, ' ');

void PrintTo(const Program& program, std::ostream* out) {
    *out << program.name;
}

class Hostile : public testing::TestWithParam<Program> {
protected:
    const Program& program() const { return GetParam(); }

    PtyOptions options(const ScratchDirectory& directory, int columns = 80, int rows = 25) const {
        PtyOptions options;
        options.program = testing_support::build_path(program().name);
        options.working_directory = directory.path();
        options.columns = columns;
        options.rows = rows;
        return options;
    }

    // The status of a run ended by a signal: a window that loses its terminal is closed.
    int signal_status(int number) const {
        return program().window && number == SIGHUP ? 255 : 128 + number;
    }

    // Ends a run at its prompt with Escape and, for a window, closes the inactive window.
    std::optional<int> end_run(PtySession& session) const;
    // Starts a run and types these keys at its first prompt; each must answer it as the
    // program does, and none may end the run.
    void expect_keys_answered_as_the_program_does(const std::vector<std::string>& keys) const;
    // An interactive shell in the folder, from whose prompt the test starts the program.
    PtyOptions shell_options(const ScratchDirectory& directory) const {
        return testing_support::as_interactive_shell(options(directory));
    }
    // The terminal as it was before the program: modes, title, cursor, auto-wrap, colours, and
    // for a window that appeared the user's own screen.
    void expect_terminal_given_back(const PtySession& session, bool window_appeared = true) const;
};

// The cases that only the PC-screen programs have: the message wraps like screen output.
class HostilePc : public Hostile {};

// The prompt on some row with the cursor right behind it, as every page ends.
bool shows_prompt(const TerminalScreen& screen) {
    const int row = screen.cursor_row();
    return screen.row_text(row) == "more?" && screen.cursor_column() == 5 &&
           screen.cursor_visible();
}

// Sends a key and waits for the page it brings.
bool next_page(PtySession& session, std::string_view key) {
    const std::size_t before = session.output().size();
    session.send(key);
    return session.wait_until([&](const TerminalScreen& screen) {
        return session.output().size() > before && shows_prompt(screen);
    });
}

std::optional<int> Hostile::end_run(PtySession& session) const {
    session.send(escape);
    if (program().window) {
        if (!session.wait_until(shows_inactive_title)) return std::nullopt;
        session.send(alt_f4);
    }
    return session.wait_exit();
}

void Hostile::expect_terminal_given_back(const PtySession& session, bool window_appeared) const {
    const termios now = session.terminal_modes();
    const termios& before = session.initial_terminal_modes();
    EXPECT_EQ(now.c_iflag, before.c_iflag);
    EXPECT_EQ(now.c_oflag, before.c_oflag);
    EXPECT_EQ(now.c_lflag, before.c_lflag);
    EXPECT_EQ(std::memcmp(now.c_cc, before.c_cc, sizeof now.c_cc), 0) << "control characters";
    const TerminalScreen& screen = session.screen();
    EXPECT_EQ(screen.title(), "") << "the title the terminal had";
    EXPECT_TRUE(screen.cursor_visible());
    const std::string& output = session.output();
    if (output.find("\033[?7l") != std::string::npos) {
        EXPECT_TRUE(last_sent_is(output, "\033[?7h", "\033[?7l")) << "auto-wrap back on";
    }
    const std::string colours = last_colour_code(output);
    EXPECT_TRUE(colours.empty() || colours == "\033[0m") << "colours reset last";
    if (program().window && window_appeared) {
        for (int row = 0; row < screen.rows(); ++row) {
            EXPECT_EQ(screen.row_text(row), "") << "row " << row << ": the user's screen is back";
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Verse files that cannot be read, or are not verse

TEST_P(Hostile, AVerseFileThatCannotBeOpenedIsReportedAndEndsWithStatus1) {
    for (const testing_support::UnopenableVerse& c : testing_support::unopenable_verse_files()) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        c.make(directory);
        PtySession session(options(directory));
        ASSERT_TRUE(session.wait_for_text(program().open_failure)) << session.screen().dump();
        if (program().key_after_open_failure) {
            ASSERT_TRUE(session.wait_key_awaited()) << "one key is awaited";
            ASSERT_FALSE(session.wait_exit(std::chrono::milliseconds(0)).has_value());
            // A window that has turned inactive awaits a key too, but the run is over.
            EXPECT_FALSE(shows_inactive_title(session.screen())) << "the program itself waits";
            session.send("q");
        }
        if (program().window) {
            ASSERT_TRUE(session.wait_until(shows_inactive_title)) << session.screen().title();
            session.send(alt_f4);
        }
        EXPECT_EQ(session.wait_exit(), 1);
        expect_terminal_given_back(session);
    }
}

// A page of nothing but indents: every row above the prompt is blank.
void expect_blank_page(const TerminalScreen& screen) {
    for (int row = 0; row < screen.cursor_row(); ++row) {
        EXPECT_EQ(screen.row_text(row), "") << "row " << row << "\n" << screen.dump();
    }
}

TEST_P(Hostile, AFileThatOpensButFailsToReadIsLoadedOrReported) {
    ScratchDirectory directory;
    // The program's own memory: it opens, and the first read fails (nothing is mapped at 0).
    ASSERT_EQ(::symlink("/proc/self/mem", (directory.path() + "/mirt.dta").c_str()), 0);
    PtySession session(options(directory));
    if (program().read_error_report) {
        // The report stands where the shell left the cursor; no window ever appears.
        ASSERT_TRUE(session.wait_for_text("Runtime error 005 at ")) << session.screen().dump();
        EXPECT_EQ(session.wait_exit(), EIO);
        expect_terminal_given_back(session, false);
    } else {
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
        expect_blank_page(session.screen());
        EXPECT_EQ(end_run(session), 0);
        expect_terminal_given_back(session);
    }
}

TEST_P(Hostile, FilesWithoutALineShowPagesOfBlankRows) {
    const struct {
        const char* label;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"Ctrl-Z first", "\032" + numbered_verse(3, "\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        directory.write("mirt.dta", c.bytes);
        PtySession session(options(directory));
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
        expect_blank_page(session.screen());
        EXPECT_EQ(end_run(session), 0);
    }
}

TEST_P(Hostile, ZeroBytesInVerseLinesNeverReachTheTerminal) {
    ScratchDirectory directory;
    directory.write("mirt.dta", std::string("ab\0cd\r\n\0\0\0\r\nef\r\n", 15));
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    // The shared reader stores ab, an empty line and ef; winmirt's stores the zero bytes too,
    // and its window shows nothing for them.
    const std::set<std::string> rows =
        program().zero_byte_ends_line
            ? std::set<std::string>{"", std::string(39, ' ') + "ab", std::string(39, ' ') + "ef"}
            : std::set<std::string>{"", std::string(37, ' ') + "abcd", std::string(37, ' ') + "ef"};
    const TerminalScreen& screen = session.screen();
    for (int row = 0; row < screen.cursor_row(); ++row) {
        EXPECT_TRUE(rows.contains(screen.row_text(row))) << "row " << row << "\n" << screen.dump();
    }
    EXPECT_EQ(session.output().find('\0'), std::string::npos);
    EXPECT_EQ(end_run(session), 0);
}

// A FIFO opens at once. One that no program writes to reads as an empty file; one with a
// writer reads its verse, here 150 lines, more than either store takes, so no end is needed.
TEST_P(Hostile, AFifoNamedMirtDtaNeverHoldsTheProgramBeforeItsFirstPage) {
    for (const bool with_writer : {false, true}) {
        SCOPED_TRACE(with_writer ? "with a writer" : "without a writer");
        ScratchDirectory directory;
        const std::string fifo = directory.path() + "/mirt.dta";
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
        int writer = -1;
        if (with_writer) {
            // Held open by a reader of our own while the verse goes in, so it waits there.
            const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            ASSERT_GE(writer, 0);
            const std::string verse = numbered_verse(150, "\r\n");
            ASSERT_EQ(::write(writer, verse.data(), verse.size()),
                      static_cast<ssize_t>(verse.size()));
            ::close(reader);
        }
        PtySession session(options(directory));
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
        if (with_writer) {
            EXPECT_EQ(session.screen().row_text(0).substr(0, 41), indent_of_ten + "verse ");
            ::close(writer);
        } else {
            expect_blank_page(session.screen());
        }
        EXPECT_EQ(end_run(session), 0);
    }
}

// A display that is named but does not answer, at once or within a bound (a server that takes
// the connection and says nothing), is no desktop: the window appears in the terminal, as
// without a display, and nothing that looked for the display speaks on it. The
// drivers SDL keeps for when no display answers show nothing, so they never serve, not even
// when SDL_VIDEODRIVER names one. The programs without a window take no notice.
TEST_P(Hostile, ANamedDisplayThatDoesNotAnswerLeavesTheWindowInTheTerminal) {
    // A display number no server answers on, far above those that servers take.
    constexpr const char* no_server = ":64999";
    // One that takes the connection and is silent, as a hung server is; and such a compositor.
    const testing_support::SilentXDisplay silent_x;
    const struct {
        const char* label;
        std::vector<std::pair<std::string, std::string>> environment;
        bool silent_compositor = false;
    } cases[] = {
        {"an X display that accepts and never answers", {{"DISPLAY", silent_x.display()}}},
        {"a Wayland display that accepts and never answers",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "the scratch folder"}},
         true},
        {"a silent X display and a silent Wayland display",
         {{"DISPLAY", silent_x.display()},
          {"WAYLAND_DISPLAY", "wayland-0"},
          {"XDG_RUNTIME_DIR", "the scratch folder"}},
         true},
        {"an X display with no server", {{"DISPLAY", no_server}}},
        {"a Wayland display with no runtime folder",
         {{"WAYLAND_DISPLAY", "x"}, {"XDG_RUNTIME_DIR", ""}}},
        {"a Wayland display with no compositor in the runtime folder",
         {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "the scratch folder"}}},
        {"both, with no server or compositor",
         {{"DISPLAY", no_server}, {"WAYLAND_DISPLAY", "x"}, {"XDG_RUNTIME_DIR", ""}}},
        {"SDL asked for its offscreen driver",
         {{"DISPLAY", no_server}, {"SDL_VIDEODRIVER", "offscreen"}}},
        {"SDL asked for its dummy driver", {{"DISPLAY", no_server}, {"SDL_VIDEODRIVER", "dummy"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(3, "\r\n"));
        PtyOptions settings = options(directory);
        settings.environment = c.environment;
        // A text window needs no session bus, which the bus library would fork a process to
        // launch where none is named (see desktop_test.cpp).
        settings.environment.emplace_back("DBUS_SESSION_BUS_ADDRESS", "disabled:");
        for (auto& [name, value] : settings.environment) {
            if (value == "the scratch folder") value = directory.path();
        }
        std::optional<testing_support::SilentSocket> compositor;
        if (c.silent_compositor) compositor.emplace(directory.path() + "/wayland-0");
        PtySession session(settings);
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        EXPECT_EQ(session.screen().row_text(0).substr(0, 41), indent_of_ten + "verse ");
        EXPECT_EQ(end_run(session), 0);
        expect_terminal_given_back(session);
        EXPECT_EQ(session.output().find("XDG_RUNTIME_DIR"), std::string::npos);
    }
}

// Loading can take for ever (a verse file without an end, a pipe whose writer is silent, the
// keyboard itself named as the verse file) and nothing reads keys yet. Ctrl+C ends it there: a
// window program with the status it has in the window, a PC program as the interrupt ends any
// other. The terminal is as the program found it: nothing was ever shown. A hang-up ends any
// load too: a window program as it ends when its window closes, a PC program by the signal.
TEST_P(Hostile, CtrlCOrAHangUpEndsAProgramThatIsStillLoading) {
    enum class Source { endless_file, silent_pipe, keyboard };
    enum class Action { ctrl_c, interrupt_from_outside, hang_up };
    const struct {
        const char* label;
        Source source;
        Action action;
        int window_status, pc_status;
    } cases[] = {
        {"Ctrl+C, a verse file that never ends", Source::endless_file, Action::ctrl_c, 255, 0},
        {"Ctrl+C, a pipe whose writer sends nothing", Source::silent_pipe, Action::ctrl_c, 255,
         128 + SIGINT},
        {"Ctrl+C, the keyboard as the verse file", Source::keyboard, Action::ctrl_c, 255,
         128 + SIGINT},
        {"SIGINT from outside keeps its meaning", Source::silent_pipe,
         Action::interrupt_from_outside, 128 + SIGINT, 128 + SIGINT},
        {"a hang-up, a verse file that never ends", Source::endless_file, Action::hang_up, 255, 0},
        {"a hang-up, a pipe whose writer sends nothing", Source::silent_pipe, Action::hang_up, 255,
         128 + SIGHUP},
    };
    for (const auto& c : cases) {
        // Zero bytes end the shared reader's lines, so that reader fills its store from an
        // endless run of them and shows its pages.
        if (c.source == Source::endless_file && program().zero_byte_ends_line) continue;
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        const std::string verse = directory.path() + "/mirt.dta";
        int writer = -1;
        if (c.source == Source::silent_pipe) {
            writer = silent_pipe_at(verse);
            ASSERT_GE(writer, 0);
        } else if (c.source == Source::endless_file) {
            ASSERT_EQ(::symlink("/dev/zero", verse.c_str()), 0);
        }
        PtyOptions settings = options(directory);
        if (c.source == Source::keyboard) settings.arguments = {"/dev/stdin"};
        PtySession session(settings);
        const std::string loaded = c.source == Source::silent_pipe    ? verse
                                   : c.source == Source::endless_file ? "/dev/zero"
                                                                      : session.terminal_path();
        // Loading, with Ctrl+C the terminal's one signal key.
        ASSERT_TRUE(session.wait_for_condition([&] {
            const tcflag_t modes = session.terminal_modes().c_lflag;
            return has_open(session.pid(), settings.program, loaded) && (modes & ISIG) != 0 &&
                   (modes & ICANON) == 0;
        }));
        switch (c.action) {
            case Action::ctrl_c:
                session.send("\x03");
                break;
            case Action::interrupt_from_outside:
                session.signal(SIGINT);
                break;
            case Action::hang_up:
                session.hang_up();
                break;
        }
        EXPECT_EQ(session.wait_exit(), program().window ? c.window_status : c.pc_status);
        if (c.action != Action::hang_up) {
            expect_terminal_given_back(session, false);
            for (int row = 0; row < session.screen().rows(); ++row) {
                EXPECT_EQ(session.screen().row_text(row), "") << "row " << row << ": nothing shown";
            }
        }
        if (writer >= 0) ::close(writer);
    }
}

// While the program loads, only Ctrl+C is taken from the keyboard: the other keys typed then
// wait for the first page and answer its prompts in order, Ctrl+Z and Ctrl+Backslash among
// them, as the keys they are at a prompt.
TEST_P(Hostile, KeysTypedWhileAProgramLoadsWaitForItsPrompts) {
    ScratchDirectory directory;
    const std::string verse = directory.path() + "/mirt.dta";
    const int writer = silent_pipe_at(verse);
    ASSERT_GE(writer, 0);
    const PtyOptions settings = options(directory);
    PtySession session(settings);
    ASSERT_TRUE(testing_support::poll_until(
        [&] { return has_open(session.pid(), settings.program, verse); }));
    session.send("a\x1a\x1c");
    // One line that ends in a bell, which rings and shows nothing: the bells count the pages.
    const std::string line = "ring\a\r\n";
    ASSERT_EQ(::write(writer, line.data(), line.size()), static_cast<ssize_t>(line.size()));
    ::close(writer);
    const int rows = program().lines_per_page;
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
        return screen.bells() >= 4 * rows && shows_prompt(screen);
    })) << "three keys, four pages: "
        << session.screen().bells() << " bells";
    EXPECT_EQ(end_run(session), 0);
    EXPECT_EQ(session.screen().bells(), 4 * rows);
}

TEST_P(Hostile, AGigabyteFileIsReadNoFurtherThanTheStoreTakes) {
    ScratchDirectory directory;
    const std::string path = directory.write("mirt.dta", numbered_verse(150, "\r\n"));
    ASSERT_EQ(::truncate(path.c_str(), 1LL << 30), 0);  // sparse: a gigabyte of zero bytes behind
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    EXPECT_EQ(session.screen().row_text(0).substr(0, 41), indent_of_ten + "verse ");
    // Everything the process read, its libraries and the sanitizers' start-up included.
    const std::optional<long long> read = testing_support::bytes_read_by(session.pid());
    ASSERT_TRUE(read.has_value());
    EXPECT_LT(*read, 1LL << 20);
    EXPECT_EQ(end_run(session), 0);
}

TEST_P(Hostile, ATenMegabyteLineIsCutAndShown) {
    ScratchDirectory directory;
    directory.write("mirt.dta", std::string(10'000'000, 'x') + "\r\n");
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt, std::chrono::seconds(20)))
        << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    // Pieces of the line, each wider than the screen's last column allows, fill the screen.
    const TerminalScreen& screen = session.screen();
    int rows_of_x = 0;
    for (int row = 0; row < screen.cursor_row(); ++row) {
        const std::string text = screen.row_text(row);
        EXPECT_EQ(text.find_first_not_of(" x"), std::string::npos) << "row " << row;
        if (text.find('x') != std::string::npos) ++rows_of_x;
    }
    EXPECT_GE(rows_of_x, screen.cursor_row() / 2) << screen.dump();
    EXPECT_EQ(end_run(session), 0);
}

// Each line begins and ends with its own letter around bytes that a terminal would obey: were
// any of them obeyed, a title would change, the screen would be erased or reset, the cursor
// would move, hide or vanish to another screen, or the terminal would answer with keys.
const std::vector<std::string> commanding_lines = {
    "A\033]2;pwned\007A",                              // set the title, ended by BEL
    "B\033]0;pwned\033\\B",                            // set the title, ended by ST
    "C\033[2J\033[HC",                                 // erase the screen, cursor home
    "D\2332J\2352;pwned\234D",                         // the same with 8-bit C1 controls
    "E\033[?25l\033[?1049h\033[?7hE",                  // hide the cursor, other screen, auto-wrap
    "F\033cF",                                         // full reset
    "G\033[6n\033[cG",                                 // ask for the cursor position and attributes
    "H\303\050\342\202\360\237\230\377\376\300\200H",  // invalid UTF-8
    "I\033P$qm\033\\I",                                // a device control string
    "J\016\033(0qqJ",                                  // shift out, the line drawing characters
};

TEST_P(Hostile, TerminalCommandsInVerseLinesAreShownNotObeyed) {
    ScratchDirectory directory;
    std::string verse;
    std::size_t widest = 0;
    for (const std::string& line : commanding_lines) {
        verse += line + "\r\n";
        widest = std::max(widest, line.size());
    }
    directory.write("mirt.dta", verse);
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    const TerminalScreen& screen = session.screen();
    const std::string page = screen.dump();
    const std::string title = screen.title();

    const std::size_t indent = (80 - widest) / 2;
    for (int row = 0; row < screen.cursor_row(); ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row << "\n" << page);
        const std::string text = screen.row_text(row);
        ASSERT_GT(text.size(), indent + 1);
        EXPECT_EQ(text.find_first_not_of(' '), indent);
        EXPECT_TRUE(text[indent] >= 'A' && text[indent] <= 'J');
        EXPECT_EQ(text.back(), text[indent]) << "the line ends where it began";
    }
    EXPECT_EQ(title.find("pwned"), std::string::npos);
    for (const std::string& line : commanding_lines) {
        EXPECT_EQ(session.output().find(line.substr(1)), std::string::npos)
            << testing::PrintToString(line) << " went out raw";
    }
    // The terminal never answered: nothing came back that the program would take as keys.
    EXPECT_EQ(session.replies(), "");
    EXPECT_EQ(session.screen().dump(), page);
    EXPECT_EQ(end_run(session), 0);
    expect_terminal_given_back(session);
}

// The texts of every OSC sequence a terminal received, ended by BEL or ST.
std::vector<std::string> operating_system_commands(const std::string& output) {
    std::vector<std::string> texts;
    for (std::size_t at = output.find("\033]"); at != std::string::npos;
         at = output.find("\033]", at + 2)) {
        const std::size_t end = output.find_first_of("\a\033", at + 2);
        texts.push_back(output.substr(at + 2, end == std::string::npos ? end : end - at - 2));
    }
    return texts;
}

// A byte some terminal reads as a control: C0, DEL, or 0x80-0x9F, the C1 controls of an 8-bit
// terminal.
bool is_control_in_some_encoding(unsigned char byte) {
    return byte < 0x20 || (byte >= 0x7F && byte <= 0x9F);
}

// A window shows the program's path as its title, and a path may hold any byte.
TEST_P(Hostile, AProgramPathWithTerminalCommandsCommandsNothing) {
    const struct {
        const char* label;
        std::string folder;
    } cases[] = {
        {"7-bit controls", "bin\033[2J\033]2;pwned\007"},
        {"8-bit controls", "bin\234\2332J\2352;pwned\007"},
        {"8-bit controls in UTF-8", "bin\302\234\302\2332J\302\2352;pwned\007"},
        {"a C1 byte inside a UTF-8 character", "bin\xe2\x80\x9d\xe2\x80\x9c"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98, "\r\n"));
        const std::filesystem::path hostile_directory =
            std::filesystem::path(directory.path()) / c.folder;
        std::filesystem::create_directory(hostile_directory);
        const std::filesystem::path program_file = hostile_directory / program().name;
        std::filesystem::create_hard_link(testing_support::build_path(program().name),
                                          program_file);
        PtyOptions run = options(directory);
        run.program = program_file.string();
        PtySession session(run);
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
        const TerminalScreen& screen = session.screen();
        for (int row = 0; row < screen.cursor_row(); ++row) {
            EXPECT_TRUE(screen.row_text(row).starts_with(indent_of_ten + "verse "))
                << "row " << row << "\n"
                << screen.dump();
        }
        EXPECT_NE(screen.title(), "pwned");
        for (const std::string& command : operating_system_commands(session.output())) {
            for (const char byte : command) {
                EXPECT_FALSE(is_control_in_some_encoding(static_cast<unsigned char>(byte)))
                    << "a control byte in " << testing::PrintToString(command);
            }
        }
        if (program().window) {
            EXPECT_TRUE(screen.title().ends_with(std::string("/") + program().name))
                << "the program's path, its controls made harmless: "
                << testing::PrintToString(screen.title());
        }
        EXPECT_EQ(end_run(session), 0);
        expect_terminal_given_back(session);
    }
}

// The message goes onto the screen as any output does, from where the shell left the cursor,
// and wraps at the terminal's edge as the screen's own rule says.
TEST_P(HostilePc, TheOpenFailureMessageWrapsOnANarrowTerminal) {
    ScratchDirectory directory;
    PtyOptions run = options(directory, 20, 10);
    run.arguments = {"-c", "printf 'shell text\\r\\n'; exec \"$0\"", run.program};
    run.program = "/bin/sh";
    PtySession session(run);
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    const TerminalScreen& screen = session.screen();
    EXPECT_EQ(screen.row_text(0), "shell text") << screen.dump();
    EXPECT_EQ(screen.row_text(1), "Could not open mirt.") << screen.dump();
    EXPECT_EQ(screen.row_text(2), "dta") << screen.dump();
    session.send("q");
    EXPECT_EQ(session.wait_exit(), 1);
    expect_terminal_given_back(session);
}

// ---------------------------------------------------------------------------------------------
// Keys

// Keys without a character, as xterm, VTE, rxvt and the Linux console send them, alone and with
// Shift or Ctrl. Alt+F4 closes a window, so Alt has a case of its own.
const std::vector<std::string> cursor_and_function_keys = {
    "\033[A",    "\033[B",    "\033[C",    "\033[D",    "\033OA",     "\033OB",     "\033OC",
    "\033OD",    "\033[H",    "\033[F",    "\033OH",    "\033OF",     "\033[1~",    "\033[4~",
    "\033[7~",   "\033[8~",   "\033[2~",   "\033[3~",   "\033[5~",    "\033[6~",    "\033OP",
    "\033OQ",    "\033OR",    "\033OS",    "\033[11~",  "\033[12~",   "\033[13~",   "\033[14~",
    "\033[[A",   "\033[[B",   "\033[[C",   "\033[[D",   "\033[[E",    "\033[15~",   "\033[17~",
    "\033[18~",  "\033[19~",  "\033[20~",  "\033[21~",  "\033[23~",   "\033[24~",   "\033[1;2A",
    "\033[1;5B", "\033[1;6C", "\033[5;5~", "\033[1;2P", "\033[15;5~", "\033[24;2~", "\033[2$",
    "\033[a",    "\033Od",
};

// Alt with letters, digits, a shifted letter, a space, a character beyond ASCII, the keys that
// type control characters (Enter, Backspace, Tab, Escape, Ctrl+A), cursor and function keys, also
// as Escape and the key's sequence.
const std::vector<std::string> alt_keys = {
    "\033x",     "\033Q",     "\0337",      "\033 ",     "\033\303\251", "\033\r",
    "\033\177",  "\033\b",    "\033\t",     "\033\033",  "\033\001",     "\033[1;3A",
    "\033[5;3~", "\033[1;3P", "\033[15;3~", "\033[1;9D", "\033\033[B",
};

// The PC screen answers every key with a new page; a text window only the keys that type a
// character, and Alt makes none. A window's verse is one line that ends in a bell, which rings
// and shows nothing, so the bells count its pages: after the keys, one letter brings the second
// page and Escape ends the run there.
void Hostile::expect_keys_answered_as_the_program_does(const std::vector<std::string>& keys) const {
    ScratchDirectory directory;
    directory.write("mirt.dta", program().window ? "ring\a\r\n" : numbered_verse(98, "\r\n"));
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    for (const std::string& key : keys) {
        SCOPED_TRACE(testing::PrintToString(key));
        if (program().window) {
            session.send(key);
        } else {
            ASSERT_TRUE(next_page(session, key)) << session.screen().dump();
        }
        ASSERT_FALSE(session.wait_exit(std::chrono::milliseconds(0)).has_value())
            << "the key did not end the run";
    }
    const int rows = program().lines_per_page;
    if (program().window) {
        session.send("x");
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return screen.bells() >= 2 * rows && shows_prompt(screen);
        })) << session.screen().bells()
            << " bells";
        EXPECT_FALSE(shows_inactive_title(session.screen()));
    } else {
        ASSERT_TRUE(next_page(session, "x"));
    }
    EXPECT_EQ(end_run(session), 0);
    if (program().window) {
        EXPECT_EQ(session.screen().bells(), 2 * rows) << "no key answered a prompt";
    }
}

TEST_P(Hostile, EveryCursorAndFunctionKeyAnswersOrIsIgnoredButNeverEndsTheRun) {
    expect_keys_answered_as_the_program_does(cursor_and_function_keys);
}

TEST_P(Hostile, AltCombinationsAnswerOrAreIgnoredButNeverEndTheRun) {
    expect_keys_answered_as_the_program_does(alt_keys);
}

TEST_P(Hostile, AThousandKeysTypedAheadAreTakenInTurn) {
    ScratchDirectory directory;
    // One line that ends in a bell, which rings and shows nothing: the bells count the pages.
    directory.write("mirt.dta", "ring\a\r\n");
    std::string keys;
    for (int i = 0; i < 999; ++i) keys += "x 7\r"[i % 4];
    keys += escape;
    PtySession session(options(directory));
    // Typed once the terminal is the program's, before its first page: the terminal itself
    // echoes nothing from then on.
    ASSERT_TRUE(session.wait_until(
        [&](const TerminalScreen&) { return (session.terminal_modes().c_lflag & ECHO) == 0; }));
    session.send(keys);
    if (program().window) {
        // The window holds 64 characters; the others, the Escape among them, are dropped, and
        // the program waits at the prompt of its last page: one more key brings one more page.
        const int pages_per_key = program().lines_per_page;
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return screen.bells() >= 65 * pages_per_key && shows_prompt(screen);
        })) << session.screen().bells();
        session.send("x");
        ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
            return screen.bells() >= 66 * pages_per_key && shows_prompt(screen);
        })) << session.screen().bells();
        EXPECT_FALSE(shows_inactive_title(session.screen()));
        EXPECT_EQ(end_run(session), 0);
        EXPECT_EQ(session.screen().bells(), 66 * pages_per_key) << "no page after the Escape";
    } else {
        EXPECT_EQ(session.wait_exit(std::chrono::seconds(30)), 0)
            << "every key answered a page, the Escape ended the run";
    }
    expect_terminal_given_back(session);
}

// A paste of a hundred thousand keys answers as many prompts, but a page whose prompt is already
// answered when it is drawn never reaches the terminal: what is sent is the page that stands
// when the keys run out, and at most a frame an interval while they last, a few hundred pages'
// worth on a machine of any speed, where every page would be a hundred thousand. The Escape at
// the end of the paste ends the run. Programs built with the sanitizers, ten times slower, get a
// tenth of the keys.
TEST_P(HostilePc, APasteOfManyKeysSendsOnlyThePagesThatStand) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    const std::size_t page = session.output().size();
    const std::size_t pasted =
        testing_support::built_with_sanitizers(program().name) ? 10'000 : 100'000;
    const auto start = std::chrono::steady_clock::now();
    session.send(std::string(pasted, 'x') + std::string(escape), std::chrono::seconds(120));
    // The terminal's input queue still holds thousands of keys when the last is sent: on two
    // busy cores a sanitizer build takes more than the usual wait for them.
    EXPECT_EQ(session.wait_exit(std::chrono::seconds(120)), 0);
    const auto took = std::chrono::steady_clock::now() - start;
    // A frame is at most a page, and no more than one goes out every 16 ms, with the last page
    // and the final clear besides.
    const auto most_frames = static_cast<std::size_t>(took / std::chrono::milliseconds(16)) + 2;
    EXPECT_LE(session.output().size() - page, most_frames * page)
        << pasted << " keys in " << std::chrono::duration<double>(took).count() << " s";
}

TEST_P(Hostile, ATerminalThatHangsUpMidPageEndsTheRun) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    session.send("x");  // the next page is being written when the terminal goes
    session.hang_up();
    EXPECT_EQ(session.wait_exit(), signal_status(SIGHUP));
}

// ---------------------------------------------------------------------------------------------
// Signals and terminals

// Every signal whose default action ends the process, from outside, from a crash, from a
// limit or a timer, the real-time ones included.
std::vector<int> ending_signals() {
    std::vector<int> numbers = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGSEGV, SIGPIPE,
                                SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                SIGXFSZ, SIGSYS,  SIGTRAP, SIGPWR,    SIGIO,   SIGSTKFLT};
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number) numbers.push_back(number);
    return numbers;
}

TEST_P(Hostile, EndingSignalsGiveTheTerminalBack) {
    for (const int number : ending_signals()) {
        SCOPED_TRACE(testing::Message() << number << " " << strsignal(number));
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98, "\r\n"));
        PtySession session(options(directory));
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        session.signal(number);
        if (std::string_view(program().name) == "mirtc" && number == SIGPIPE) {
            // A broken pipe is a write error to mirtc, and its pages go on.
            ASSERT_TRUE(next_page(session, "x")) << session.screen().dump();
            EXPECT_EQ(end_run(session), 0);
        } else {
            ASSERT_EQ(session.wait_exit(), signal_status(number));
        }
        expect_terminal_given_back(session);
    }
}

// The terminal is the program's while it runs: raw, auto-wrap off, and a window's screen and
// title on it.
bool terminal_taken(const PtySession& session) {
    const termios modes = session.terminal_modes();
    const std::string& output = session.output();
    return (modes.c_lflag & (ECHO | ICANON | ISIG)) == 0 &&
           last_sent_is(output, "\033[?7l", "\033[?7h");
}

// Every row of the page a verse line, the prompt below them, nothing else on the screen.
bool shows_whole_page(const TerminalScreen& screen) {
    if (!shows_prompt(screen)) return false;
    for (int row = 0; row < screen.cursor_row(); ++row) {
        const std::string text = screen.row_text(row);
        if (!text.starts_with(indent_of_ten + "verse ") || text.size() != 45) return false;
    }
    for (int row = screen.cursor_row() + 1; row < screen.rows(); ++row) {
        if (!screen.row_text(row).empty()) return false;
    }
    return true;
}

// What a shell shows while a job is stopped, with the terminal in the shell's own modes.
constexpr std::string_view shell_text = "[1]+  Stopped   shell text\r\n$ fg\r\n";

TEST_P(Hostile, StoppedAndContinuedItTakesTheTerminalAgainAndRepaintsThePage) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    session.signal(SIGSTOP);
    ASSERT_TRUE(session.wait_stopped());
    session.set_terminal_modes(session.initial_terminal_modes());
    session.write_from_outside(shell_text);
    ASSERT_TRUE(session.wait_for_text("shell text")) << session.screen().dump();
    session.signal(SIGCONT);
    ASSERT_TRUE(session.wait_continued());
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
        return shows_whole_page(screen) && terminal_taken(session);
    })) << session.screen().dump();
    // Keys are raw again: one byte, no Enter, is the next page.
    ASSERT_TRUE(next_page(session, "x")) << session.screen().dump();
    EXPECT_EQ(end_run(session), 0);
    expect_terminal_given_back(session);
}

// Here no shell could continue a stopped program (it runs in a session of its own, its process
// group orphaned), so the system discards the stop: the run goes on, with the terminal still the
// program's.
TEST_P(Hostile, AStopThatNoShellCouldContinueLeavesTheRunGoing) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    session.signal(SIGTSTP);
    ASSERT_TRUE(next_page(session, "x")) << session.screen().dump();
    // The whole page is awaited, not looked at after a quiet moment, which a busy machine can
    // cut short.
    EXPECT_TRUE(session.wait_until(shows_whole_page)) << session.screen().dump();
    EXPECT_TRUE(terminal_taken(session));
    EXPECT_EQ(end_run(session), 0);
    expect_terminal_given_back(session);
}

// Job control as an interactive shell does it: the program started from the shell's prompt,
// stopped by SIGTSTP, brought back with fg.
TEST_P(Hostile, InAShellItStopsWithTheTerminalGivenBackAndComesBackWithFg) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtySession session(shell_options(directory));
    ASSERT_TRUE(session.wait_for_text("$")) << session.screen().dump();
    session.send(testing_support::build_path(program().name) + "\r");
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    const std::vector<pid_t> jobs = children_of(session.pid());
    ASSERT_EQ(jobs.size(), 1u);
    const pid_t job = jobs.front();
    // Ctrl+Z is a key while the program runs.
    ASSERT_TRUE(next_page(session, "\x1a")) << session.screen().dump();
    ASSERT_TRUE(session.wait_for_condition(
        [&] { return testing_support::awaits_a_key(job, session.terminal_path()); }));

    ::kill(job, SIGTSTP);
    ASSERT_TRUE(session.wait_for_condition([&] { return is_stopped(job); }));
    ASSERT_TRUE(session.wait_for_text("Stopped")) << session.screen().dump();
    const std::string& output = session.output();
    EXPECT_TRUE(last_sent_is(output, "\033[?7h", "\033[?7l")) << "auto-wrap back on";
    EXPECT_TRUE(session.screen().cursor_visible());
    if (program().window) {
        EXPECT_TRUE(last_sent_is(output, "\033[?1049l", "\033[?1049h")) << "own screen";
        EXPECT_EQ(session.screen().title(), "") << "the title the terminal had";
    }

    session.send("fg\r");
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
        return shows_whole_page(screen) && terminal_taken(session);
    })) << session.screen().dump();
    if (program().window) {
        EXPECT_TRUE(session.screen().title().ends_with(program().name)) << "the window's title";
    }
    ASSERT_TRUE(next_page(session, "x")) << session.screen().dump();
    session.send(escape);
    if (program().window) {
        ASSERT_TRUE(session.wait_until(shows_inactive_title)) << session.screen().title();
        session.send(alt_f4);
    }
    EXPECT_TRUE(session.wait_for_condition([&] { return children_of(session.pid()).empty(); }));
}

// Stopped from the shell while it loads and brought back with fg, a program takes the terminal
// again as loading has it: Ctrl+C still ends it, a window program with the status it has in the
// window, and the shell finds its terminal as it was.
TEST_P(Hostile, StoppedAndBroughtBackWhileLoadingCtrlCStillEndsIt) {
    ScratchDirectory directory;
    const std::string verse = directory.path() + "/mirt.dta";
    const int writer = silent_pipe_at(verse);
    ASSERT_GE(writer, 0);
    PtySession session(shell_options(directory));
    ASSERT_TRUE(session.wait_for_text("$")) << session.screen().dump();
    // The quotes keep the typed command line from showing the word the shell then writes.
    session.send("stty -g > before; echo st''arting\r");
    ASSERT_TRUE(session.wait_for_text("starting")) << session.screen().dump();
    const std::string program_path = testing_support::build_path(program().name);
    session.send(program_path + "\r");
    pid_t job = -1;
    ASSERT_TRUE(session.wait_for_condition([&] {
        for (const pid_t child : children_of(session.pid())) {
            if (has_open(child, program_path, verse)) job = child;
        }
        return job > 0;
    }));

    ::kill(job, SIGTSTP);
    ASSERT_TRUE(session.wait_for_condition([&] { return is_stopped(job); }));
    ASSERT_TRUE(session.wait_for_text("Stopped")) << session.screen().dump();
    session.send("fg\r");
    // Taken again: line mode is off once the program runs. The shell edits its own lines out of
    // line mode too, but gives the terminal back in line mode before it continues the program.
    ASSERT_TRUE(session.wait_for_condition(
        [&] { return !is_stopped(job) && (session.terminal_modes().c_lflag & ICANON) == 0; }));
    session.send("\x03");
    ASSERT_TRUE(session.wait_for_condition([&] { return children_of(session.pid()).empty(); }))
        << "Ctrl+C ends the loading program";
    session.send("echo status=$?; stty -g > after; echo fin''ished\r");
    ASSERT_TRUE(session.wait_for_text("finished")) << session.screen().dump();
    const std::string status = program().window ? "status=255" : "status=130";
    EXPECT_TRUE(session.wait_for_text(status)) << session.screen().dump();
    EXPECT_EQ(contents_of(directory.path() + "/after"), contents_of(directory.path() + "/before"))
        << "the shell's terminal modes";
    EXPECT_EQ(session.screen().title(), "") << "no window was shown";
    EXPECT_TRUE(session.screen().cursor_visible());
    ::close(writer);
}

// Lines of 76 characters, each its number seven times, so that every row of a page differs from
// the row before it almost everywhere: "  verse 1001 verse 1001 ... verse 1001".
std::string wide_numbered_verse(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        const std::string word = "verse " + std::to_string(1000 + i);
        std::string line = word;
        for (int copy = 1; copy < 7; ++copy) line += " " + word;
        text += line + "\r\n";
    }
    return text;
}

bool is_wide_numbered_row(const std::string& text) {
    if (text.size() != 78 || !text.starts_with("  verse ")) return false;
    const std::string word = text.substr(2, 10);
    std::string line = word;
    for (int copy = 1; copy < 7; ++copy) line += " " + word;
    return text.substr(2) == line;
}

// The page complete: every row above the prompt one whole verse line, nothing below it.
bool shows_whole_wide_page(const TerminalScreen& screen) {
    if (!shows_prompt(screen)) return false;
    for (int row = 0; row < screen.cursor_row(); ++row) {
        if (!is_wide_numbered_row(screen.row_text(row))) return false;
    }
    for (int row = screen.cursor_row() + 1; row < screen.rows(); ++row) {
        if (!screen.row_text(row).empty()) return false;
    }
    return true;
}

// Some programs leave the terminal in non-blocking mode, where a write the terminal cannot take
// at once fails with EAGAIN. Many pages typed ahead on a terminal that is not read meanwhile:
// once it is read, the last page stands whole, and so does the next.
TEST_P(Hostile, ATerminalInNonBlockingModeLosesNoFrame) {
    ScratchDirectory directory;
    directory.write("mirt.dta", wide_numbered_verse(98));
    PtyOptions run = options(directory);
    run.terminal_non_blocking = true;
    PtySession session(run);
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    // One key at a time, so that every page is drawn (a page whose prompt a key typed ahead
    // answers is not), until the terminal has filled up and the program's writes wait for room.
    const auto waits_for_room = [&] {
        return testing_support::awaits_room_for_output(session.pid(), session.terminal_path());
    };
    for (int page = 0; page < 400 && !waits_for_room(); ++page) {
        ASSERT_TRUE(session.send_and_hold_output("x", [&] {
            return waits_for_room() ||
                   testing_support::awaits_a_key(session.pid(), session.terminal_path());
        }));
    }
    ASSERT_TRUE(waits_for_room())
        << "the terminal filled up and the program's writes wait for room";
    // Every typed key is taken and the program awaits the next: the last page is drawn.
    ASSERT_TRUE(session.wait_for_condition([&] { return session.unread_keys() == 0; }))
        << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    EXPECT_TRUE(shows_prompt(session.screen())) << session.screen().dump();
    EXPECT_TRUE(shows_whole_wide_page(session.screen())) << session.screen().dump();
    ASSERT_TRUE(next_page(session, "y")) << session.screen().dump();
    ASSERT_TRUE(session.wait_key_awaited()) << session.screen().dump();
    EXPECT_TRUE(shows_whole_wide_page(session.screen())) << session.screen().dump();
    EXPECT_EQ(end_run(session), 0);
    expect_terminal_given_back(session);
}

// A terminal that takes no output, its output stopped (as Ctrl+S stops it, or a terminal that
// nobody reads), holds the program in a write: a signal that ends it, or the hang-up that closes
// a window, still ends it within a while, with the terminal's modes given back, though the codes
// that put the display back cannot get out.
TEST_P(Hostile, ATerminalThatTakesNoOutputHoldsNoEnd) {
    for (const int number : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98, "\r\n"));
        PtySession session(options(directory));
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        const int terminal = ::open(session.terminal_path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(terminal, 0);
        ASSERT_EQ(::tcflow(terminal, TCOOFF), 0);
        // Once the key is read, the next page can only wait for the terminal.
        ASSERT_TRUE(session.send_and_hold_output("x", [&] { return session.unread_keys() == 0; }));
        session.signal(number);
        EXPECT_EQ(session.wait_exit_unread(), signal_status(number));
        EXPECT_TRUE(testing_support::modes_given_back(session));
        ::tcflow(terminal, TCOON);
        ::close(terminal);
    }
}

TEST_P(Hostile, TinyAndHugeTerminalsShowThePrompt) {
    const struct { int columns, rows; } sizes[] = {{20, 5}, {300, 100}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.columns << "x" << size.rows);
        ScratchDirectory directory;
        directory.write("mirt.dta", numbered_verse(98, "\r\n"));
        PtySession session(options(directory, size.columns, size.rows));
        ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
        // A 20-column view of the next page may look just like this one and cost no byte.
        ASSERT_TRUE(session.send_and_wait_key_awaited("x")) << session.screen().dump();
        EXPECT_TRUE(shows_prompt(session.screen())) << session.screen().dump();
        // Pages are centred in 80 columns whatever the terminal's width.
        for (int row = 0; row < session.screen().rows(); ++row) {
            EXPECT_LE(session.screen().row_text(row).size(), 80u) << "row " << row;
        }
        EXPECT_EQ(end_run(session), 0);
        expect_terminal_given_back(session);
    }
}

// Either the prompt is in view, or the terminal shows the page from its top-left corner: every
// row the start of an indented line, cut at the terminal's edge.
bool shows_prompt_or_top_left(const TerminalScreen& screen) {
    if (shows_prompt(screen)) return true;
    const std::string line_start =
        (indent_of_ten + "verse ").substr(0, static_cast<std::size_t>(screen.columns()));
    for (int row = 0; row < screen.rows(); ++row) {
        if (!screen.row_text(row).starts_with(line_start)) return false;
    }
    return true;
}

TEST_P(Hostile, AResizeInTheMiddleOfAPageShowsThePromptOrThePageFromItsCorner) {
    ScratchDirectory directory;
    directory.write("mirt.dta", numbered_verse(98, "\r\n"));
    PtySession session(options(directory));
    ASSERT_TRUE(session.wait_until(shows_prompt)) << session.screen().dump();
    // Smaller while a key is awaited, then a page drawn at that size.
    session.resize(40, 10);
    std::size_t before = session.output().size();
    session.send("x");
    ASSERT_TRUE(session.wait_until([&](const TerminalScreen& screen) {
        return session.output().size() > before && shows_prompt_or_top_left(screen);
    })) << session.screen().dump();
    // Larger while the next page is being written; the page after it fills the larger terminal.
    session.send("x");
    session.resize(120, 40);
    ASSERT_TRUE(next_page(session, "x")) << session.screen().dump();
    EXPECT_EQ(end_run(session), 0);
    expect_terminal_given_back(session);
}

std::string program_name(const testing::TestParamInfo<Program>& row) {
    return std::string(row.param.name);
}

std::vector<Program> programs_where(bool window) {
    std::vector<Program> chosen;
    for (const Program& program : programs)
        if (program.window == window) chosen.push_back(program);
    return chosen;
}

INSTANTIATE_TEST_SUITE_P(Programs, Hostile, testing::ValuesIn(programs), program_name);
INSTANTIATE_TEST_SUITE_P(Programs, HostilePc, testing::ValuesIn(programs_where(false)),
                         program_name);

}  // namespace
