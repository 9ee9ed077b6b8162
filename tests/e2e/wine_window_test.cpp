// mirtcwin and winmirt built for Windows, in their native window under Wine, as a user meets
// them: on an X server of the test's own with a window manager, keys typed into the focused
// window, windows closed as a user's click closes them. What the test checks is what a user
// sees: the window's title in the window manager's list, the window's pixels on the screen,
// the message box, and the status the program ends with.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/scratch_directory.hpp"
#include "tests/support/window_page.hpp"
#include "tests/support/windows_build.hpp"
#include "tests/support/wine_session.hpp"
#include "tests/support/x_server.hpp"

namespace {

using testing_support::ChildProcess;
using testing_support::dark_bands;
using testing_support::Page;
using testing_support::PixelArea;
using testing_support::poll_until;
using testing_support::read_page;
using testing_support::RgbImage;
using testing_support::ScratchDirectory;
using testing_support::wait_for_window;
using testing_support::window_gone;
using testing_support::window_picture;
using testing_support::WineSession;
using testing_support::XServer;

struct Program {
    const char* name;
    const char* line_end;  // as its verse file ends its lines
};

constexpr Program mirtcwin = {"mirtcwin", "\n"};
constexpr Program winmirt = {"winmirt", "\r\n"};
constexpr Program both_programs[] = {mirtcwin, winmirt};

// A program of the Windows build that this build's tests run: <build>/<target>/<target>.exe.
std::string windows_build_path(const std::string& target) {
    const std::string path =
        std::string(MIRT_WINDOWS_BUILD_DIR) + "/" + target + "/" + target + ".exe";
    if (!std::filesystem::exists(path)) {
        throw std::runtime_error(path + " is missing: build the windows preset first");
    }
    return std::filesystem::canonical(path).string();
}

std::string inactive(const std::string& title) {
    return "(Inactive " + title + ")";
}

// The window's cells: its picture without the scroll bars along its right and bottom edges,
// which Wine draws inside the window's X window. Both programs' cells have a white background
// (Wine's window colour is white) and the bars have not, so the cells end where the white ends
// along the top of the first row of cells and along their left edge, blank in every page.
RgbImage cell_picture(const XServer& x, const std::string& window) {
    constexpr testing_support::Rgb white = {255, 255, 255};
    const RgbImage picture = window_picture(x, window);
    int width = picture.width();
    while (width > 1 && picture.pixel(width - 1, 0) != white) --width;
    int height = picture.height();
    while (height > 1 && picture.pixel(0, height - 1) != white) --height;
    return picture.crop({0, 0, width, height});
}

// A program started from the desktop, in a directory of its own that holds the page verse
// file, or no verse file at all. Its title is the path of its file as Windows names it, as much
// of it as a title holds.
class WindowsRun {
public:
    enum class Verse : bool { missing, page };

    WindowsRun(const WineSession& wine, const Program& program, Verse verse = Verse::page)
        : exe_(windows_build_path(program.name)),
          title_(WineSession::windows_path(exe_).substr(0, 79)),
          process_(start(wine, program, verse)) {}
    // With a verse file made by the test.
    WindowsRun(const WineSession& wine, const Program& program,
               const std::function<void(const ScratchDirectory&)>& make_verse)
        : exe_(windows_build_path(program.name)),
          title_(WineSession::windows_path(exe_).substr(0, 79)),
          process_((make_verse(directory_), wine.program(exe_, directory_.path()))) {}

    const std::string& title() const { return title_; }
    ChildProcess& process() { return process_; }

private:
    testing_support::ChildOptions start(const WineSession& wine, const Program& program,
                                        Verse verse) const {
        if (verse == Verse::page) {
            directory_.write("mirt.dta", testing_support::page_verse_file(program.line_end));
        }
        return wine.program(exe_, directory_.path());
    }

    ScratchDirectory directory_;
    std::string exe_;
    std::string title_;
    ChildProcess process_;
};

class Win32Window : public testing_support::XServerTest {
protected:
    Win32Window() : XServerTest("wine_window_test") {}

