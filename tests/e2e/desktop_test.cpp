// mirtcwin and winmirt as a user meets them on a desktop: started with DISPLAY set and no
// terminal, each shows a real window on an X server of the test's own, under a window manager
// that closes windows as a user's click does. What the test checks is what a user sees: the
// window's title in the window manager's list, and the window's pixels on the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/pty_session.hpp"
#include "tests/support/rgb_image.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/silent_socket.hpp"
#include "tests/support/window_page.hpp"
#include "tests/support/x_server.hpp"

namespace {

using testing_support::cells;
using testing_support::CellSize;
using testing_support::ChildOptions;
using testing_support::ChildProcess;
using testing_support::dark_bands;
using testing_support::Page;
using testing_support::page_at_prompt;
using testing_support::PixelArea;
using testing_support::poll_until;
using testing_support::read_page;
using testing_support::RgbImage;
using testing_support::ScratchDirectory;
using testing_support::wait_for_window;
using testing_support::window_gone;
using testing_support::window_picture;
using testing_support::XServer;

struct Program {
    const char* name;
    const char* line_end;  // as its verse file ends its lines
};

constexpr Program mirtcwin = {"mirtcwin", "\n"};
constexpr Program winmirt = {"winmirt", "\r\n"};
constexpr Program both_programs[] = {mirtcwin, winmirt};

std::string verse_file(const Program& program) {
    return testing_support::page_verse_file(program.line_end);
}

// The window's title: the program's own path, as much of it as a title holds.
std::string program_path(const Program& program) {
    return std::filesystem::canonical(testing_support::build_path(program.name))
        .string()
        .substr(0, 79);
}

std::string inactive(const std::string& title) {
    return "(Inactive " + title + ")";
}

// A program started from the desktop: DISPLAY set, no terminal, in the directory of its verse
// file. No session bus runs beside the test's own X server, and where none is named the bus
// library forks a process to launch one, in which the sanitizer build's allocator can deadlock
// when another thread of the program allocates meanwhile (the font is loaded in one); a text
// window needs no bus, so the program is told there is none. (Without that, the bus library
// keeps a buffer it never frees; the leak check's test shows that one left out.)
class DesktopRun {
public:
    // `more` is set on top of what a desktop sets.
    DesktopRun(const XServer& x, const Program& program, const ScratchDirectory& directory,
               const std::vector<std::pair<std::string, std::string>>& more = {})
        : title_(program_path(program)), process_(options(x, program, directory, more)) {}
    const std::string& title() const { return title_; }
    ChildProcess& process() { return process_; }

private:
    static ChildOptions options(const XServer& x, const Program& program,
                                const ScratchDirectory& directory,
                                const std::vector<std::pair<std::string, std::string>>& more) {
        ChildOptions options;
        options.command = {testing_support::build_path(program.name)};
        options.working_directory = directory.path();
        options.environment = {{"DISPLAY", x.display()},
                               {"WAYLAND_DISPLAY", std::nullopt},
                               {"SDL_VIDEODRIVER", std::nullopt},
                               {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
        for (const auto& [name, value] : more) options.environment.emplace_back(name, value);
        return options;
    }

    std::string title_;
    ChildProcess process_;
};

class Desktop : public testing_support::XServerTest {
protected:
    Desktop() : XServerTest("desktop_test") {}

    // Closes the ended program's window and expects the process to end with `status`, having
    // written nothing on its standard error.
    void close_and_expect(DesktopRun& run, const std::string& title, int status) {
        x.close_window(title);
        EXPECT_EQ(run.process().wait_exit(), status);
        EXPECT_TRUE(window_gone(x, title));
        EXPECT_EQ(run.process().error_output(), "");
    }
};

// The tests that every windowed program passes run once for each, as tests of their own.
class DesktopPerProgram : public Desktop, public testing::WithParamInterface<Program> {};

std::string program_name(const testing::TestParamInfo<Program>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Programs, DesktopPerProgram, testing::ValuesIn(both_programs),
                         program_name);

// ---- The window's life ----------------------------------------------------------------------

TEST_P(DesktopPerProgram, TheTitleIsTheProgramsPathKeysAnswerThePromptAndEscapeLeavesItInactive) {
    const Program& program = GetParam();
    ScratchDirectory directory;
    directory.write("mirt.dta", verse_file(program));
    DesktopRun run(x, program, directory);
    const std::optional<std::string> window = wait_for_window(x, run.title());
    ASSERT_TRUE(window) << testing::PrintToString(x.window_titles());
    ASSERT_TRUE(poll_until([&] { return page_at_prompt(x, *window).has_value(); }));

    const RgbImage first_page = window_picture(x, *window);
    x.type(*window, "x");
    EXPECT_TRUE(poll_until([&] {
        return window_picture(x, *window) != first_page && page_at_prompt(x, *window);
    })) << "the next page";

    x.press(*window, "Escape");
    ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
    EXPECT_FALSE(x.find_window(run.title())) << "the title changed, no second window";
    EXPECT_TRUE(poll_until([&] { return dark_bands(window_picture(x, *window)).empty(); }))
        << "cleared at the end, and no caret: no key is awaited";
    // Keys the ended program ignores, Ctrl+C among them: the window closes only when the
    // user closes it, with the status the run had.
    x.type(*window, "x");
    x.press(*window, "ctrl+c");
    x.press(*window, "Escape");
    close_and_expect(run, inactive(run.title()), 0);
}

// The window carries the project's icon for the title bar and the task list: 48 by 48 pixels,
// transparent in the corners around the page, opaque and of more than one colour on it.
TEST_P(DesktopPerProgram, TheWindowShowsTheProjectsIcon) {
    const Program& program = GetParam();
    ScratchDirectory directory;
    directory.write("mirt.dta", verse_file(program));
    DesktopRun run(x, program, directory);
    const std::optional<std::string> window = wait_for_window(x, run.title());
    ASSERT_TRUE(window) << testing::PrintToString(x.window_titles());
    // As plain numbers: width, height, then one ARGB value per pixel, row by row.
    std::istringstream property(
        x.run({"xprop", "-id", *window, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"}));
    std::string name;
    property >> name;
    ASSERT_EQ(name, "_NET_WM_ICON") << property.str();
    std::vector<unsigned long> values;
    for (std::string word; property >> word;) {
        if (word == "=") continue;
        values.push_back(std::stoul(word));
    }
    ASSERT_GE(values.size(), 2u) << property.str();
    ASSERT_EQ(values[0], 48u);
    ASSERT_EQ(values[1], 48u);
    ASSERT_EQ(values.size(), 2u + 48 * 48);
    const auto pixel = [&](int column, int row) {
        return values[2 + static_cast<std::size_t>(row) * 48 + static_cast<std::size_t>(column)];
    };
    EXPECT_EQ(pixel(0, 0) >> 24, 0u) << "the top left corner is transparent";
    EXPECT_EQ(pixel(47, 47) >> 24, 0u) << "the bottom right corner is transparent";
    EXPECT_EQ(pixel(12, 24) >> 24, 0xFFu) << "the page is opaque";
    std::set<unsigned long> colours(values.begin() + 2, values.end());
    EXPECT_GT(colours.size(), 10u) << "a picture, not a block of one colour";
    x.press(*window, "Escape");
    ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
    close_and_expect(run, inactive(run.title()), 0);
}

// Keys typed while the program is still drawing its first page wait in the window's queue and
// answer the prompts in the order typed, oldest first: two pages, and the third prompt's Escape
// ends the run; a view key among them answers none. The program is started from a terminal,
// where the window's bell rings: its verse line ends in a bell, so every row of a page rings
// once and the bells count the pages.
TEST_F(Desktop, KeysTypedAheadAnswerThePromptsInTheOrderTyped) {
    const struct {
        Program program;
        int rows_per_page;
    } cases[] = {{mirtcwin, 25}, {winmirt, 24}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.name);
        ScratchDirectory directory;
        directory.write("mirt.dta", std::string("m\a") + c.program.line_end);
        testing_support::PtyOptions options;
        options.program = testing_support::build_path(c.program.name);
        options.working_directory = directory.path();
        options.environment = {{"DISPLAY", x.display()}, {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
        testing_support::PtySession session(options);
        const std::string title = program_path(c.program);
        const std::optional<std::string> window = wait_for_window(x, title);
        ASSERT_TRUE(window);
        x.type(*window, "a");
        x.press(*window, "Up");  // a view key, which answers no prompt
        x.type(*window, "b");
        x.press(*window, "Escape");
        ASSERT_TRUE(wait_for_window(x, inactive(title)));
        EXPECT_TRUE(session.wait_until([&](const testing_support::TerminalScreen& screen) {
            return screen.bells() >= 3 * c.rows_per_page;
        }));
        x.close_window(inactive(title));
        EXPECT_EQ(session.wait_exit(), 0);
        EXPECT_EQ(session.screen().bells(), 3 * c.rows_per_page) << "three pages before the end";
    }
}

TEST_P(DesktopPerProgram, CtrlCEndsWith255AndLeavesThePageInTheInactiveWindow) {
    const Program& program = GetParam();
    ScratchDirectory directory;
    directory.write("mirt.dta", verse_file(program));
    DesktopRun run(x, program, directory);
    const std::optional<std::string> window = wait_for_window(x, run.title());
    ASSERT_TRUE(window);
    std::optional<Page> before;
    ASSERT_TRUE(poll_until([&] { return (before = page_at_prompt(x, *window)).has_value(); }));

    x.press(*window, "ctrl+c");
    ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
    EXPECT_TRUE(poll_until([&] {
        const std::optional<Page> after = read_page(window_picture(x, *window));
        return after && after->lines == before->lines && after->prompt == before->prompt &&
               !after->caret;
    })) << "the page stays as it was, without the caret";
    x.type(*window, "x");
    close_and_expect(run, inactive(run.title()), 255);
}

TEST_P(DesktopPerProgram, ClosingTheWindowOfARunningProgramEndsItWith255) {
    const Program& program = GetParam();
    ScratchDirectory directory;
    directory.write("mirt.dta", verse_file(program));
    DesktopRun run(x, program, directory);
    const std::optional<std::string> window = wait_for_window(x, run.title());
    ASSERT_TRUE(window);
    ASSERT_TRUE(poll_until([&] { return page_at_prompt(x, *window).has_value(); }));
    close_and_expect(run, run.title(), 255);
    EXPECT_FALSE(x.find_window(inactive(run.title()))) << "no inactive window follows";
}

// A key already held down when the window appears and takes the focus was pressed for another
// window: its repeats are no presses of this one, neither Escape's nor a letter's. Once let go,
// the next press counts. (Alt+F4 held is the same to the window, but the window manager here
// takes its repeats for itself and closes the window.)
TEST_P(DesktopPerProgram, AKeyHeldWhenTheWindowTakesTheFocusIsNoPress) {
    const Program& program = GetParam();
    for (const char* held : {"Escape", "x"}) {
        SCOPED_TRACE(held);
        ScratchDirectory directory;
        directory.write("mirt.dta", verse_file(program));
        x.run({"xdotool", "keydown", held});
        DesktopRun run(x, program, directory);
        const std::optional<std::string> window = wait_for_window(x, run.title());
        ASSERT_TRUE(window) << testing::PrintToString(x.window_titles());
        std::optional<Page> first;
        ASSERT_TRUE(poll_until([&] { return (first = page_at_prompt(x, *window)).has_value(); }));
        // Held for longer than a key takes to repeat, the page stands and the run goes on.
        EXPECT_FALSE(poll_until(
            [&] {
                const std::optional<Page> now = read_page(window_picture(x, *window));
                return !now || now->lines != first->lines ||
                       x.find_window(inactive(run.title())).has_value();
            },
            std::chrono::milliseconds(1500)))
            << "the held key answered the prompt";
        x.run({"xdotool", "keyup", held});
        x.type(*window, "y");
        EXPECT_TRUE(poll_until([&] {
            const std::optional<Page> next = page_at_prompt(x, *window);
            return next && next->lines != first->lines;
        })) << "the next page";
        x.press(*window, "Escape");
        ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
        close_and_expect(run, inactive(run.title()), 0);
    }
}

// A compositor that takes the connection and never answers is given up after a while; the
// window then appears on the X display, which answers.
TEST_F(Desktop, ASilentWaylandCompositorBesideTheXDisplayLeavesTheWindowOnX) {
    ScratchDirectory directory;
    directory.write("mirt.dta", verse_file(mirtcwin));
    const testing_support::SilentSocket compositor(directory.path() + "/wayland-0");
    DesktopRun run(x, mirtcwin, directory,
                   {{"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", directory.path()}});
    const std::optional<std::string> window = wait_for_window(x, run.title());
    ASSERT_TRUE(window) << testing::PrintToString(x.window_titles());
    ASSERT_TRUE(poll_until([&] { return page_at_prompt(x, *window).has_value(); }));
    x.press(*window, "Escape");
    ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
    close_and_expect(run, inactive(run.title()), 0);
}

// A program whose connection to the display is lost has lost its window with it, as if the
// window had been closed: it ends at once, with 255 while it runs and with the status it
// already had once it has ended, and says nothing.
class DesktopLost : public testing::TestWithParam<Program> {};

INSTANTIATE_TEST_SUITE_P(Programs, DesktopLost, testing::ValuesIn(both_programs), program_name);

TEST_P(DesktopLost, ALostDisplayEndsTheProgramAsClosingItsWindowDoes) {
    enum class Phase { at_a_prompt, inactive_after_escape, inactive_after_ctrl_c };
    const struct {
        const char* label;
        Phase phase;
        int status;
    } phases[] = {
        {"at a prompt", Phase::at_a_prompt, 255},
        {"inactive after Escape", Phase::inactive_after_escape, 0},
        {"inactive after Ctrl+C", Phase::inactive_after_ctrl_c, 255},
    };
    const struct {
        const char* label;
        void (*lose)(XServer& x, const std::string& window);
    } losses[] = {
        {"the X server goes away", [](XServer& x, const std::string&) { x.end_server(); }},
        {"xkill on the window",
         [](XServer& x, const std::string& window) {
             x.run({"xkill", "-id", window});
         }},
    };
    const Program& program = GetParam();
    for (const auto& phase : phases) {
        for (const auto& loss : losses) {
            SCOPED_TRACE(testing::Message() << phase.label << ", " << loss.label);
            XServer x;
            ScratchDirectory directory;
            directory.write("mirt.dta", verse_file(program));
            DesktopRun run(x, program, directory);
            const std::optional<std::string> window = wait_for_window(x, run.title());
            ASSERT_TRUE(window);
            ASSERT_TRUE(poll_until([&] { return page_at_prompt(x, *window).has_value(); }));
            if (phase.phase != Phase::at_a_prompt) {
                x.press(*window, phase.phase == Phase::inactive_after_escape ? "Escape" : "ctrl+c");
                ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
            }
            loss.lose(x, *window);
            EXPECT_EQ(run.process().wait_exit(), phase.status);
            EXPECT_EQ(run.process().error_output(), "");
        }
    }
}

// mirtcwin reports the file in its window and waits for a key; winmirt reports it and ends.
TEST_F(Desktop, AMissingVerseFileIsReportedInTheWindowAndEndsWithStatus1) {
    const struct {
        Program program;
        bool awaits_a_key;
    } cases[] = {{mirtcwin, true}, {winmirt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.name);
        ScratchDirectory directory;
        DesktopRun run(x, c.program, directory);
        const std::string title = c.awaits_a_key ? run.title() : inactive(run.title());
        const std::optional<std::string> window = wait_for_window(x, title);
        ASSERT_TRUE(window) << testing::PrintToString(x.window_titles());
        // The message's row, and the caret in the row below it while a key is awaited.
        const std::size_t rows_shown = c.awaits_a_key ? 2 : 1;
        EXPECT_TRUE(poll_until(
            [&] { return dark_bands(window_picture(x, *window)).size() == rows_shown; }));
        if (c.awaits_a_key) {
            EXPECT_TRUE(x.find_window(title)) << "still running, awaiting a key";
            x.type(*window, "q");
            ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
        }
        close_and_expect(run, inactive(run.title()), 1);
    }
}

// winmirt's runtime error report is a message box of its own; no text window ever appears.
TEST_F(Desktop, WinmirtsRuntimeErrorIsAMessageBoxAndEndsWithTheErrorNumber) {
    ScratchDirectory directory;
    // Reading a process's own memory at offset 0 fails with EIO, though the open works.
    ASSERT_EQ(::symlink("/proc/self/mem", (directory.path() + "/mirt.dta").c_str()), 0);
    DesktopRun run(x, winmirt, directory);
    ASSERT_TRUE(wait_for_window(x, "Error")) << testing::PrintToString(x.window_titles());
    EXPECT_EQ(x.window_titles(), std::vector<std::string>{"Error"});
    x.close_window("Error");
    EXPECT_EQ(run.process().wait_exit(), 5);
    EXPECT_TRUE(window_gone(x, "Error"));
    EXPECT_EQ(x.window_titles(), std::vector<std::string>{}) << "no text window followed";
    EXPECT_EQ(run.process().error_output(), "");
}

// ---- The window's cells -------------------------------------------------------------------

// A page as the screen shows it: rows 1 to 24 hold their lines 37 columns in, the prompt
// stands in the first five cells of row 25, and the caret, one cell wide, at the foot of the
// sixth. The cell's size is measured from the page: the rows' pitch, and how far the lines
// start from the prompt.
TEST_P(DesktopPerProgram, APageShowsItsLinesOnRows1To24AndThePromptAtTheStartOfRow25) {
    const Program& program = GetParam();
    ScratchDirectory directory;
    directory.write("mirt.dta", verse_file(program));
    DesktopRun run(x, program, directory);
    const std::optional<std::string> window = wait_for_window(x, run.title());
    ASSERT_TRUE(window);
    std::optional<Page> page;
    ASSERT_TRUE(poll_until([&] { return (page = page_at_prompt(x, *window)).has_value(); }));
    testing_support::expect_page_in_its_cells(*page, window_picture(x, *window));

    x.press(*window, "Escape");
    ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
    close_and_expect(run, inactive(run.title()), 0);
}

// A window made smaller than the buffer while the prompt awaits a key scrolls to the prompt at
// once; Home takes the view to the top left, away from it, and End brings it back.
TEST_F(Desktop, AWindowMadeSmallerThan80By25ScrollsToThePrompt) {
    ScratchDirectory directory;
    directory.write("mirt.dta", verse_file(mirtcwin));
    DesktopRun run(x, mirtcwin, directory);
    const std::optional<std::string> window = wait_for_window(x, run.title());
    ASSERT_TRUE(window);
    std::optional<Page> page;
    ASSERT_TRUE(poll_until([&] { return (page = page_at_prompt(x, *window)).has_value(); }));
    const CellSize cell = page->cell;
    // The prompt and the caret after it, as the first six cells of its row show them.
    const RgbImage prompt =
        window_picture(x, *window).crop({0, 24 * cell.height, 6 * cell.width, cell.height});

    const PixelArea small = {100, 100, 400, 200};
    x.move_resize_window(run.title(), small);
    ASSERT_TRUE(poll_until([&] {
        const PixelArea area = x.window_area(*window);
        return area.width == small.width && area.height == small.height;
    }));
    // The rows of whole cells in the window that start with the prompt.
    const auto prompt_rows = [&] {
        return testing_support::rows_starting_with(window_picture(x, *window), prompt, cell.height);
    };
    EXPECT_TRUE(poll_until([&] { return prompt_rows().size() == 1; })) << "the prompt in view";

    x.press(*window, "Home");
    EXPECT_TRUE(poll_until([&] { return prompt_rows().empty(); })) << "the view at the top";
    x.press(*window, "End");
    EXPECT_TRUE(poll_until([&] { return prompt_rows().size() == 1; })) << "back at the prompt";

    x.press(*window, "Escape");
    ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
    close_and_expect(run, inactive(run.title()), 0);
}

}  // namespace
