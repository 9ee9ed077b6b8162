#include "core/control_free.hpp"

#include <cstddef>

#include "core/utf8.hpp"

namespace core {

namespace {

bool is_c0_or_delete(unsigned char byte) {
    return byte < 0x20 || byte == 0x7F;
}

bool is_c1_byte(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F;
}

// The length of the UTF-8 form at the start of the text (a lead byte and the continuation bytes
// it announces), 0 when none stands there. The form alone decides, not whether its value is
// allowed, so an overlong form or a surrogate that holds a C1 byte becomes one mark too.
std::size_t utf8_form_at(std::string_view text) {
    const std::size_t length = core::utf8_length(static_cast<unsigned char>(text.front()));
    if (length == 0 || text.size() < length) return 0;
    for (std::size_t index = 1; index < length; ++index) {
        if (!core::is_utf8_continuation(static_cast<unsigned char>(text[index]))) return 0;
    }
    return length;
}

}  // namespace

std::string control_free(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        std::size_t length = utf8_form_at(text);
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

}  // namespace core