    // Wine starts only for a test that runs: every test here is skipped without a Windows build.
    void SetUp() override {
        XServerTest::SetUp();
        testing_support::skip_without_windows_build(MIRT_WINDOWS_BUILD_DIR);
        if (!IsSkipped()) wine.emplace(x);
    }

    // Keys go to the window the way a user's keyboard sends them, to the focused window: Wine
    // reads the keyboard of the window that has the focus, so the window is activated and
    // focused first.
    void focus(const std::string& window) const {
        x.run({"xdotool", "windowactivate", "--sync", window, "windowfocus", "--sync", window});
    }
    void type(const std::string& window, const std::string& text) const {
        focus(window);
        x.run({"xdotool", "type", text});
    }
    void press(const std::string& window, const std::string& keys) const {
        focus(window);
        x.run({"xdotool", "key", keys});
    }

    // The page with the caret: the prompt awaits a key.
    std::optional<Page> page_at_prompt(const std::string& window) const {
        std::optional<Page> page = read_page(cell_picture(x, window));
        if (page && !page->caret) page.reset();
        return page;
    }
    // The caret shows only while the window has the focus.
    std::optional<Page> wait_for_prompt(const std::string& window) const {
        focus(window);
        std::optional<Page> page;
        poll_until([&] { return (page = page_at_prompt(window)).has_value(); });
        return page;
    }

    // Closes the ended program's window and expects the process to end with `status`.
    void close_and_expect(WindowsRun& run, const std::string& title, int status) const {
        x.close_window(title);
        EXPECT_EQ(run.process().wait_exit(), status);
        EXPECT_TRUE(window_gone(x, title));
    }

