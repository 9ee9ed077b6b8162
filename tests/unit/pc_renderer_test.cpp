// The renderer, checked by its effect: its frames are fed to a terminal emulator, and what the
// emulator shows must be the model, cell for cell, in both colour modes.
#include "console/terminal/pc_renderer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "console/charset/cp437.hpp"
#include "console/model/screen.hpp"
#include "tests/support/terminal_screen.hpp"

namespace {

using console::model::Attribute;
using console::model::Colour;
using console::model::Position;
using console::model::Screen;
using console::terminal::ColourMode;
using console::terminal::GlyphEncoder;
using console::terminal::PcRenderer;
using console::terminal::TerminalProfile;
using testing_support::TerminalScreen;

constexpr ColourMode both_modes[] = {ColourMode::sixteen, ColourMode::true_colour};

std::string mode_name(ColourMode mode) {
    return mode == ColourMode::sixteen ? "16 colours" : "true colour";
}

std::string describe(const testing_support::Rgb& rgb) {
    return std::to_string(rgb.red) + "," + std::to_string(rgb.green) + "," +
           std::to_string(rgb.blue);
}

// The cells where the terminal does not show the model, at most a few of them, or "". A blank
// shows only its background, so its foreground and blink do not count.
std::string differences(const TerminalScreen& terminal, const Screen& model) {
    std::string found;
    int count = 0;
    const int columns = std::min(terminal.columns(), model.width());
    const int rows = std::min(terminal.rows(), model.height());
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const console::model::Cell& cell = model.at(column, row);
            const testing_support::TerminalCell shown = terminal.cell(column, row);
            const char32_t glyph = console::charset::cp437_glyph(cell.byte);
            const auto foreground = TerminalScreen::pc_colour(cell.attribute.foreground());
            const auto background = TerminalScreen::pc_colour(cell.attribute.background());
            // The PC's normal screen is the terminal's own colours; every other attribute is
            // sent as its colours.
            const bool normal = cell.attribute == console::model::light_grey_on_black;
            bool same = shown.character == glyph && shown.background == background &&
                        shown.default_background == normal && !shown.reverse;
            if (glyph != U' ') {
                same = same && shown.foreground == foreground &&
                       shown.default_foreground == normal && shown.blink == cell.attribute.blink();
            }
            if (same || ++count > 5) continue;
            found += "cell " + std::to_string(column) + "," + std::to_string(row) + ": shows U+" +
                     std::to_string(static_cast<unsigned>(shown.character)) + " fg " +
                     describe(shown.foreground) + " bg " + describe(shown.background) +
                     ", model has U+" + std::to_string(static_cast<unsigned>(glyph)) + " fg " +
                     describe(foreground) + " bg " + describe(background) + "\n";
        }
    }
    return found;
}

// Renders the model for a terminal of the emulator's size and feeds the frame to it.
std::string render(PcRenderer& renderer, TerminalScreen& terminal, const Screen& model) {
    const std::string frame = renderer.frame(model, terminal.columns(), terminal.rows());
    terminal.feed(frame);
    return frame;
}

void expect_shows(const TerminalScreen& terminal, const Screen& model) {
    EXPECT_EQ(differences(terminal, model), "") << terminal.dump();
    EXPECT_EQ(terminal.cursor_column(), std::min(model.cursor().column, terminal.columns() - 1));
    EXPECT_EQ(terminal.cursor_row(), std::min(model.cursor().row, terminal.rows() - 1));
    EXPECT_TRUE(terminal.cursor_visible());
}

void write_at(Screen& model, Position at, std::string_view text,
              Attribute attribute = console::model::light_grey_on_black) {
    model.move_cursor(at);
    model.set_attribute(attribute);
    for (const char byte : text) model.place(static_cast<unsigned char>(byte));
}

Attribute blinking(int foreground, int background) {
    return Attribute(static_cast<std::uint8_t>(0x80 | Attribute(foreground, background).value()));
}

// Full rows of letters, each row in its own colours, and a blank last row.
Screen colourful_text(int columns, int rows) {
    Screen model(columns, rows);
    for (int row = 0; row < rows - 1; ++row) {
        std::string text;
        for (int column = 0; column < columns; ++column) {
            text += static_cast<char>('a' + (row + column) % 26);
        }
        write_at(model, {0, row}, text, Attribute((row % 15) + 1, row % 8));
    }
    model.move_cursor({0, 0});
    return model;
}

