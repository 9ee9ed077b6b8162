// The four built programs as the end-to-end tests take them in turn, and the signs on a
// terminal that one of them awaits the key for its page or, a window, has ended its run.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "tests/support/terminal_screen.hpp"

namespace testing_support {

struct BuiltProgram {
    const char* name;
    bool window;  // a text window, which stays after the run, inactive, until it is closed
};

inline constexpr BuiltProgram built_programs[] = {
    {"mirtcolor", false}, {"mirtc", false}, {"mirtcwin", true}, {"winmirt", true}};

// The program's name as the test's name and its failures show it.
void PrintTo(const BuiltProgram& program, std::ostream* out);
std::string built_program_name(const testing::TestParamInfo<BuiltProgram>& row);

// "more?" alone on the cursor's row with the cursor just after it, wherever the page ends: on
// a terminal of any size.
bool shows_prompt_at_cursor(const TerminalScreen& screen);

// A text window's title once its run has ended and it waits, inactive, to be closed.
bool shows_inactive_title(const TerminalScreen& screen);

}  // namespace testing_support
