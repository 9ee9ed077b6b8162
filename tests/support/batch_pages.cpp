/*
 * Pairs piped key bytes with the pages they should produce, and walks a written page file from
 * front to back with one moving offset, so a missing or extra byte fails at the page and line
 * where it occurs.
 */
#include "tests/support/batch_pages.hpp"

#include <gtest/gtest.h>

namespace testing_support {

const std::vector<BatchKeys>& batch_key_cases() {
    static const std::vector<BatchKeys> cases = {
        {"Escape at once", "\x1b", 1},
        {"two keys then Escape", "ab\x1b", 3},
        {"a two-code key counts once", std::string("\0\x48", 2) + "\x1b", 2},
        {"0 then 27 ends the run", std::string("\0\x1b", 2) + "x", 1},
        {"Ctrl+C pages on", "\x03\x1b", 2},
        {"end of input ends the run", "xy", 3},
        {"no keys at all", "", 1},
    };
    return cases;
}

void expect_batch_pages(const std::string& pages, int count) {
    const std::string line = std::string(35, ' ') + "verse 1";
    std::size_t at = 0;
    for (int page = 0; page < count; ++page) {
        for (int row = 0; row < 24; ++row) {
            SCOPED_TRACE(testing::Message() << "page " << page << " line " << row);
            if (page > 0 && row == 0) {
                ASSERT_EQ(pages.compare(at, 5, "more?"), 0) << pages.substr(at, 60);
                at += 5;
            }
            ASSERT_EQ(pages.compare(at, line.size(), line), 0) << pages.substr(at, 60);
            // The fixed text stops after "verse 1"; the 3 skips the last digits of numbers such as
            // 1001, so the same comparison fits every line.
            at += line.size() + 3;
            ASSERT_EQ(pages.compare(at, 2, "\r\n"), 0);
            at += 2;
        }
    }
    // Comparing the whole remainder also catches an extra page or stray bytes after the last
    // prompt.
    EXPECT_EQ(pages.substr(at), "more?");
}

}  // namespace testing_support
