// UTF-8, both ways: the one decoder the verse lines, the typed and the SDL text input, the
// terminal's title and the names shown on a terminal are read with, and the encoder a UTF-8
// terminal is sent characters with. A character is well-formed only in its shortest form, never
// a surrogate and never above U+10FFFF.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

inline bool is_utf8_continuation(unsigned char byte) {
    return (byte & 0xC0u) == 0x80u;
}

// How many bytes the character a byte leads takes: 1 for ASCII, 2 to 4 for the lead bytes C2 to
// F4; 0 for a byte that leads none (a continuation byte, C0, C1, F5 to FF).
inline std::size_t utf8_length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes one byte at a time, for bytes that come in pieces (a line read block by block, keys
// as they are typed).
class Utf8Decoder {
public:
    enum class Step { character, inside, error };

    // After Step::character, character() is the character that byte completed. After an error
    // the decoder starts afresh with the next byte; the byte that made the error is not kept.
    Step feed(unsigned char byte) {
        if (needed_ == 0) return lead(byte);
        if (byte < lowest_ || byte > highest_) {
            needed_ = 0;
            return Step::error;
        }
        lowest_ = continuation_low;
        highest_ = continuation_high;
        character_ = (character_ << 6) | (byte & 0x3Fu);
        return --needed_ == 0 ? Step::character : Step::inside;
    }
    char32_t character() const { return character_; }
    // True while a character has begun and not ended.
    bool inside() const { return needed_ != 0; }

private:
    static constexpr unsigned char continuation_low = 0x80;
    static constexpr unsigned char continuation_high = 0xBF;

    Step lead(unsigned char byte) {
        const std::size_t length = utf8_length(byte);
        if (length == 0) return Step::error;
        if (length == 1) {
            character_ = byte;
            return Step::character;
        }
        // The lead byte keeps the bits its length marker leaves: 5, 4 or 3.
        character_ = byte & (0x7Fu >> length);
        needed_ = static_cast<int>(length) - 1;
        // The first continuation byte's range is what rules out overlong forms (E0, F0),
        // surrogates (ED) and characters beyond U+10FFFF (F4).
        lowest_ = continuation_low;
        highest_ = continuation_high;
        if (byte == 0xE0) lowest_ = 0xA0;
        if (byte == 0xF0) lowest_ = 0x90;
        if (byte == 0xED) highest_ = 0x9F;
        if (byte == 0xF4) highest_ = 0x8F;
        return Step::inside;
    }

    char32_t character_ = 0;
    int needed_ = 0;
    unsigned char lowest_ = continuation_low;
    unsigned char highest_ = continuation_high;
};

struct Utf8Character {
    char32_t character;
    std::size_t length;  // bytes it took
};

// The character at the start of the bytes; nothing when they do not start with a well-formed
// character (a stray continuation byte, a cut sequence, an overlong form, a surrogate).
inline std::optional<Utf8Character> decode_utf8(std::string_view bytes) {
    Utf8Decoder decoder;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        switch (decoder.feed(static_cast<unsigned char>(bytes[at]))) {
            case Utf8Decoder::Step::character:
                return Utf8Character{decoder.character(), at + 1};
            case Utf8Decoder::Step::error:
                return std::nullopt;
            case Utf8Decoder::Step::inside:
                break;
        }
    }
    return std::nullopt;
}

inline void append_utf8(std::string& bytes, char32_t character) {
    const auto code = static_cast<std::uint32_t>(character);
    const auto byte = [](std::uint32_t bits) { return static_cast<char>(bits); };
    assert(code < 0x110000);
    if (code < 0x80) {
        bytes += byte(code);
    } else if (code < 0x800) {
        bytes += byte(0xC0 | (code >> 6));
        bytes += byte(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += byte(0xE0 | (code >> 12));
        bytes += byte(0x80 | ((code >> 6) & 0x3F));
        bytes += byte(0x80 | (code & 0x3F));
    } else {
        bytes += byte(0xF0 | (code >> 18));
        bytes += byte(0x80 | ((code >> 12) & 0x3F));
        bytes += byte(0x80 | ((code >> 6) & 0x3F));
        bytes += byte(0x80 | (code & 0x3F));
    }
}

}  // namespace core
