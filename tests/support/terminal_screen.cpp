/*
 * Feeds a program's output to the libvterm emulator and answers questions about the resulting
 * screen. The bytes go through up to two rewriting steps, Latin-1 to UTF-8 and then the erase
 * filter, and the emulator and the title tracker both get the result. Cells, size and cursor
 * position are asked of libvterm when needed, while cursor visibility, bells and replies arrive
 * through callbacks that write into the shared State.
 */
#include "tests/support/terminal_screen.hpp"

#include <vterm.h>

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/utf8.hpp"
#include "tests/support/erase_in_default_background.hpp"
#include "tests/support/title_tracker.hpp"

namespace testing_support {

namespace {

// The 16 colours of the VGA palette in PC colour order (blue is 1, red is 4).
constexpr std::array<Rgb, 16> vga_palette = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// ANSI colour numbers count red as 1 and blue as 4: bits 0 and 2 of a PC colour swap places.
int pc_colour_of_ansi(int ansi) {
    // Bits 1 and 3 stay where they are. ANSI 1 gives 4, and ANSI 12 (binary 1100) gives 9 (1001).
    return (ansi & 0b1010) | ((ansi & 1) << 2) | ((ansi >> 2) & 1);
}

VTermColor vterm_colour(Rgb rgb) {
    VTermColor colour;
    vterm_color_rgb(&colour, rgb.red, rgb.green, rgb.blue);
    return colour;
}

// The cell that continues a double-width character to its left.
constexpr std::uint32_t continuation_cell = 0xFFFFFFFF;

// An 8-bit terminal in a Latin-1 locale reads 0x80-0x9F as the C1 controls, which are ESC
// and a letter in 7 bits (0x9B is ESC [), and 0xA0-0xFF as U+00A0-U+00FF. The emulator is fed
// the same in the UTF-8 it reads.
std::string as_latin_1_terminal_reads_it(std::string_view bytes) {
    std::string read;
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code >= 0x80 && code <= 0x9F) {
            read += '\x1b';
            // For example 0x9D becomes ESC and 0x5D, which is ']'.
            read += static_cast<char>(code - 0x40);
        } else {
            core::append_utf8(read, code);
        }
    }
    return read;
}

}  // namespace

// libvterm holds this object's address as the user pointer of its callbacks, so it must stay in
// place as long as the terminal exists.
struct TerminalScreen::State {
    VTerm* terminal = nullptr;
    VTermScreen* screen = nullptr;
    std::string replies;
    TitleTracker title;
    bool cursor_visible = true;
    int bells = 0;
    bool eight_bit = false;
    bool erases_in_background = true;
    EraseInDefaultBackground without_background_erase;

    // The screen belongs to the terminal and is freed with it.
    ~State() { vterm_free(terminal); }

    // Throws for a position outside the current size, where libvterm would leave the cell unset.
    // Note that VTermPos takes the row first.
    VTermScreenCell raw_cell(int column, int row) const {
        int rows = 0, columns = 0;
        vterm_get_size(terminal, &rows, &columns);
        if (column < 0 || column >= columns || row < 0 || row >= rows) {
            throw std::out_of_range("no cell at column " + std::to_string(column) + ", row " +
                                    std::to_string(row));
        }
        VTermScreenCell cell;
        vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
        return cell;
    }

    // Works on a copy because the conversion overwrites the colour; cell() still needs the
    // original to tell whether it is a default colour.
    Rgb rgb(VTermColor colour) const {
        vterm_screen_convert_color_to_rgb(screen, &colour);
        return {colour.rgb.red, colour.rgb.green, colour.rgb.blue};
    }

    static int on_terminal_property(VTermProp property, VTermValue* value, void* user) {
        if (property == VTERM_PROP_CURSORVISIBLE) {
            static_cast<State*>(user)->cursor_visible = value->boolean != 0;
        }
        // Properties not handled here are accepted too, since libvterm drops a change whose
        // callback returns 0.
        return 1;
    }

    static int on_bell(void* user) {
        ++static_cast<State*>(user)->bells;
        return 1;
    }

    static void on_reply(const char* bytes, std::size_t length, void* user) {
        // Appends, because several queries may be answered before the replies are taken.
        static_cast<State*>(user)->replies.append(bytes, length);
    }

    // Static because libvterm keeps a pointer to this table, not a copy.
    static constexpr VTermScreenCallbacks screen_callbacks = {
        .damage = nullptr,
        .moverect = nullptr,
        .movecursor = nullptr,
        .settermprop = on_terminal_property,
        .bell = on_bell,
        .resize = nullptr,
        .sb_pushline = nullptr,
        .sb_popline = nullptr,
    };
};

