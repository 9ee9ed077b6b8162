// The renderer driven by arbitrary models, terminal sizes, resizes and terminals scribbled on
// behind its back: every frame, decoded by a terminal emulator, shows the model's glyphs and
// colours where the terminal has room for them, the cursor where the model has it, visible, and
// the bells the model rang; and no byte of a frame is a control byte other than the escape of
// a control sequence or a bell.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "console/charset/cp437.hpp"
#include "console/model/attribute.hpp"
#include "console/model/pc_byte_rules.hpp"
#include "console/model/screen.hpp"
#include "console/terminal/pc_renderer.hpp"
#include "console/terminal/profile.hpp"
#include "fuzz/foreign_write.hpp"
#include "fuzz/fuzz_check.hpp"
#include "tests/support/terminal_screen.hpp"

namespace {

using console::model::Attribute;
using console::model::Screen;
using console::terminal::ColourMode;
using console::terminal::PcRenderer;
using testing_support::TerminalScreen;

constexpr std::string_view auto_wrap_off = "\x1b[?7l";  // as the terminal session leaves it

// Control bytes in a frame only start control sequences (ESC [) or ring the bell.
void check_frame_bytes(std::string_view frame) {
    for (std::size_t at = 0; at < frame.size(); ++at) {
        const auto byte = static_cast<unsigned char>(frame[at]);
        if (byte == 0x1B) {
            FUZZ_CHECK(at + 1 < frame.size() && frame[at + 1] == '[');
        } else {
            FUZZ_CHECK(byte >= 0x20 || byte == 0x07);
            FUZZ_CHECK(byte != 0x7F);
        }
    }
}

void check_shows(const TerminalScreen& terminal, const Screen& model) {
    const int columns = std::min(terminal.columns(), model.width());
    const int rows = std::min(terminal.rows(), model.height());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const console::model::Cell& cell = model.at(column, row);
            const testing_support::TerminalCell shown = terminal.cell(column, row);
            const char32_t glyph = console::charset::cp437_glyph(cell.byte);
            FUZZ_CHECK(shown.character == glyph);
            FUZZ_CHECK(!shown.reverse);
            FUZZ_CHECK(shown.background == TerminalScreen::pc_colour(cell.attribute.background()));
            // A blank shows only its background.
            if (glyph != U' ') {
                FUZZ_CHECK(shown.foreground ==
                           TerminalScreen::pc_colour(cell.attribute.foreground()));
                FUZZ_CHECK(shown.blink == cell.attribute.blink());
            }
        }
    }
    FUZZ_CHECK(terminal.cursor_column() == std::min(model.cursor().column, terminal.columns() - 1));
    FUZZ_CHECK(terminal.cursor_row() == std::min(model.cursor().row, terminal.rows() - 1));
    FUZZ_CHECK(terminal.cursor_visible());
}

class Harness {
public:
    Harness(ColourMode mode, int model_columns, int model_rows, int columns, int rows)
        : renderer_(mode),
          model_(model_columns, model_rows),
          terminal_(std::make_unique<TerminalScreen>(columns, rows)) {
        terminal_->feed(auto_wrap_off);
    }

    Screen& model() { return model_; }

    void show() {
        const std::string frame = renderer_.frame(model_, terminal_->columns(), terminal_->rows());
        check_frame_bytes(frame);
        terminal_->feed(frame);
        check_shows(*terminal_, model_);
        FUZZ_CHECK(static_cast<std::uint64_t>(terminal_->bells()) == model_.bells());
        FUZZ_CHECK(terminal_->take_replies().empty());
    }

    // The terminal changes size under the renderer; the next frame must show the model again.
    void resize(int columns, int rows) { terminal_->resize(columns, rows); }

    // Something else wrote to the terminal: the renderer is told that what it shows is unknown.
    void scribble(std::string_view text) {
        terminal_->feed(fuzzing::foreign_write(text));
        renderer_.invalidate();
    }

private:
    PcRenderer renderer_;
    Screen model_;
    std::unique_ptr<TerminalScreen> terminal_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider provider(data, size);
    const ColourMode mode = provider.ConsumeBool() ? ColourMode::true_colour : ColourMode::sixteen;
    const int model_columns = provider.ConsumeIntegralInRange(1, 40);
    const int model_rows = provider.ConsumeIntegralInRange(1, 16);
    const int columns = provider.ConsumeIntegralInRange(1, 48);
    const int rows = provider.ConsumeIntegralInRange(1, 20);
    Harness harness(mode, model_columns, model_rows, columns, rows);
    Screen& model = harness.model();

    while (provider.remaining_bytes() > 0) {
        switch (provider.ConsumeIntegralInRange(0, 7)) {
            case 0:
                for (const char byte : provider.ConsumeRandomLengthString(120)) {
                    console::model::write_library(model, static_cast<unsigned char>(byte));
                }
                break;
            case 1:
                for (const char byte : provider.ConsumeRandomLengthString(120)) {
                    console::model::write_device(model, static_cast<unsigned char>(byte));
                }
                break;
            case 2:
                model.set_attribute(Attribute(provider.ConsumeIntegral<std::uint8_t>()));
                break;
            case 3:
                model.clear();
                break;
            case 4:
                model.move_cursor({provider.ConsumeIntegralInRange(0, model_columns - 1),
                                   provider.ConsumeIntegralInRange(0, model_rows - 1)});
                break;
            case 5:
                harness.show();
                break;
            case 6:
                harness.resize(provider.ConsumeIntegralInRange(1, 48),
                               provider.ConsumeIntegralInRange(1, 20));
                harness.show();
                break;
            case 7:
                harness.scribble(provider.ConsumeRandomLengthString(60));
                harness.show();
                break;
        }
    }
    harness.show();
    return 0;
}
