// The command line on Windows, split by the system's rules into UTF-8 arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/arguments.hpp"
#include "console/win32/arguments.hpp"

namespace {

// Checks how a Windows command line becomes UTF-8 arguments: arguments_of() splits a given wide
// string, and program_arguments() does the same job for the running process.
TEST(Win32Arguments, CommandLinesSplitIntoUtf8Arguments) {
    struct Case {
        const char* label;
        const wchar_t* command_line;
        std::vector<std::string> arguments;
    };
    // A backslash directly before a quote makes the quote part of the argument, so a\"b gives a"b.
    // Backslashes before anything else stay as they are, which is why c\\d keeps both.
    const std::vector<Case> cases = {
        {"the program alone", L"mirtc.exe", {"mirtc.exe"}},
        {"words", L"mirtc.exe -x verse.dta", {"mirtc.exe", "-x", "verse.dta"}},
        {"a quoted name with a blank",
         L"mirtc.exe \"my verse.dta\"",
         {"mirtc.exe", "my verse.dta"}},
        {"characters outside any ANSI code page",
         L"mirtc.exe \u00e9t\u00e9-\u20ac-\u4e2d.dta",
         {"mirtc.exe", "\xc3\xa9t\xc3\xa9-\xe2\x82\xac-\xe4\xb8\xad.dta"}},
        {"backslashes before a quote",
         L"mirtc.exe \"a\\\"b\" c\\\\d",
         {"mirtc.exe", "a\"b", "c\\\\d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(console::win32::arguments_of(c.command_line), c.arguments);
    }
}

TEST(Win32Arguments, TheProcessHasItsOwnNameFirstWhateverMainGot) {
    const char* const narrow[] = {"elsewhere.exe", "x"};
    const std::vector<std::string> arguments = console::program_arguments(2, narrow);
    ASSERT_FALSE(arguments.empty());
    // The name found is that of this test program, not "elsewhere.exe", so the passed array was
    // not the source.
    EXPECT_NE(arguments.front().find("win32_arguments_test"), std::string::npos);
}

}  // namespace
