// The window renderer driven by arbitrary windows of either program, views, terminal sizes,
// resizes and terminals scribbled on behind its back: every frame, decoded by a terminal
// emulator, shows the window's view in the terminal's top-left corner in the window's colours,
// the rest of the terminal blank, the caret at the cursor exactly while a key is awaited and the
// cursor is in view; and no byte of a frame is a control byte other than the escape of a
// control sequence.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/model/screen.hpp"
#include "console/model/text_window.hpp"
#include "console/terminal/profile.hpp"
#include "console/terminal/window_renderer.hpp"
#include "fuzz/foreign_write.hpp"
#include "fuzz/fuzz_check.hpp"
#include "tests/support/terminal_screen.hpp"

namespace {

using console::model::Position;
using console::model::TextWindow;
using console::model::WindowKind;
using console::terminal::ColourMode;
using console::terminal::WindowRenderer;
using testing_support::Rgb;
using testing_support::TerminalScreen;

// Fed to the emulator once, before the first frame. With wrapping off, a glyph written in the last
// column leaves the cursor on that row instead of carrying it to the next.
constexpr std::string_view auto_wrap_off = "\x1b[?7l";  // as the terminal session leaves it
constexpr Rgb black{0, 0, 0};
constexpr Rgb white{0xFF, 0xFF, 0xFF};

// Line feeds, carriage returns and tabs fail here too, so a frame can move the cursor only by
// control sequences.
void check_frame_bytes(std::string_view frame) {
    for (std::size_t at = 0; at < frame.size(); ++at) {
        const auto byte = static_cast<unsigned char>(frame[at]);
        if (byte == 0x1B) {
            // The bound is tested first, so nothing is read past the end. It also makes a frame
            // ending in a bare escape fail, which would otherwise swallow the start of whatever is
            // written next.
            FUZZ_CHECK(at + 1 < frame.size() && frame[at + 1] == '[');
        } else {
            // Bytes from 0x80 up pass, as characters beyond ASCII need them; without the cast to
            // unsigned they could compare as negative and fail.
            FUZZ_CHECK(byte >= 0x20 && byte != 0x7F);
        }
    }
}

// Compares every terminal cell with the window byte the view puts there. The smaller of terminal
// and view sets the limits: with 100 terminal columns and 60 visible ones, columns 0 to 59 must
// match the window and 60 to 99 must be blank.
void check_shows(const TerminalScreen& terminal, const TextWindow& window) {
    const int view_columns = std::min(terminal.columns(), window.visible_columns());
    const int view_rows = std::min(terminal.rows(), window.visible_rows());
    const Position origin = window.view_origin();
    const bool black_on_white = window.kind() == WindowKind::mirtcwin;
    for (int row = 0; row < terminal.rows(); ++row) {
        for (int column = 0; column < terminal.columns(); ++column) {
            const testing_support::TerminalCell shown = terminal.cell(column, row);
            FUZZ_CHECK(!shown.reverse && !shown.blink);
            if (column >= view_columns || row >= view_rows) {
                // Beyond the window: blank, in the terminal's own colours.
                FUZZ_CHECK(shown.character == U' ');
                // The foreground goes unchecked, since a blank shows none.
                FUZZ_CHECK(shown.background == TerminalScreen::pc_colour(0));
                continue;
            }
            const unsigned char byte = window.byte_at(origin.column + column, origin.row + row);
            const char32_t glyph = console::terminal::window_glyph(byte);
            FUZZ_CHECK(shown.character == glyph);
            // The colour mode plays no part in what is expected, so true_colour and sixteen must
            // both arrive at these same values.
            FUZZ_CHECK(shown.background == (black_on_white ? white : TerminalScreen::pc_colour(0)));
            if (glyph != U' ') {
                FUZZ_CHECK(shown.foreground ==
                           (black_on_white ? black : TerminalScreen::pc_colour(7)));
            }
        }
    }
    const Position cursor = window.cursor();
    // Out of view this is negative or past the limit. Cursor column 70 with origin 20 gives 50,
    // which a terminal of 40 columns cannot show, so the caret must be hidden there.
    const Position caret{cursor.column - origin.column, cursor.row - origin.row};
    const bool caret_in_view =
        caret.column >= 0 && caret.column < view_columns && caret.row >= 0 && caret.row < view_rows;
    // An equality, so it fails both for a caret shown without a key wait and for one missing
    // during it.
    FUZZ_CHECK(terminal.cursor_visible() == (window.reading_key() && caret_in_view));
    if (terminal.cursor_visible()) {
        FUZZ_CHECK(terminal.cursor_column() == caret.column && terminal.cursor_row() == caret.row);
    }
}

// Keeps one renderer, one window and one terminal for a whole input. The terminal carries its
// cells over from frame to frame, so a frame that leaves out a needed change shows up as a wrong
// cell.
class Harness {
public:
    Harness(ColourMode mode, WindowKind kind, int columns, int rows)
        : renderer_(mode),
          window_(kind),
          terminal_(std::make_unique<TerminalScreen>(columns, rows)) {
        window_.open();
        terminal_->feed(auto_wrap_off);
    }