TerminalScreen::TerminalScreen(int columns, int rows, TerminalKind kind)
    : state_(std::make_unique<State>()) {
    state_->terminal = vterm_new(rows, columns);
    // Set for both kinds of terminal: feed() turns Latin-1 into UTF-8 before the emulator sees it.
    vterm_set_utf8(state_->terminal, 1);
    state_->eight_bit = !kind.utf8;
    state_->erases_in_background = kind.background_colour_erase;
    vterm_output_set_callback(state_->terminal, State::on_reply, state_.get());

    // The palette and default colours are set before the reset, which paints every cell with them.
    VTermState* terminal_state = vterm_obtain_state(state_->terminal);
    for (int ansi = 0; ansi < 16; ++ansi) {
        // ANSI colour 1 thus gets entry 4 of the VGA table, the dark red AA 00 00.
        const VTermColor colour = vterm_colour(pc_colour(pc_colour_of_ansi(ansi)));
        vterm_state_set_palette_color(terminal_state, ansi, &colour);
    }
    const VTermColor foreground = vterm_colour(pc_colour(7));
    const VTermColor background = vterm_colour(pc_colour(0));
    vterm_state_set_default_colors(terminal_state, &foreground, &background);

    state_->screen = vterm_obtain_screen(state_->terminal);
    vterm_screen_set_callbacks(state_->screen, &State::screen_callbacks, state_.get());
    // Without this libvterm refuses the switch to the alternate screen that full-screen programs
    // ask for.
    vterm_screen_enable_altscreen(state_->screen, 1);
    vterm_screen_reset(state_->screen, 1);
}

// Defined here, where State is a complete type, as the unique_ptr needs for deleting it.
TerminalScreen::~TerminalScreen() = default;

void TerminalScreen::feed(std::string_view bytes) {
    std::string read;
    if (state_->eight_bit) {
        // Comes first because the title tracker knows sequences only by their ESC form.
        read = as_latin_1_terminal_reads_it(bytes);
        bytes = read;
    }
    if (!state_->erases_in_background) {
        read = state_->without_background_erase.filter(bytes);
        bytes = read;
    }
    vterm_input_write(state_->terminal, bytes.data(), bytes.size());
    // The tracker keeps its place between calls, so a title may arrive split over several feeds.
    state_->title.feed(bytes);
}

void TerminalScreen::resize(int columns, int rows) {
    vterm_set_size(state_->terminal, rows, columns);
}

int TerminalScreen::columns() const {
    int rows = 0, columns = 0;
    vterm_get_size(state_->terminal, &rows, &columns);
    return columns;
}

int TerminalScreen::rows() const {
    int rows = 0, columns = 0;
    vterm_get_size(state_->terminal, &rows, &columns);
    return rows;
}

TerminalCell TerminalScreen::cell(int column, int row) const {
    const VTermScreenCell raw = state_->raw_cell(column, row);
    TerminalCell cell;
    // An empty cell holds 0 and keeps the default space. Only the first code point is taken;
    // combining marks appear in row_text() alone. The right half of a double-width character reads
    // as 0xFFFFFFFF.
    if (raw.chars[0] != 0) cell.character = static_cast<char32_t>(raw.chars[0]);
    cell.foreground = state_->rgb(raw.fg);
    cell.background = state_->rgb(raw.bg);
    cell.blink = raw.attrs.blink != 0;
    // Reverse is only reported: the two colours above are not swapped for it.
    cell.reverse = raw.attrs.reverse != 0;
    cell.default_foreground = VTERM_COLOR_IS_DEFAULT_FG(&raw.fg);
    cell.default_background = VTERM_COLOR_IS_DEFAULT_BG(&raw.bg);
    return cell;
}

std::string TerminalScreen::row_text(int row) const {
    std::string text;
    const int width = columns();
    for (int column = 0; column < width; ++column) {
        const VTermScreenCell raw = state_->raw_cell(column, row);
        // A double-width character is written once for its two cells, so a position in the text
        // need not equal the column on the screen.
        if (raw.chars[0] == continuation_cell) continue;
        if (raw.chars[0] == 0) {
            text += ' ';
            continue;
        }
        for (int index = 0; index < VTERM_MAX_CHARS_PER_CELL && raw.chars[index] != 0; ++index) {
            core::append_utf8(text, static_cast<char32_t>(raw.chars[index]));
        }
    }
    // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole text is
    // erased.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string TerminalScreen::dump() const {
    std::string text;
    for (int row = 0; row < rows(); ++row) {
        if (row > 0) text += '\n';
        text += row_text(row);
    }
    return text;
}

int TerminalScreen::cursor_column() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(state_->terminal), &position);
    return position.col;
}

int TerminalScreen::cursor_row() const {
    VTermPos position;
    vterm_state_get_cursorpos(vterm_obtain_state(state_->terminal), &position);
    return position.row;
}

bool TerminalScreen::cursor_visible() const {
    return state_->cursor_visible;
}

std::string TerminalScreen::title() const {
    return state_->title.title();
}

int TerminalScreen::bells() const {
    return state_->bells;
}

std::string TerminalScreen::take_replies() {
    // Leaves the stored replies empty, so each byte is handed out once.
    return std::exchange(state_->replies, {});
}

Rgb TerminalScreen::pc_colour(int number) {
    // at() throws for numbers outside 0 to 15; a negative one becomes a huge index in the cast.
    return vga_palette.at(static_cast<std::size_t>(number));
}

}  // namespace testing_support
