#include "console/outside_text.hpp"

#include <algorithm>
#include <string>

#include "console/text_stream_buf.hpp"
#include "core/control_free.hpp"

namespace console {

namespace {

constexpr char delete_byte = 0x7F;

// Stored as the verse lines are, the characters of the set are bytes the screen shows as its
// glyphs, whatever their value; what is left to obey is an ASCII control, which a character of
// the set never becomes.
std::string in_program_characters(const OutsideText& outside) {
    std::string shown(outside.text);
    shown.resize(core::store_line(shown, outside.code));
    std::replace_if(
        shown.begin(), shown.end(),
        [](char byte) { return static_cast<unsigned char>(byte) < 0x20 || byte == delete_byte; },
        '?');
    return shown;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const OutsideText& outside) {
    const auto* const buffer = dynamic_cast<const TextStreamBuf*>(out.rdbuf());
    if (buffer == nullptr || !buffer->shows_program_characters()) {
        return out << core::control_free(outside.text);
    }
    return out << in_program_characters(outside);
}

}  // namespace console