    // Changes made through this reference reach the terminal only at the next show().
    TextWindow& window() { return window_; }

    // The size comes from the terminal itself, so the frame after a resize is asked for at the new
    // size. The raw bytes are checked before the emulator takes them in.
    void show() {
        const std::string frame = renderer_.frame(window_, terminal_->columns(), terminal_->rows());
        check_frame_bytes(frame);
        terminal_->feed(frame);
        check_shows(*terminal_, window_);
        // A frame must not query the terminal: on a real one the answer would arrive among the
        // user's keys.
        FUZZ_CHECK(terminal_->take_replies().empty());
    }

    // The renderer is not told: it has to notice the new size from the arguments of the next
    // frame() call.
    void resize(int columns, int rows) { terminal_->resize(columns, rows); }

    // Something else wrote to the terminal: the renderer is told that what it shows is unknown.
    void scribble(std::string_view text) {
        terminal_->feed(fuzzing::foreign_write(text));
        renderer_.invalidate();
    }

private:
    WindowRenderer renderer_;
    TextWindow window_;
    std::unique_ptr<TerminalScreen> terminal_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const ColourMode mode = provider.ConsumeBool() ? ColourMode::true_colour : ColourMode::sixteen;
    const WindowKind kind = provider.ConsumeBool() ? WindowKind::mirtcwin : WindowKind::winmirt;
    Harness harness(mode, kind, provider.ConsumeIntegralInRange(1, 100),
                    provider.ConsumeIntegralInRange(1, 40));
    TextWindow& window = harness.window();

    // Several changes can pile up before a frame is shown, so one frame may have to cover them
    // all. Each turn uses up input for its choice, which ends the loop.
    while (provider.remaining_bytes() > 0) {
        switch (provider.ConsumeIntegralInRange(0, 8)) {
            case 0:
                window.write(provider.ConsumeRandomLengthString(200));
                break;
            case 1:
                window.clear();
                break;
            case 2:
                window.set_visible(provider.ConsumeIntegralInRange(1, TextWindow::width),
                                   provider.ConsumeIntegralInRange(1, TextWindow::height));
                break;
            case 3:
                // The upper ends lie outside the origins a window may keep, as at least one column
                // and row stay visible. The check reads view_origin() back, so it follows what the
                // window made of the request.
                window.set_view_origin({provider.ConsumeIntegralInRange(0, TextWindow::width),
                                        provider.ConsumeIntegralInRange(0, TextWindow::height)});
                break;
            case 4:
                window.follow_cursor();
                break;
            case 5:
                window.set_reading_key(provider.ConsumeBool());
                break;
            case 6:
                harness.show();
                break;
            case 7:
                harness.resize(provider.ConsumeIntegralInRange(1, 100),
                               provider.ConsumeIntegralInRange(1, 40));
                harness.show();
                break;
            case 8:
                harness.scribble(provider.ConsumeRandomLengthString(60));
                harness.show();
                break;
        }
    }
    // Checks the changes made since the last shown frame, and gives even an input without any
    // steps one frame.
    harness.show();
    return 0;
}
