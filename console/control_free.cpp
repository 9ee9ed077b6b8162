#include "console/control_free.hpp"

#include <cstddef>

namespace console {

namespace {

bool is_c0_or_delete(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool is_c1_byte(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F;
}

bool is_continuation(unsigned char byte) {
    return byte >= 0x80 && byte <= 0xBF;
}

// How many bytes a lead byte announces; 0 when it leads no UTF-8 character.
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// The length of the UTF-8 character at the start of the text, 0 when none stands there.
std::size_t utf8_character_at(std::string_view text) {
    const std::size_t length = utf8_length(static_cast<unsigned char>(text.front()));
    if (length == 0 || text.size() < length) return 0;
    for (std::size_t index = 1; index < length; ++index) {
        if (!is_continuation(static_cast<unsigned char>(text[index]))) return 0;
    }
    return length;
}

}  // namespace

std::string control_free(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        std::size_t length = utf8_character_at(text);
        if (length == 0) length = 1;
        const std::string_view character = text.substr(0, length);
        bool control = is_c0_or_delete(byte);
        for (const char part : character)
            control = control || is_c1_byte(static_cast<unsigned char>(part));
        if (control) {
            kept += '?';
        } else {
            kept += character;
        }
        text.remove_prefix(length);
    }
    return kept;
}

}  // namespace console
