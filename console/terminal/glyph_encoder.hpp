// How characters reach the terminal: in UTF-8, or in the locale's own character set where it is
// another one. A terminal set up for an 8-bit set reads the bytes 0x80-0x9F as commands (0x9B
// starts a control sequence), so such a byte never goes out there: a character the set lacks,
// or has only at one of those bytes, is sent as a plain ASCII stand-in of one column.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "console/terminal/on_first_use.hpp"

namespace console::terminal {

class GlyphEncoder {
public:
    // The character set of the locale the environment names (LC_ALL, LC_CTYPE, LANG). A locale
    // named for UTF-8 is taken at its word; any other is loaded the first time a character
    // beyond printable ASCII is to be sent, which a page of plain ASCII verse never asks for.
    static GlyphEncoder from_locale();
    // A character set by its C library name: "UTF-8", "ISO-8859-1", "ANSI_X3.4-1968", ...
    explicit GlyphEncoder(std::string_view codeset);

    bool is_utf8() const { return character_set() == nullptr; }
    // Appends one character that takes one column on the terminal.
    void append(std::string& bytes, char32_t character) const;
    // Appends text of our own (a path, in UTF-8): control characters, the C1 controls and bytes
    // that are not well-formed UTF-8 become '?', the rest as append() sends it.
    void append_text(std::string& bytes, std::string_view utf8) const;

private:
    // An 8-bit character set: its name, and the bytes of every character a screen or window
    // cell shows, worked out once.
    struct CharacterSet {
        std::string codeset;
        std::unordered_map<char32_t, char> table;
    };
    using SharedSet = std::shared_ptr<const CharacterSet>;

    explicit GlyphEncoder(OnFirstUse<SharedSet> character_set)
        : character_set_(std::move(character_set)) {}
    static SharedSet set_named(std::string_view codeset);
    static SharedSet set_of_locale();
    // Null for UTF-8.
    const CharacterSet* character_set() const { return character_set_.get().get(); }

    // Shared by the copies a renderer makes of its writer.
    OnFirstUse<SharedSet> character_set_;
};

}  // namespace console::terminal
