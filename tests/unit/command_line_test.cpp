// The command line of the four programs: options, the verse file operand, usage errors.
#include "program/command_line.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using program::Command;
using Action = Command::Action;

// The list holds the arguments alone, without the program's name in front: an empty list stands
// for a program started with no arguments.
Command parse(const std::vector<const char*>& arguments) {
    return program::parse_command_line(arguments);
}

constexpr program::ProgramText sample{
    "mirtc", "Shows pages.", "code page 437", "Keys: any key.", "",
};

// The first option met decides, even after a file name, and "--" turns everything behind it into
// file names. So {"-x", "--help"} is an error about "-x", while {"a", "b", "--help"} gives the
// help: a surplus file becomes an error only if no option settles the matter.
TEST(CommandLine, ReadsOptionsAndTheVerseFile) {
    const struct {
        const char* label;
        std::vector<const char*> arguments;
        Action action;
        // No value means that no file was named, which differs from an empty name: {""} gives "",
        // but {"--"} gives nothing.
        std::optional<std::string> verse_file;
        // The argument as it was typed, value included: "--help=all" is reported whole, not cut at
        // the equals sign. It stays empty unless the action is usage_error.
        std::string culprit;
    } cases[] = {
        {"nothing", {}, Action::run, std::nullopt, ""},
        {"a verse file", {"poems.txt"}, Action::run, "poems.txt", ""},
        {"a path", {"../verse/old poems.dta"}, Action::run, "../verse/old poems.dta", ""},
        {"an empty name is a file name too", {""}, Action::run, "", ""},
        {"a lone dash is a file name", {"-"}, Action::run, "-", ""},
        {"--help", {"--help"}, Action::help, std::nullopt, ""},
        {"--version", {"--version"}, Action::version, std::nullopt, ""},
        {"an option after the file", {"poems.txt", "--help"}, Action::help, std::nullopt, ""},
        {"the first option decides", {"--version", "--help"}, Action::version, std::nullopt, ""},
        {"an unknown long option", {"--colour"}, Action::usage_error, std::nullopt, "--colour"},
        {"an unknown short option", {"-h"}, Action::usage_error, std::nullopt, "-h"},
        {"an option with a value", {"--help=all"}, Action::usage_error, std::nullopt, "--help=all"},
        {"an unknown option before --help",
         {"-x", "--help"},
         Action::usage_error,
         std::nullopt,
         "-x"},
        {"-- ends the options", {"--", "--help"}, Action::run, "--help", ""},
        {"-- before a dash name", {"--", "-"}, Action::run, "-", ""},
        {"a second -- is a file name", {"--", "--"}, Action::run, "--", ""},
        {"-- alone", {"--"}, Action::run, std::nullopt, ""},
        {"two files", {"a.txt", "b.txt"}, Action::usage_error, std::nullopt, "b.txt"},
        {"two files after --", {"--", "a", "b"}, Action::usage_error, std::nullopt, "b"},
        {"--help wins over a second file", {"a", "b", "--help"}, Action::help, std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Command command = parse(c.arguments);
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.verse_file, c.verse_file);
        EXPECT_EQ(command.culprit, c.culprit);
    }
}

// The culprit is shown with every character a terminal could obey as a control made '?'.
TEST(CommandLine, AUsageErrorIsOneLineNamingTheCulpritAndPointingAtHelp) {
    // The last culprit is written as two literals because a hex escape takes in every hex digit
    // that follows: "\x9b1m" would read the 1 as part of the escape. Its ESC and its byte 0x9B
    // each become one '?', and the harmless "[2J" and "1m" remain.
    const struct {
        std::vector<const char*> arguments;
        std::string line;
    } cases[] = {
        {{"--colour"}, "mirtc: unknown option '--colour'; see 'mirtc --help'\n"},
        {{"a", "b"}, "mirtc: one verse file only, not also 'b'; see 'mirtc --help'\n"},
        {{"-\x1b[2J\x9b"
          "1m"},
         "mirtc: unknown option '-?[2J?1m'; see 'mirtc --help'\n"},
    };
    // The arguments go through the real parser first, so this also checks that the action and
    // culprit it leaves are enough to choose between the two messages.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(program::usage_error_text(sample, parse(c.arguments)), c.line);
    }
}

// Uses a text of its own with the last field filled in, so that the extra exit status can be
// looked for in the help as well.
TEST(CommandLine, TheHelpNamesTheProgramItsFileItsKeysAndItsStatuses) {
    constexpr program::ProgramText window{
        "winmirt",          "Shows pages in a window.",
        "Windows-1252",     "Keys: Escape ends the run.",
        "255 after Ctrl+C",
    };
    const std::string help = program::help_text(window);
    // The paragraphs are wrapped to the terminal's width, so look for the words across lines.
    std::string flowing = help;
    // Each line end becomes exactly one space, so a phrase broken between two words still matches
    // as long as the next line is not indented.
    std::replace(flowing.begin(), flowing.end(), '\n', ' ');
    for (const char* part :
         {"Usage: winmirt [FILE]", "winmirt --help | --version", "Shows pages in a window.",
          "mirt.dta", "UTF-8", "Windows-1252", "Keys: Escape ends the run.", "0 after Escape",
          "1 when the verse file cannot be opened", "2 for a wrong command line",
          "255 after Ctrl+C", "--help", "--version"}) {
        EXPECT_NE(flowing.find(part), std::string::npos) << part << " is missing from\n" << help;
    }
    // Walks the help line by line. A line may have at most 79 bytes before its line end, and the
    // last line needs a line end too, or the search finds none and the test stops here.
    std::size_t line_start = 0;
    while (line_start < help.size()) {
        const std::size_t line_end = help.find('\n', line_start);
        ASSERT_NE(line_end, std::string::npos) << "the help ends with a line end";
        EXPECT_LT(line_end - line_start, 80u) << help.substr(line_start, line_end - line_start);
        line_start = line_end + 1;
    }
}

TEST(CommandLine, TheVersionLineIsTheNameAndTheBuildsVersion) {
    const std::string line = program::version_text(sample);
    EXPECT_EQ(line.rfind("mirtc ", 0), 0u) << line;
    EXPECT_EQ(line.back(), '\n');
    // The name and its space take 6 characters and the line end 1, so the version is what is left:
    // a line "mirtc 1.2\n" has 10 characters, and substr(6, 3) gives "1.2". Only digits and dots
    // may stand there.
    EXPECT_EQ(line.substr(6, line.size() - 7).find_first_not_of("0123456789."), std::string::npos)
        << line;
}

}  // namespace