// Fills the emulator with text the renderer knows nothing about, and hides its cursor.
void scribble(TerminalScreen& terminal) {
    terminal.feed("\x1b[?25l\x1b[41;33m");
    for (int row = 0; row < terminal.rows(); ++row) {
        terminal.feed("\x1b[" + std::to_string(row + 1) + ";1H" +
                      std::string(static_cast<std::size_t>(terminal.columns() - 1), '#'));
    }
    terminal.feed("\x1b[0m");
}

// Every foreground on every background, and blinking text, shows in its PC colours.
TEST(PcRenderer, ShowsEveryColourInBothModes) {
    Screen model(16, 9);
    for (int background = 0; background < 8; ++background) {
        for (int foreground = 0; foreground < 16; ++foreground) {
            write_at(model, {foreground, background}, "X", Attribute(foreground, background));
        }
    }
    for (int foreground = 0; foreground < 16; ++foreground) {
        write_at(model, {foreground, 8}, "B", blinking(foreground, (foreground + 3) % 8));
    }
    model.move_cursor({3, 4});
    for (const ColourMode mode : both_modes) {
        SCOPED_TRACE(mode_name(mode));
        PcRenderer renderer(mode);
        TerminalScreen terminal(16, 9);
        const std::string frame = render(renderer, terminal, model);
        expect_shows(terminal, model);
        // The two modes look the same here; only the codes tell them apart.
        EXPECT_EQ(frame.find("38;2;") != std::string::npos, mode == ColourMode::true_colour);
    }
}

TEST(PcRenderer, ShowsEachByteAsItsGlyph) {
    const struct {
        unsigned char byte;
        char32_t glyph;
    } cases[] = {
        {'A', U'A'},       {0x01, U'\u263A'}, {0x1B, U'\u2190'}, {0x7F, U'\u2302'},
        {0xB0, U'\u2591'}, {0xFF, U' '},      {0x00, U' '},      {0x07, U'\u2022'},
    };
    Screen model(20, 3);
    model.set_attribute(Attribute(Colour::white, Colour::blue));
    int column = 0;
    for (const auto& c : cases)
        write_at(model, {column++, 1}, std::string(1, static_cast<char>(c.byte)),
                 model.attribute());
    PcRenderer renderer(ColourMode::sixteen);
    TerminalScreen terminal(20, 3);
    render(renderer, terminal, model);
    column = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.byte));
        const testing_support::TerminalCell shown = terminal.cell(column++, 1);
        EXPECT_EQ(static_cast<unsigned>(shown.character), static_cast<unsigned>(c.glyph));
        EXPECT_EQ(shown.background, TerminalScreen::pc_colour(number(Colour::blue)));
    }
    expect_shows(terminal, model);
    EXPECT_EQ(terminal.bells(), 0);
}

// Bytes that would be commands to a terminal show as glyphs and command nothing.
TEST(PcRenderer, NoModelByteReachesTheTerminalRaw) {
    Screen injection(40, 4);
    write_at(injection, {0, 0}, "above");
    write_at(injection, {0, 1}, "\x1b[2J\x1b]2;x\x07", Attribute(Colour::white, Colour::red));
    write_at(injection, {0, 2}, "below");
    Screen every_byte(32, 8);
    for (int byte = 0; byte < 256; ++byte) {
        every_byte.move_cursor({byte % 32, byte / 32});
        every_byte.place_keeping_attribute(static_cast<unsigned char>(byte));
    }
    every_byte.move_cursor({5, 5});
    for (const Screen* model : {&injection, &every_byte}) {
        for (const ColourMode mode : both_modes) {
            SCOPED_TRACE(mode_name(mode) + (model == &injection ? ", commands" : ", every byte"));
            PcRenderer renderer(mode);
            TerminalScreen terminal(model->width(), model->height());
            terminal.feed("\x1b]2;before\x07");
            render(renderer, terminal, *model);
            expect_shows(terminal, *model);
            EXPECT_EQ(terminal.title(), "before");
            EXPECT_EQ(terminal.bells(), 0);
            EXPECT_EQ(terminal.take_replies(), "");
        }
    }
}

