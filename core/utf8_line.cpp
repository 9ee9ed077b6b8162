#include "core/utf8_line.hpp"

#include <cstdint>
#include <cstring>

namespace core {

namespace {

constexpr unsigned char continuation_low = 0x80;
constexpr unsigned char continuation_high = 0xBF;
constexpr char unknown_character = '?';

}  // namespace

Utf8Decoder::Step Utf8Decoder::feed(unsigned char byte) {
    if (needed_ == 0) {
        lowest_ = continuation_low;
        highest_ = continuation_high;
        if (byte < 0x80) {
            character_ = byte;
            return Step::character;
        }
        // The first continuation byte's range is what rules out overlong forms (E0, F0),
        // surrogates (ED) and characters beyond U+10FFFF (F4).
        if (byte >= 0xC2 && byte <= 0xDF) {
            needed_ = 1;
            character_ = byte & 0x1Fu;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            needed_ = 2;
            character_ = byte & 0x0Fu;
            if (byte == 0xE0) lowest_ = 0xA0;
            if (byte == 0xED) highest_ = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            needed_ = 3;
            character_ = byte & 0x07u;
            if (byte == 0xF0) lowest_ = 0x90;
            if (byte == 0xF4) highest_ = 0x8F;
        } else {
            return Step::error;
        }
        return Step::inside;
    }
    if (byte < lowest_ || byte > highest_) {
        needed_ = 0;
        return Step::error;
    }
    lowest_ = continuation_low;
    highest_ = continuation_high;
    character_ = (character_ << 6) | (byte & 0x3Fu);
    return --needed_ == 0 ? Step::character : Step::inside;
}

void Utf8Check::feed(std::span<const char> bytes) {
    std::size_t at = 0;
    while (at < bytes.size() && !error_) {
        if (!decoder_.inside()) {
            // Runs of ASCII are most of any line, and winmirt checks every byte of the lines it
            // skips: take them eight bytes at a time.
            constexpr std::uint64_t high_bits = 0x8080808080808080u;
            for (std::uint64_t eight = 0; at + sizeof eight <= bytes.size(); at += sizeof eight) {
                std::memcpy(&eight, bytes.data() + at, sizeof eight);
                if ((eight & high_bits) != 0) break;
            }
            while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
            if (at == bytes.size()) return;
        }
        beyond_ascii_ = true;
        if (decoder_.feed(static_cast<unsigned char>(bytes[at++])) == Utf8Decoder::Step::error) {
            error_ = true;
        }
    }
}

std::size_t store_characters(std::span<const char> bytes, CharacterCode code,
                             std::span<char> into) {
    Utf8Decoder decoder;
    std::size_t stored = 0;
    for (const char byte : bytes) {
        if (stored == into.size()) break;
        if (decoder.feed(static_cast<unsigned char>(byte)) != Utf8Decoder::Step::character)
            continue;
        const std::optional<unsigned char> coded = code(decoder.character());
        into[stored++] = coded ? static_cast<char>(*coded) : unknown_character;
    }
    return stored;
}

std::size_t store_line(std::span<char> line, CharacterCode code, bool goes_on) {
    Utf8Check check;
    check.feed(line);
    const bool characters = goes_on ? check.starts_with_characters() : check.holds_characters();
    return characters ? store_characters(line, code, line) : line.size();
}

}  // namespace core
