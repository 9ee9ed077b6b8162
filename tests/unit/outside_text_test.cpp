// Text from outside (a file's name) as each kind of stream gets it: a screen in the program's
// character set, anything else the bytes as written, the controls harmless on both.
#include "console/outside_text.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "console/charset/cp437.hpp"
#include "console/charset/windows_1252.hpp"
#include "console/text_stream_buf.hpp"

namespace {

using console::OutsideText;

// What a stream hands on, kept, as a screen or a file gets it.
class RecordingBuf final : public console::TextStreamBuf {
public:
    explicit RecordingBuf(bool screen)
        : TextStreamBuf(0, console::LineEnds::as_written), screen_(screen) {}
    // The one thing that differs between the two runs of a case: the same text and code go through
    // the same buffer, and this answer alone selects the screen form or the byte form.
    bool shows_program_characters() const override { return screen_; }
    std::string bytes;

private:
    // Appends, so the result is the same whether the text arrives in one piece or several.
    void deliver(std::string_view more) override { bytes += more; }
    bool screen_;
};

std::string written(std::string_view text, core::CharacterCode code, bool screen) {
    RecordingBuf buffer(screen);
    std::ostream out(&buffer);
    out << OutsideText{text, code};
    // Read without a flush, so the text must have reached deliver by the time the insertion
    // returns.
    return buffer.bytes;
}

// Away from a screen, a character becomes a single ? when its UTF-8 holds a byte from 0x80 to
// 0x9F. U+2014 is E2 80 94, so it turns into one ?, while the accented e, C3 A9, passes unchanged.
// On a screen the dash is first looked up in the character set, giving 0x97 in Windows-1252 and a
// plain hyphen in code page 437.
TEST(OutsideText, EachStreamGetsTheTextAsItShowsIt) {
    const auto cp437 = console::charset::cp437_code;
    const auto windows_1252 = console::charset::windows_1252_code;
    const struct {
        const char* label;
        std::string_view text;
        core::CharacterCode code;
        std::string_view on_screen;
        std::string_view elsewhere;
    } cases[] = {
        {"ASCII", "poems.txt", cp437, "poems.txt", "poems.txt"},
        {"an accent, in code page 437", "caf\u00e9", cp437, "caf\x82", "caf\u00e9"},
        {"an accent, in Windows-1252", "caf\u00e9", windows_1252, "caf\xe9", "caf\u00e9"},
        {"a dash code page 437 lacks, shown as its stand-in", "caf\u00e9\u2014", cp437, "caf\x82-",
         "caf\u00e9?"},
        {"a dash Windows-1252 has, whose UTF-8 holds a C1 byte", "a\u2014b", windows_1252,
         "a\x97"
         "b",
         "a?b"},
        {"ASCII controls",
         "a\x1b[2J\x07\x7f"
         "b",
         cp437, "a?[2J??b", "a?[2J??b"},
        {"a C1 control in UTF-8", "caf\u00e9\u0085", windows_1252, "caf\xe9?", "caf\u00e9?"},
        {"UTF-8 of characters the set cannot show stays bytes, as such a verse file does",
         "a\u4e00b", cp437, "a\u4e00b", "a?b"},
        {"bytes of no encoding, kept but for the controls", "caf\xe9\x1b", cp437, "caf\xe9?",
         "caf\xe9?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(written(c.text, c.code, true), c.on_screen);
        EXPECT_EQ(written(c.text, c.code, false), c.elsewhere);
    }
}

}  // namespace