// The terminal's bottom-right cell is written without the terminal scrolling, in a first frame
// and in a later one, even with the emulator's auto-wrap left on.
TEST(PcRenderer, WritesTheBottomRightCellWithoutScrolling) {
    for (const ColourMode mode : both_modes) {
        SCOPED_TRACE(mode_name(mode));
        Screen clipped = colourful_text(10, 5);  // the terminal shows rows 0 to 3: all letters
        PcRenderer renderer(mode);
        TerminalScreen terminal(10, 4);
        render(renderer, terminal, clipped);
        expect_shows(terminal, clipped);
        write_at(clipped, {9, 3}, "Z", Attribute(Colour::white, Colour::green));
        render(renderer, terminal, clipped);
        expect_shows(terminal, clipped);

        // A blank of its own colour in the corner is erased there.
        Screen corner = colourful_text(10, 4);
        PcRenderer corner_renderer(mode);
        TerminalScreen corner_terminal(10, 4);
        render(corner_renderer, corner_terminal, corner);
        corner.move_cursor({9, 3});
        corner.set_attribute(Attribute(Colour::white, Colour::red));
        corner.blank_cursor_cell();
        render(corner_renderer, corner_terminal, corner);
        expect_shows(corner_terminal, corner);
    }
}

// Random writes, clears, scrolls, bells, cursor moves and terminal resizes, frame after frame:
// after every frame the terminal shows the model.
TEST(PcRenderer, KeepsTheTerminalEqualToTheModelOverManyFrames) {
    for (const auto& [mode, erases_in_background] :
         {std::pair{ColourMode::sixteen, true}, std::pair{ColourMode::true_colour, true},
          std::pair{ColourMode::sixteen, false}, std::pair{ColourMode::true_colour, false}}) {
        SCOPED_TRACE(mode_name(mode) + (erases_in_background ? "" : ", without bce"));
        std::mt19937 random(mode == ColourMode::sixteen ? 1 : 2);
        const auto pick = [&](int low, int high) {
            return std::uniform_int_distribution<int>(low, high)(random);
        };
        const auto any_attribute = [&] {
            return Attribute(static_cast<std::uint8_t>(pick(0, 255)));
        };
        Screen model(30, 10);
        PcRenderer renderer(TerminalProfile(mode, erases_in_background));
        TerminalScreen terminal(30, 10, {.background_colour_erase = erases_in_background});
        for (int frame = 0; frame < 400; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            for (int change = pick(0, 5); change > 0; --change) {
                const int kind = pick(0, 99);
                if (kind < 70) {
                    // Blanks are common, so rows end in blanks of mixed colours.
                    std::string text;
                    for (int length = pick(1, 12); length > 0; --length) {
                        text += static_cast<char>(pick(0, 1) ? ' ' : pick(0, 255));
                    }
                    write_at(model, {pick(0, 29), pick(0, 9)}, text, any_attribute());
                } else if (kind < 75) {
                    model.set_attribute(any_attribute());
                    model.clear();
                } else if (kind < 85) {
                    model.move_cursor({pick(0, 29), 9});
                    model.line_feed();
                } else if (kind < 90) {
                    model.ring();
                } else {
                    model.move_cursor({pick(0, 29), pick(0, 9)});
                }
            }
            if (pick(0, 29) == 0) {
                terminal.resize(pick(5, 40), pick(2, 14));
                scribble(terminal);
            }
            render(renderer, terminal, model);
            expect_shows(terminal, model);
            EXPECT_EQ(static_cast<std::uint64_t>(terminal.bells()), model.bells());
            if (::testing::Test::HasFailure()) return;
        }
    }
}

TEST(PcRenderer, ASmallChangeMakesASmallFrame) {
    for (const ColourMode mode : both_modes) {
        SCOPED_TRACE(mode_name(mode));
        Screen model = colourful_text(80, 25);
        PcRenderer renderer(mode);
        TerminalScreen terminal(80, 25);
        const std::string first = render(renderer, terminal, model);
        write_at(model, {10, 3}, "Q", Attribute(Colour::white, Colour::blue));
        write_at(model, {70, 20}, "RS", Attribute(Colour::white, Colour::blue));
        write_at(model, {0, 0}, "\xB1");
        model.move_cursor({5, 24});
        const std::string second = render(renderer, terminal, model);
        expect_shows(terminal, model);
        EXPECT_LT(second.size() * 20, first.size()) << second.size() << " after " << first.size();

        EXPECT_EQ(render(renderer, terminal, model), "") << "nothing changed";
        model.move_cursor({6, 24});
        const std::string moved = render(renderer, terminal, model);
        expect_shows(terminal, model);
        EXPECT_LE(moved.size(), 10u) << "only the cursor moved";
    }
}