    std::optional<WineSession> wine;
};

// ---- The window's life ----------------------------------------------------------------------

TEST_F(Win32Window, TheTitleIsTheProgramsPathKeysAnswerThePromptAndEscapeLeavesItInactive) {
    for (const Program& program : both_programs) {
        SCOPED_TRACE(program.name);
        WindowsRun run(*wine, program);
        const std::optional<std::string> window = wait_for_window(x, run.title());
        ASSERT_TRUE(window) << testing::PrintToString(x.window_titles());
        ASSERT_TRUE(wait_for_prompt(*window));

        const std::optional<Page> first_page = read_page(cell_picture(x, *window));
        type(*window, "x");
        EXPECT_TRUE(poll_until([&] {
            const std::optional<Page> page = page_at_prompt(*window);
            return page && first_page && page->lines != first_page->lines;
        })) << "the next page";

        press(*window, "Escape");
        ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
        EXPECT_FALSE(x.find_window(run.title())) << "the title changed, no second window";
        EXPECT_TRUE(poll_until([&] { return dark_bands(cell_picture(x, *window)).empty(); }))
            << "cleared at the end";
        // Nothing of this ends or changes anything: the window is still there for the user to
        // close, and closes with Escape's status.
        type(*window, "x");
        press(*window, "ctrl+c");
        press(*window, "Escape");
        close_and_expect(run, inactive(run.title()), 0);
    }
}

// Keys typed while the program is still drawing its first page wait in the window's queue and
// answer the prompts in order: two pages, and the third prompt's Escape ends the run.
TEST_F(Win32Window, AnEscapeTypedAheadEndsTheRun) {
    for (const Program& program : both_programs) {
        SCOPED_TRACE(program.name);
        WindowsRun run(*wine, program);
        const std::optional<std::string> window = wait_for_window(x, run.title());
        ASSERT_TRUE(window);
        type(*window, "ab");
        press(*window, "Escape");
        ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
        close_and_expect(run, inactive(run.title()), 0);
    }
}

// Ctrl+C comes as its character, Ctrl+Break as a key of its own; both end the program.
TEST_F(Win32Window, CtrlCAndCtrlBreakEndWith255AndLeaveThePageInTheInactiveWindow) {
    for (const Program& program : both_programs) {
        for (const char* keys : {"ctrl+c", "ctrl+Break"}) {
            SCOPED_TRACE(testing::Message() << program.name << ", " << keys);
            WindowsRun run(*wine, program);
            const std::optional<std::string> window = wait_for_window(x, run.title());
            ASSERT_TRUE(window);
            const std::optional<Page> before = wait_for_prompt(*window);
            ASSERT_TRUE(before);

            press(*window, keys);
            ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
            // The session's caret does not blink: a picture without it shows it gone.
            EXPECT_TRUE(poll_until([&] {
                const std::optional<Page> after = read_page(cell_picture(x, *window));
                return after && after->lines == before->lines && after->prompt == before->prompt &&
                       !after->caret;
            })) << "the page stays as it was, without the caret";
            // A key ends nothing: the window is still there for the user to close.
            type(*window, "x");
            close_and_expect(run, inactive(run.title()), 255);
        }
    }
}

// Closing it from the window manager (its close button) and Alt+F4 both close the window of a
// running program, which ends at once with 255 and leaves no inactive window behind.
TEST_F(Win32Window, ClosingTheWindowOfARunningProgramEndsItWith255) {
    const struct {
        const char* label;
        bool with_alt_f4;
    } ways[] = {{"the window manager's close", false}, {"Alt+F4", true}};
    for (const Program& program : both_programs) {
        for (const auto& way : ways) {
            SCOPED_TRACE(testing::Message() << program.name << ", " << way.label);
            WindowsRun run(*wine, program);
            const std::optional<std::string> window = wait_for_window(x, run.title());
            ASSERT_TRUE(window);
            ASSERT_TRUE(wait_for_prompt(*window));
            if (way.with_alt_f4) {
                press(*window, "alt+F4");
            } else {
                x.close_window(run.title());
            }
            EXPECT_EQ(run.process().wait_exit(), 255);
            EXPECT_TRUE(window_gone(x, run.title()));
            EXPECT_FALSE(x.find_window(inactive(run.title()))) << "no inactive window follows";
        }
    }
}

// mirtcwin reports the file in its window and waits for a key; winmirt reports it and ends.
TEST_F(Win32Window, AMissingVerseFileIsReportedInTheWindowAndEndsWithStatus1) {
    const struct {
        Program program;
        bool awaits_a_key;
    } cases[] = {{mirtcwin, true}, {winmirt, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.name);
        WindowsRun run(*wine, c.program, WindowsRun::Verse::missing);
        const std::string title = c.awaits_a_key ? run.title() : inactive(run.title());
        const std::optional<std::string> window = wait_for_window(x, title);
        ASSERT_TRUE(window) << testing::PrintToString(x.window_titles());
        // The message's row, and the caret in the row below it while a key is awaited (once the
        // window has the focus).
        if (c.awaits_a_key) focus(*window);
        const std::size_t rows_shown = c.awaits_a_key ? 2 : 1;
        EXPECT_TRUE(
            poll_until([&] { return dark_bands(cell_picture(x, *window)).size() == rows_shown; }));
        if (c.awaits_a_key) {
            EXPECT_TRUE(x.find_window(title)) << "still running, awaiting a key";
            type(*window, "q");
            ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
        }
        close_and_expect(run, inactive(run.title()), 1);
    }
}

// winmirt's runtime error report is a message box of its own; no text window ever appears.
TEST_F(Win32Window, WinmirtsRuntimeErrorIsAMessageBoxAndEndsWithTheErrorNumber) {
    // Reading a process's own memory at offset 0 fails, though the open works.
    WindowsRun run(*wine, winmirt, [](const ScratchDirectory& directory) {
        ASSERT_EQ(::symlink("/proc/self/mem", (directory.path() + "/mirt.dta").c_str()), 0);
    });
    const std::optional<std::string> box = wait_for_window(x, "Error");
    ASSERT_TRUE(box) << testing::PrintToString(x.window_titles());
    EXPECT_EQ(x.window_titles(), std::vector<std::string>{"Error"});
    // The box waits for the user's answer.
    press(*box, "Return");
    const std::optional<int> status = run.process().wait_exit();
    ASSERT_TRUE(status);
    // The number the system gave for the failed read.
    EXPECT_GT(*status, 1);
    EXPECT_LT(*status, 255);
    EXPECT_TRUE(window_gone(x, "Error"));
    EXPECT_EQ(x.window_titles(), std::vector<std::string>{}) << "no text window followed";
}

// ---- The window's cells -------------------------------------------------------------------

TEST_F(Win32Window, APageShowsItsLinesOnRows1To24AndThePromptAtTheStartOfRow25) {
    for (const Program& program : both_programs) {
        SCOPED_TRACE(program.name);
        WindowsRun run(*wine, program);
        const std::optional<std::string> window = wait_for_window(x, run.title());
        ASSERT_TRUE(window);
        const std::optional<Page> page = wait_for_prompt(*window);
        ASSERT_TRUE(page);
        testing_support::expect_page_in_its_cells(*page, cell_picture(x, *window));
        press(*window, "Escape");
        ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
        close_and_expect(run, inactive(run.title()), 0);
    }
}

// A window made smaller than the buffer while the prompt awaits a key scrolls to the prompt at
// once; Home takes the view to the top left, away from it, and End brings it back, and the scroll
// bars move it as well.
TEST_F(Win32Window, AWindowMadeSmallerThan80By25ScrollsToThePromptAndItsBarsMoveTheView) {
    WindowsRun run(*wine, mirtcwin);
    const std::optional<std::string> window = wait_for_window(x, run.title());
    ASSERT_TRUE(window);
    const std::optional<Page> page = wait_for_prompt(*window);
    ASSERT_TRUE(page);
    const testing_support::CellSize cell = page->cell;
    // The prompt as the first five cells of its row show it.
    const RgbImage prompt =
        cell_picture(x, *window).crop({0, 24 * cell.height, 5 * cell.width, cell.height});

    const PixelArea small = {100, 100, 400, 200};
    x.move_resize_window(run.title(), small);
    ASSERT_TRUE(poll_until([&] {
        const PixelArea area = x.window_area(*window);
        return area.width == small.width && area.height == small.height;
    }));
    // The rows of whole cells in the window that start with the prompt.
    const auto prompt_rows = [&] {
        return testing_support::rows_starting_with(cell_picture(x, *window), prompt, cell.height);
    };
    EXPECT_TRUE(poll_until([&] { return prompt_rows().size() == 1; })) << "the prompt in view";

    press(*window, "Home");
    EXPECT_TRUE(poll_until([&] { return prompt_rows().empty(); })) << "the view at the top";
    press(*window, "End");
    EXPECT_TRUE(poll_until([&] { return prompt_rows().size() == 1; })) << "back at the prompt";

    // The system's horizontal scroll bar, below the cells: its right arrow takes the view one
    // column on, so the prompt's first cell leaves it, and its left arrow brings it back.
    const RgbImage cells_now = cell_picture(x, *window);
    const PixelArea area = x.window_area(*window);
    const int bar = area.height - cells_now.height();
    ASSERT_GT(bar, 0);
    const auto click = [&](int column_pixel) {
        x.run({"xdotool", "mousemove", "--window", *window, std::to_string(column_pixel),
               std::to_string(cells_now.height() + bar / 2), "click", "1"});
    };
    click(cells_now.width() - bar / 2);
    EXPECT_TRUE(poll_until([&] { return prompt_rows().empty(); })) << "one column on";
    click(bar / 2);
    EXPECT_TRUE(poll_until([&] { return prompt_rows().size() == 1; })) << "one column back";

    press(*window, "Escape");
    ASSERT_TRUE(wait_for_window(x, inactive(run.title())));
    close_and_expect(run, inactive(run.title()), 0);
}

}  // namespace
