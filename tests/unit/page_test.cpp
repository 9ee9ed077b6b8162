// A page line as the page loops write it: the run's indentation, then the line's text as it is.
#include "program/page.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Writes page lines into string streams and compares the whole text, so a missing, extra or
// trailing character fails. The first test varies the width and the line and shows that the stream
// is left without padding; the second keeps one width for several lines.
TEST(Page, WriteIndentedPutsTheIndentationBeforeTheLineAndNothingAfterIt) {
    struct Case {
        const char* label;
        std::int16_t howwide;
        std::string line;
        std::string written;
    };
    const Case cases[] = {
        {"the narrowest store", 1, "a", std::string(39, ' ') + "a"},
        {"an empty line keeps its indentation", 10, "", std::string(35, ' ')},
        {"the last width with two spaces", 76, std::string(76, 'w'), "  " + std::string(76, 'w')},
        {"one space from 77 on", 77, "verse", " verse"},
        {"a store as wide as the screen", 80, "verse", " verse"},
        {"a store wider than the screen", 99, "verse", " verse"},
        {"control bytes and high bytes go as stored", 10, "a\tb\x1b[2J\xff",
         std::string(35, ' ') + "a\tb\x1b[2J\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::ostringstream out;
        program::write_indented(out, c.line, c.howwide);
        EXPECT_EQ(out.str(), c.written);
        // If a field width were still set on the stream, this bar would come out padded.
        out << "|";
        EXPECT_EQ(out.str(), c.written + "|") << "the field does not outlast the line";
    }
}

TEST(Page, WriteIndentedWritesTheSameIndentationForEveryLineOfARun) {
    std::ostringstream out;
    for (const char* line : {"a much longer verse line", "short", ""}) {
        // 24 is the length of the first line, so each line gets (80 - 24) / 2 = 28 spaces; "short"
        // is not centred by its own length. The line break is left to the caller.
        program::write_indented(out, line, 24);
        out << '\n';
    }
    EXPECT_EQ(out.str(), std::string(28, ' ') + "a much longer verse line\n" +
                             std::string(28, ' ') + "short\n" + std::string(28, ' ') + "\n");
}

}  // namespace