// A cleared screen is one erase; a new page on it erases each row after its text.
TEST(PcRenderer, ErasesBlanksOfOneColour) {
    for (const ColourMode mode : both_modes) {
        SCOPED_TRACE(mode_name(mode));
        Screen model(80, 25);
        PcRenderer renderer(mode);
        TerminalScreen terminal(80, 25);
        scribble(terminal);
        EXPECT_LT(render(renderer, terminal, model).size(), 80u) << "first frame, blank model";
        expect_shows(terminal, model);

        model = colourful_text(80, 25);
        render(renderer, terminal, model);
        model.set_attribute(Attribute(Colour::white, Colour::blue));
        model.clear();
        EXPECT_LT(render(renderer, terminal, model).size(), 80u) << "after a clear";
        expect_shows(terminal, model);

        model = colourful_text(80, 25);
        render(renderer, terminal, model);
        model.set_attribute(Attribute(Colour::white, Colour::magenta));
        model.clear();
        for (int row = 0; row < 24; ++row)
            write_at(model, {2, row}, "short line", model.attribute());
        EXPECT_LT(render(renderer, terminal, model).size(), 24u * 30u) << "a new page";
        expect_shows(terminal, model);
    }
}

TEST(PcRenderer, RingsEachNewBellOnce) {
    Screen model(20, 5);
    PcRenderer renderer(ColourMode::sixteen);
    TerminalScreen terminal(20, 5);
    model.ring();
    model.ring();
    render(renderer, terminal, model);
    EXPECT_EQ(terminal.bells(), 2);
    EXPECT_EQ(render(renderer, terminal, model), "");
    write_at(model, {0, 0}, "text");
    model.ring();
    render(renderer, terminal, model);
    EXPECT_EQ(terminal.bells(), 3);
    expect_shows(terminal, model);
}

// The model is cut at the terminal's edges, the cursor kept inside them; after a resize the
// renderer trusts nothing the terminal kept and shows the model again from the top-left.
TEST(PcRenderer, ClipsToTheTerminalAndRepaintsAfterAResize) {
    for (const ColourMode mode : both_modes) {
        SCOPED_TRACE(mode_name(mode));
        Screen model = colourful_text(20, 10);
        model.move_cursor({15, 8});
        PcRenderer renderer(mode);
        TerminalScreen terminal(12, 6);
        render(renderer, terminal, model);
        expect_shows(terminal, model);

        terminal.resize(30, 12);
        scribble(terminal);
        render(renderer, terminal, model);
        expect_shows(terminal, model);

        write_at(model, {2, 2}, "changed", Attribute(Colour::black, Colour::cyan));
        terminal.resize(12, 6);
        scribble(terminal);
        render(renderer, terminal, model);
        expect_shows(terminal, model);
    }
}

// The cells of a terminal larger than the model that are not blanks of this background, at
// most one of them, or "".
std::string margin_not_in(const TerminalScreen& terminal, const Screen& model,
                          const testing_support::Rgb& background, bool terminal_colours) {
    for (int row = 0; row < terminal.rows(); ++row) {
        for (int column = 0; column < terminal.columns(); ++column) {
            if (column < model.width() && row < model.height()) continue;
            const testing_support::TerminalCell cell = terminal.cell(column, row);
            if (cell.character == U' ' && cell.default_background == terminal_colours &&
                (terminal_colours || cell.background == background)) {
                continue;
            }
            return "cell " + std::to_string(column) + "," + std::to_string(row) + "\n" +
                   terminal.dump();
        }
    }
    return "";
}

