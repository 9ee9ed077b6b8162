// mirtc as a batch tool, on any platform's build: the keys piped in with the pages each run
// shows, and the check of the file of pages it writes.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct BatchKeys {
    const char* label;
    std::string keys;  // the bytes piped into standard input
    int pages;         // the pages the run shows
};

// Escape at once and after other keys, a two-code key, 0 then 27, Ctrl+C, the end of the input.
const std::vector<BatchKeys>& batch_key_cases();

// Checks the file a run of `count` pages of numbered_verse(98) writes: each page's 24 lines,
// indented by 35, with CR LF, and each prompt in front of the next page's first line; the last
// prompt ends the file.
void expect_batch_pages(const std::string& pages, int count);

}  // namespace testing_support
