// The character set a verse file is read in, decided once for the whole file, as editors do.
// A file is UTF-8 when it starts with a UTF-8 byte order mark (which is dropped), or when every
// byte a reader takes of it belongs to a well-formed UTF-8 character and at least one of those
// characters beyond ASCII is one the program can show. Read as UTF-8, each character is stored
// as one byte of the program's own set, '?' where the set cannot show it, so the readers' length
// rules count characters. Any other file is stored byte for byte: an old code-page file whose
// bytes happen to form UTF-8 characters that the program cannot show stays as it was written.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "core/utf8.hpp"

namespace core {

// The byte a character is stored as in a program's character set; nothing when the set lacks it.
using CharacterCode = std::optional<unsigned char> (*)(char32_t);

inline constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// What a UTF-8 character the set cannot show is stored as.
inline constexpr char unknown_character = '?';

// The byte a character is stored as: the set's own byte, or for a punctuation mark the set lacks
// (curly quotes, dashes, no-break spaces) the byte of its one-character stand-in; nothing when
// the program cannot show the character.
std::optional<unsigned char> shown_code(char32_t character, CharacterCode code);

// What reading UTF-8 does with a byte that belongs to no well-formed character.
enum class OnFault {
    end,       // the text ends there: the file is not UTF-8
    stand_in,  // it is stored as '?': the file was marked as UTF-8
};

// Verse text read as UTF-8 from `Bytes` (anything whose next() gives std::optional<char>, nothing
// at the end), handing out the byte each character is stored as.
template <typename Bytes>
class Utf8Text {
public:
    Utf8Text(Bytes& bytes, CharacterCode code, OnFault on_fault)
        : bytes_(bytes), code_(code), on_fault_(on_fault) {}

    // The next stored byte, or nothing at the end of the text.
    std::optional<char> next() {
        while (!ended_) {
            std::optional<char> byte;
            if (holding_) {
                holding_ = false;
                byte = held_;
            } else {
                byte = bytes_.next();
            }
            if (!byte) {
                ended_ = !decoder_.inside();
                if (ended_) break;
                decoder_ = {};
                return fault();  // the text ends inside a character
            }
            const bool inside = decoder_.inside();
            switch (decoder_.feed(static_cast<unsigned char>(*byte))) {
                case Utf8Decoder::Step::inside:
                    break;
                case Utf8Decoder::Step::character:
                    return stored(decoder_.character());
                case Utf8Decoder::Step::error:
                    // A byte that broke off a character may start the next one.
                    if (inside) {
                        held_ = *byte;
                        holding_ = true;
                    }
                    return fault();
            }
        }
        return std::nullopt;
    }

    // A byte belonged to no well-formed character.
    bool faulted() const { return faulted_; }
    // A character beyond ASCII that the program can show was read.
    bool showed_character() const { return showed_character_; }
    // A character beyond ASCII was read, one the program can show or not.
    bool met_beyond_ascii() const { return met_beyond_ascii_; }

private:
    std::optional<char> stored(char32_t character) {
        if (character < 0x80) return static_cast<char>(character);
        met_beyond_ascii_ = true;
        const std::optional<unsigned char> shown = shown_code(character, code_);
        if (!shown) return unknown_character;
        showed_character_ = true;
        return static_cast<char>(*shown);
    }

    std::optional<char> fault() {
        faulted_ = true;
        ended_ = on_fault_ == OnFault::end;
        if (ended_) return std::nullopt;
        return unknown_character;
    }

    Bytes& bytes_;
    CharacterCode code_;
    OnFault on_fault_;
    Utf8Decoder decoder_;
    // A byte read but not yet taken, kept as a plain char: an optional here draws a false
    // -Wmaybe-uninitialized from g++ 12 at -O2.
    char held_ = 0;
    bool holding_ = false;
    bool ended_ = false;
    bool faulted_ = false;
    bool showed_character_ = false;
    bool met_beyond_ascii_ = false;
};

// Whether the bytes a reader takes can be read as UTF-8, gathered piece by piece as the reader
// meets them, for a reader that keeps only the start of what it takes.
class Utf8Survey {
public:
    explicit Utf8Survey(CharacterCode code) : code_(code) {}

    void feed(std::span<const char> bytes);
    // The bytes of one text end here, so a character still open is cut.
    void end_text();

    // Every byte fed belongs to a well-formed character, and one of them the program can show.
    bool reads_as_utf8() const { return !faulted_ && showed_character_; }

private:
    CharacterCode code_;
    Utf8Decoder decoder_;
    bool faulted_ = false;
    bool showed_character_ = false;
};

}  // namespace core
