/*
 * Runs control_free over a table of byte strings and compares whole results. A character whose
 * UTF-8 form holds a byte in 0x80-0x9F becomes one '?' as a whole, so E2 80 9C gives one mark,
 * while the unfinished E2 9B keeps its E2 and loses only the 9B.
 */
#include "core/control_free.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using core::control_free;

TEST(ControlFree, EveryControlOfAnyEncodingBecomesAQuestionMark) {
    const struct {
        const char* label;
        // A std::string, so that a case can hold a zero byte by giving its length, as the 3 does
        // for "a\0b".
        std::string text;
        std::string shown;
    } cases[] = {
        {"plain path", "/usr/bin/mirtcwin", "/usr/bin/mirtcwin"},
        {"empty", "", ""},
        {"C0 controls and DEL", "a\x1b]2;x\x07\t\r\n\177b", "a?]2;x?????b"},
        {"a zero byte", std::string("a\0b", 3), "a?b"},
        {"raw C1 bytes", "a\2332J\235\200\237b", "a?2J???b"},
        {"C1 controls in UTF-8, one mark each", "a\302\2332J\302\235b", "a?2J?b"},
        // An 8-bit terminal reads these bytes as C1 controls, whatever character they belong to.
        {"UTF-8 characters with a byte in 0x80-0x9F", "\xe2\x80\x9cq\xd0\x90 \xe2\x82\xac",
         "?q? ?"},
        {"UTF-8 characters without one", "caf\xc3\xa9 \xc3\xb6 \xe2\xb4\xb0 \xf0\xaa\xaa\xaa",
         "caf\xc3\xa9 \xc3\xb6 \xe2\xb4\xb0 \xf0\xaa\xaa\xaa"},
        {"8-bit text", "\xe9t\xe9 \xa0\xff", "\xe9t\xe9 \xa0\xff"},
        {"a lead byte cut short before a C1 byte", "\xe2\x9b", "\xe2?"},
        {"a lead byte at the end", "ab\xc3", "ab\xc3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(control_free(c.text), c.shown);
    }
}

}  // namespace