// A terminal made larger than the model shows the page in its colours to its edges: beyond the
// model, blanks in the current attribute, as the next clear will fill the new size. Where the
// terminal erases only in its own background, they are written.
TEST(PcRenderer, ATerminalLargerThanTheModelIsInThePagesColoursToItsEdges) {
    for (const ColourMode mode : both_modes) {
        for (const bool erase_in_colour : {true, false}) {
            SCOPED_TRACE(mode_name(mode) + (erase_in_colour ? "" : ", no background-colour erase"));
            Screen model(20, 10, Attribute(Colour::white, Colour::blue));
            model.clear();
            for (int row = 0; row < 9; ++row)
                write_at(model, {2, row}, "a line", model.attribute());
            PcRenderer renderer(TerminalProfile(mode, erase_in_colour));
            TerminalScreen terminal(20, 10, {.background_colour_erase = erase_in_colour});
            render(renderer, terminal, model);

            terminal.resize(30, 12);
            scribble(terminal);
            render(renderer, terminal, model);
            expect_shows(terminal, model);
            EXPECT_EQ(margin_not_in(terminal, model, TerminalScreen::pc_colour(1), false), "");

            // The margin follows the attribute, as the clear that ends the run would.
            model.set_attribute(console::model::light_grey_on_black);
            render(renderer, terminal, model);
            expect_shows(terminal, model);
            EXPECT_EQ(margin_not_in(terminal, model, {}, true), "");
        }
    }
}

TEST(PcRenderer, RepaintsATerminalOfUnknownContent) {
    for (const ColourMode mode : both_modes) {
        SCOPED_TRACE(mode_name(mode));
        Screen model = colourful_text(30, 8);
        write_at(model, {0, 7}, "last row", blinking(number(Colour::white), number(Colour::brown)));
        model.move_cursor({4, 4});
        PcRenderer renderer(mode);
        TerminalScreen terminal(30, 8);
        scribble(terminal);
        render(renderer, terminal, model);
        expect_shows(terminal, model);

        scribble(terminal);
        renderer.invalidate();
        render(renderer, terminal, model);
        expect_shows(terminal, model);
    }
}

}  // namespace

// The PC's normal screen, attribute 7, takes the terminal's own colours, so a light theme stays
// light; every other attribute, light grey on black with blink among them, keeps its PC colours.
TEST(PcRenderer, LightGreyOnBlackIsTheTerminalsOwnColours) {
    const struct {
        const char* label;
        Attribute attribute;
        bool terminal_colours;
    } cases[] = {
        {"7: light grey on black", console::model::light_grey_on_black, true},
        {"87h: the same, blinking", blinking(number(Colour::light_grey), number(Colour::black)),
         false},
        {"0: black on black", Attribute(Colour::black, Colour::black), false},
        {"70h: black on light grey", Attribute(Colour::black, Colour::light_grey), false},
        {"0Fh: white on black", Attribute(Colour::white, Colour::black), false},
        {"17h: light grey on blue", Attribute(Colour::light_grey, Colour::blue), false},
        {"08h: dark grey on black", Attribute(Colour::dark_grey, Colour::black), false},
    };
    for (const ColourMode mode : both_modes) {
        for (const auto& c : cases) {
            SCOPED_TRACE(mode_name(mode) + ", " + c.label);
            Screen model(12, 3, c.attribute);
            model.clear();
            write_at(model, {1, 1}, "text", c.attribute);
            PcRenderer renderer(mode);
            TerminalScreen terminal(12, 3);
            scribble(terminal);
            render(renderer, terminal, model);
            expect_shows(terminal, model);
            for (const auto& [column, what] : {std::pair{1, "text"}, std::pair{8, "blank"}}) {
                SCOPED_TRACE(what);
                const testing_support::TerminalCell shown = terminal.cell(column, 1);
                EXPECT_EQ(shown.default_background, c.terminal_colours);
                if (column == 1) {
                    EXPECT_EQ(shown.default_foreground, c.terminal_colours);
                }
            }
        }
    }
}

// Without background-colour erase the terminal erases in its default background, so blanks of
// any other colour are written; blanks in the terminal's own colours are still erased, so a
// cleared normal screen costs as little as before.
TEST(PcRenderer, WithoutBackgroundColourEraseOnlyDefaultBlanksAreErased) {
    for (const ColourMode mode : both_modes) {
        SCOPED_TRACE(mode_name(mode));
        PcRenderer renderer(TerminalProfile(mode, false));
        TerminalScreen terminal(80, 25, {.background_colour_erase = false});
        scribble(terminal);
        Screen model(80, 25);
        EXPECT_LT(render(renderer, terminal, model).size(), 80u) << "a cleared normal screen";
        expect_shows(terminal, model);

        model.set_attribute(Attribute(Colour::white, Colour::blue));
        model.clear();
        for (int row = 0; row < 24; ++row) write_at(model, {2, row}, "a line", model.attribute());
        render(renderer, terminal, model);
        expect_shows(terminal, model);

        model.set_attribute(console::model::light_grey_on_black);
        model.clear();
        EXPECT_LT(render(renderer, terminal, model).size(), 80u) << "the final clear";
        expect_shows(terminal, model);
    }
}

