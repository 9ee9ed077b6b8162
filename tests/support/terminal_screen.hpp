// A terminal emulator for the tests: the bytes a program sends to its terminal, decoded into
// cells, colours, cursor and title, so tests check what a user would see.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct VTerm;

namespace testing_support {

struct Rgb {
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

struct TerminalCell {
    char32_t character = U' ';  // a blank cell reads as a space
    Rgb foreground;
    Rgb background;
    bool blink = false;
    bool reverse = false;
    // Shown in the terminal's own colours, whatever they are, rather than in a colour sent.
    bool default_foreground = false;
    bool default_background = false;
};

// How the emulated terminal reads what it is sent.
struct TerminalKind {
    // UTF-8, or Latin-1 read by an 8-bit terminal, to which 0x80-0x9F are the C1 controls.
    bool utf8 = true;
    // Whether an erase fills with the current background colour; without it, erased cells take
    // the default background, as in GNU screen's default settings.
    bool background_colour_erase = true;
};

class TerminalScreen {
public:
    TerminalScreen(int columns, int rows, TerminalKind kind = {});
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    void feed(std::string_view bytes);
    void resize(int columns, int rows);

    int columns() const;
    int rows() const;
    // Rows and columns count from 0 here.
    TerminalCell cell(int column, int row) const;
    // The row as UTF-8, trailing blanks removed.
    std::string row_text(int row) const;
    // Every row joined with '\n', for failure messages.
    std::string dump() const;
    int cursor_column() const;
    int cursor_row() const;
    bool cursor_visible() const;
    std::string title() const;
    // How many times the program rang the bell.
    int bells() const;
    // Bytes the terminal itself would send back (answers to queries), taken out once read.
    std::string take_replies();

    // The 16 colours of a PC text screen as the terminal shows them under the default palette.
    static Rgb pc_colour(int number);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace testing_support
