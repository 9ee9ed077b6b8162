// How characters reach the terminal: in UTF-8, or in the locale's own character set where it is
// another one. A terminal set up for an 8-bit set reads the bytes 0x80-0x9F as commands (0x9B
// starts a control sequence), so such a byte never goes out there: a character the set lacks,
// or has only at one of those bytes, is sent as a plain ASCII stand-in of one column.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace console::terminal {

class GlyphEncoder {
public:
    // The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG).
    static GlyphEncoder from_locale();
    // A character set by its C library name: "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968", ...
    explicit GlyphEncoder(std::string_view codeset);

    bool is_utf8() const { return table_ == nullptr; }
    // Appends one character that takes one column on the terminal.
    void append(std::string& bytes, char32_t character) const;
    // Appends text of our own (a path, in UTF-8): control characters, the C1 controls and bytes
    // that are not well-formed UTF-8 become '?', the rest as append() sends it.
    void append_text(std::string& bytes, std::string_view utf8) const;

private:
    std::string codeset_;
    // The bytes of every character a screen or window cell shows, worked out once; shared by
    // the copies a renderer makes of its writer. Null for UTF-8.
    std::shared_ptr<const std::unordered_map<char32_t, char>> table_;
};

}  // namespace console::terminal