// The final clear after a page in colours leaves the terminal's normal screen: every cell in
// the terminal's own foreground as well as its background. A terminal that gives erased cells
// the pen's foreground (xterm among them) draws its cursor there in that colour.
TEST(PcRenderer, TheFinalClearLeavesEveryCellInTheTerminalsOwnColours) {
    for (const ColourMode mode : both_modes) {
        for (const bool erase_in_colour : {true, false}) {
            SCOPED_TRACE(mode_name(mode) + (erase_in_colour ? "" : ", no background-colour erase"));
            PcRenderer renderer(TerminalProfile(mode, erase_in_colour));
            TerminalScreen terminal(80, 25, {.background_colour_erase = erase_in_colour});
            Screen model(80, 25);
            model.set_attribute(Attribute(Colour::yellow, Colour::blue));
            model.clear();
            for (int row = 0; row < 24; ++row)
                write_at(model, {2, row}, "a line", model.attribute());
            write_at(model, {0, 24}, "more?", model.attribute());
            render(renderer, terminal, model);

            model.set_attribute(console::model::light_grey_on_black);
            model.clear();
            render(renderer, terminal, model);
            expect_shows(terminal, model);
            std::string coloured;
            for (int row = 0; row < 25 && coloured.empty(); ++row) {
                for (int column = 0; column < 80; ++column) {
                    if (!terminal.cell(column, row).default_foreground) {
                        coloured = std::to_string(column) + "," + std::to_string(row);
                        break;
                    }
                }
            }
            EXPECT_EQ(coloured, "") << "a cell keeps the page's foreground";
        }
    }
}

// A terminal that reads an 8-bit character set takes 0x80-0x9F as commands (0x9B starts a
// control sequence). Every glyph goes out in the set where it has a byte outside that range,
// else as an ASCII stand-in, and the lines around a verse line that would command the
// terminal in UTF-8 stay on the screen.
TEST(PcRenderer, AnEightBitTerminalGetsItsOwnCharactersAndNoCommand) {
    Screen model(40, 12);
    write_at(model, {0, 0}, "above");
    write_at(model, {0, 1},
             "B\xbe"
             "2JB",
             Attribute(Colour::yellow, Colour::blue));
    write_at(model, {0, 2}, "below");
    for (int byte = 0; byte < 256; ++byte) {
        model.move_cursor({byte % 32, 3 + byte / 32});
        model.place(static_cast<unsigned char>(byte));
    }
    const struct {
        const char* codeset;
        unsigned char e_acute;  // what CP437 0x82 (e with acute) shows as
    } cases[] = {{"ISO-8859-1", 0xE9}, {"ANSI_X3.4-1968", 'e'}, {"KOI8-R", 'e'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codeset);
        PcRenderer renderer(TerminalProfile(ColourMode::sixteen, true, GlyphEncoder(c.codeset)));
        TerminalScreen terminal(40, 12, {.utf8 = false});
        terminal.feed("\x1b]2;before\x07");
        const std::string frame = render(renderer, terminal, model);
        for (const char byte : frame) {
            const auto code = static_cast<unsigned char>(byte);
            EXPECT_FALSE(code >= 0x80 && code <= 0x9F) << "byte " << int{code};
        }
        EXPECT_EQ(terminal.row_text(0), "above");
        // The box corner 0xBE has a byte of its own in KOI8-R; the others lack it.
        const std::string verse = terminal.row_text(1);
        EXPECT_EQ(verse.substr(0, 1), "B");
        EXPECT_EQ(verse.substr(verse.size() - 3), "2JB");
        if (std::string_view(c.codeset) != "KOI8-R") {
            EXPECT_EQ(verse, "B+2JB");
        }
        EXPECT_EQ(terminal.row_text(2), "below");
        EXPECT_EQ(terminal.title(), "before");
        EXPECT_EQ(terminal.take_replies(), "");
        EXPECT_EQ(static_cast<unsigned>(terminal.cell(0x82 % 32, 3 + 0x82 / 32).character),
                  c.e_acute);
        EXPECT_EQ(terminal.cell(0x41 % 32, 3 + 0x41 / 32).character, U'A');
    }
}
