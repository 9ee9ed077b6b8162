/*
 * Decides whether a line is UTF-8 with characters beyond ASCII and, if so, rewrites it in place as
 * one-byte codes. store_line checks all the bytes before it converts any, because converting
 * overwrites the bytes that a failed check must leave unchanged.
 */
#include "core/utf8_line.hpp"

#include <cstdint>
#include <cstring>

namespace core {

namespace {

constexpr char unknown_character = '?';

}  // namespace

void Utf8Check::feed(std::span<const char> bytes) {
    std::size_t at = 0;
    while (at < bytes.size() && !error_) {
        if (!decoder_.inside()) {
            // Runs of ASCII are most of any line, and winmirt checks every byte of the lines it
            // skips: take them eight bytes at a time.
            constexpr std::uint64_t high_bits = 0x8080808080808080u;
            // Skipping is possible only between characters, where ASCII bytes cannot affect the
            // decoder. A group with a high bit set ends this loop, and the next one finds the
            // exact byte.
            for (std::uint64_t eight = 0; at + sizeof eight <= bytes.size(); at += sizeof eight) {
                std::memcpy(&eight, bytes.data() + at, sizeof eight);
                if ((eight & high_bits) != 0) break;
            }
            while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) ++at;
            if (at == bytes.size()) return;
        }
        // Pure ASCII returns before this point, so such a line keeps its bytes without conversion.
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
        // Each character stored takes one byte and has used up at least one, so writing never
        // overtakes reading when both spans start at the same place.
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
