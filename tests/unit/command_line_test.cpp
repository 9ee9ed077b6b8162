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

// The arguments exclude the program's own name: {"poems.txt"} makes poems.txt the verse file.
Command parse(const std::vector<const char*>& arguments) {
    return program::parse_command_line(arguments);
}

// The usage errors and the version line expected below begin with the name in the first field.
constexpr program::ProgramText sample{
    "mirtc", "Shows pages.", "code page 437", "Keys: any key.", "",
};

// The rows fix which finding wins. The first option decides, so {"-x", "--help"} is a usage error
// and {"--version", "--help"} is the version. A surplus file yields to a later option: {"a", "b"}
// is an error, but {"a", "b", "--help"} is help. After the first "--" each argument is a file
// name, even "--help" or another "--".
TEST(CommandLine, ReadsOptionsAndTheVerseFile) {
    const struct {
        const char* label;
        std::vector<const char*> arguments;
        Action action;
        // No value means that no file was named, which differs from "", a name given as an empty
        // argument. Help, version and usage errors carry no file, even when one came first, as in
        // {"poems.txt", "-h"}.
        std::optional<std::string> verse_file;
        // The whole argument at fault, so "-hv" and not "v"; of two files it is the second. It is
        // empty when the action is not a usage error.
        std::string culprit;
    } cases[] = {
        {"nothing", {}, Action::run, std::nullopt, ""},
        {"a verse file", {"poems.txt"}, Action::run, "poems.txt", ""},
        {"a path", {"../verse/old poems.dta"}, Action::run, "../verse/old poems.dta", ""},
        {"an empty name is a file name too", {""}, Action::run, "", ""},
        {"a lone dash is a file name", {"-"}, Action::run, "-", ""},
        {"--help", {"--help"}, Action::help, std::nullopt, ""},
        {"-h", {"-h"}, Action::help, std::nullopt, ""},
        {"-h after the file", {"poems.txt", "-h"}, Action::help, std::nullopt, ""},
        {"--version", {"--version"}, Action::version, std::nullopt, ""},
        {"an option after the file", {"poems.txt", "--help"}, Action::help, std::nullopt, ""},
        {"the first option decides", {"--version", "--help"}, Action::version, std::nullopt, ""},
        {"an unknown long option", {"--colour"}, Action::usage_error, std::nullopt, "--colour"},
        {"an unknown short option", {"-v"}, Action::usage_error, std::nullopt, "-v"},
        {"short options do not combine", {"-hv"}, Action::usage_error, std::nullopt, "-hv"},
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
    // The last case splits its literal because a hex escape takes every hex digit that follows:
    // "\x9b1m" would read the 1 as part of the escape. Its bytes ESC and 0x9B each become one '?',
    // which turns the argument into "-?[2J?1m".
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(program::usage_error_text(sample, parse(c.arguments)), c.line);
    }
}

TEST(CommandLine, TheHelpNamesTheProgramItsFileItsKeysAndItsStatuses) {
    // Unlike the sample above, this text fills the last field, an exit status of its own that the
    // help must list beside the common ones.
    constexpr program::ProgramText window{
        "winmirt",          "Shows pages in a window.",
        "Windows-1252",     "Keys: Escape ends the run.",
        "255 after Ctrl+C",
    };
    const std::string help = program::help_text(window);
    // The paragraphs are wrapped to the terminal's width, so look for the words across lines.
    std::string flowing = help;
    // Each line end becomes exactly one space, so a phrase split by the wrapping is found only if
    // the next line starts without an indent.
    std::replace(flowing.begin(), flowing.end(), '\n', ' ');
    for (const char* part :
         {"Usage: winmirt [FILE]", "winmirt --help | --version", "Shows pages in a window.",
          "mirt.dta", "UTF-8", "Windows-1252", "Keys: Escape ends the run.", "0 after Escape",
          "1 when the verse file cannot be opened", "2 for a wrong command line",
          "255 after Ctrl+C", "--help", "--version"}) {
        EXPECT_NE(flowing.find(part), std::string::npos) << part << " is missing from\n" << help;
    }
    std::size_t line_start = 0;
    while (line_start < help.size()) {
        const std::size_t line_end = help.find('\n', line_start);
        // This must stop the test: with npos, line_start would become npos + 1, which wraps to 0,
        // and the loop would start over without end.
        ASSERT_NE(line_end, std::string::npos) << "the help ends with a line end";
        // The length leaves out the line end, so a line may hold at most 79 bytes.
        EXPECT_LT(line_end - line_start, 80u) << help.substr(line_start, line_end - line_start);
        line_start = line_end + 1;
    }
}

// As GNU programs print it: the name and version on the first line, which scripts read, then the
// copyright, the licence's name, and what the licence allows.
TEST(CommandLine, TheVersionIsTheNameTheBuildsVersionTheCopyrightAndTheLicence) {
    const std::string text = program::version_text(sample);
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        // Stops the test for the same reason as in the help: npos + 1 is 0, and the loop would
        // collect the first lines again and again.
        ASSERT_NE(end, std::string::npos) << "every line ends with a line end\n" << text;
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // An assertion, not an expectation, because the checks below index lines[0] to lines[4].
    ASSERT_EQ(lines.size(), 5u) << text;
    EXPECT_TRUE(lines[0].starts_with("mirtc ")) << lines[0];
    // "mirtc " is six characters long, so the rest of the line is the version, which may hold
    // digits and dots only.
    EXPECT_EQ(lines[0].substr(6).find_first_not_of("0123456789."), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[1].starts_with("Copyright (C) 2026 The mirt developers")) << lines[1];
    EXPECT_EQ(lines[2], "License MIT: the MIT License.");
    EXPECT_EQ(lines[3], "This is free software: you are free to change and redistribute it.");
    EXPECT_EQ(lines[4], "There is NO WARRANTY, to the extent permitted by law.");
}

}  // namespace
