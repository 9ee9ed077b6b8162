#include "console/outside_text.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/text_stream_buf.hpp"
#include "core/control_free.hpp"

namespace console {

namespace {

constexpr char delete_byte = 0x7F;

// The text's bytes one by one, as the verse encoding reads them.
struct TextBytes {
    std::string_view text;
    std::optional<char> next() {
        if (text.empty()) return std::nullopt;
        const char byte = text.front();
        text.remove_prefix(1);
        return byte;
    }
};

// The text in the program's set when it reads as UTF-8 as a verse file would, else its bytes.
std::string stored(const OutsideText& outside) {
    TextBytes bytes{outside.text};
    core::Utf8Text text(bytes, outside.code, core::OnFault::end);
    std::string shown;
    while (const std::optional<char> byte = text.next()) shown += *byte;
    if (text.faulted() || !text.showed_character()) return std::string(outside.text);
    return shown;
}

// Stored as verse is, the characters of the set are bytes the screen shows as its glyphs,
// whatever their value; what is left to obey is an ASCII control, which a character of the set
// never becomes.
std::string in_program_characters(const OutsideText& outside) {
    std::string shown = stored(outside);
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
