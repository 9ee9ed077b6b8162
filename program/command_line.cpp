/*
 * Turns the program's arguments into the path of the verse file, or ends the process with a
 * message. read_command_line() drives it: it fetches the arguments, drops the program name and has
 * parse_command_line() judge the rest, which prints nothing and only returns a Command. For help,
 * version and usage errors a text is built from the program's ProgramText, written out, and the
 * process exits. Only a command line that asks for a run returns to the caller, so that call
 * belongs before any console or window is started.
 */
#include "program/command_line.hpp"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "console/arguments.hpp"
#include "console/message_streams.hpp"
#include "core/control_free.hpp"
#include "program/prep.hpp"
#include "program/version.hpp"

namespace program {

namespace {

constexpr std::string_view end_of_options = "--";

// A lone "-" is an operand, and so is an empty argument; the size test also keeps front() off an
// empty view.
bool is_option(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

// The first option met decides at once: "a b --help" gives help, but "--bad --help" is a usage
// error about "--bad".
Command parse_command_line(std::span<const char* const> arguments) {
    Command command;
    int operands = 0;
    bool options_ended = false;
    for (const char* const argument_text : arguments) {
        const std::string_view argument(argument_text);
        // Only the first "--" is dropped. A second one is an operand, so "-- --" names a file
        // called "--".
        if (!options_ended && argument == end_of_options) {
            options_ended = true;
        } else if (!options_ended && is_option(argument)) {
            if (argument == "--help" || argument == "-h") {
                return {Command::Action::help, std::nullopt, {}};
            }
            if (argument == "--version") return {Command::Action::version, std::nullopt, {}};
            return {Command::Action::usage_error, std::nullopt, std::string(argument)};
        } else if (++operands == 1) {
            command.verse_file = argument;
        } else if (command.culprit.empty()) {
            // Keeps the first operand too many: for "a b c" the message names b.
            command.culprit = argument;
        }
    }
    // Options are looked for in every argument first, so "--help" wins over a second operand.
    if (operands > 1) return {Command::Action::usage_error, std::nullopt, command.culprit};
    return command;
}

namespace {

constexpr std::size_t help_width = 78;

// A paragraph broken into lines of at most help_width characters, at blanks.
std::string wrapped(std::string_view paragraph) {
    std::string text;
    std::size_t line_length = 0;
    while (!paragraph.empty()) {
        // The last word has no blank after it; find() then gives npos, which min() turns into the
        // paragraph's end.
        const std::size_t word_end = std::min(paragraph.find(' '), paragraph.size());
        const std::string_view word = paragraph.substr(0, word_end);
        // The 1 is the blank before the word: after 70 characters a word of 7 still fits, making
        // 78, while one of 8 starts a new line. A word longer than the width gets its own line,
        // uncut.
        if (line_length > 0 && line_length + 1 + word.size() > help_width) {
            text += '\n';
            line_length = 0;
        } else if (line_length > 0) {
            text += ' ';
            ++line_length;
        }
        text += word;
        line_length += word.size();
        // Skips the blank as well, but never more than is left, which remove_prefix() requires.
        paragraph.remove_prefix(std::min(word_end + 1, paragraph.size()));
    }
    return text + "\n\n";
}

}  // namespace

std::string help_text(const ProgramText& program) {
    const std::string name(program.name);
    const std::string set(program.character_set);
    // A program's own statuses go in before the full stop, after "; ". An empty exit_status, as in
    // mirtcolor, adds nothing.
    const std::string statuses =
        "Exit status: 0 after Escape; 1 when the verse file cannot be opened; 2 for a wrong "
        "command line" +
        (program.exit_status.empty() ? "" : "; " + std::string(program.exit_status)) + ".";
    // The option list stays out of wrapped(), which would drop the blanks at its start and count
    // on across its line breaks.
    return "Usage: " + name + " [FILE]\n" +                //
           "       " + name + " --help | --version\n\n" +  //
           wrapped(program.shows) +
           wrapped(
               "FILE is the verse file, one verse line per line; without it the program "
               "reads mirt.dta in the current folder. A file written in UTF-8 is shown in " +
               set + ", with '?' for a character " + set +
               " lacks; any other file is shown byte for byte, as written.") +
           wrapped(program.keys) + wrapped(statuses) +
           "Options:\n"
           "  -h, --help  show this help and end\n"
           "  --version   show the program's name, version, copyright and licence and end\n"
           "  --          take every argument after it as FILE, even one starting with -\n";
}

std::string version_text(const ProgramText& program) {
    return std::string(program.name) + " " + version + "\n" +           //
           "Copyright (C) " + copyright + ".\n" +                       //
           "License " + licence + ": the " + licence + " License.\n" +  //
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::string usage_error_text(const ProgramText& program, const Command& command) {
    const std::string name(program.name);
    // The argument is outside input, shown with the controls a terminal could obey made '?'.
    const std::string culprit = core::control_free(command.culprit);
    const std::string problem = is_option(command.culprit)
                                    ? "unknown option '" + culprit + "'"
                                    : "one verse file only, not also '" + culprit + "'";
    return name + ": " + problem + "; see '" + name + " --help'\n";
}

namespace {

// The flush comes before the stream is tested, because a failed write may show only when the
// buffer goes out; the status is then 1.
[[noreturn]] void print_and_end(const std::string& text) {
    std::cout << text << std::flush;
    std::exit(std::cout ? 0 : 1);
}

}  // namespace

std::string read_command_line(const ProgramText& program, int argc, const char* const* argv) {
    const std::vector<std::string> arguments = console::program_arguments(argc, argv);
    std::vector<const char*> pointers;
    // The pointers lead into the strings of arguments, which must stay alive and unchanged while
    // words is in use.
    for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
    const std::span<const char* const> words(pointers);
    // With no arguments at all there is no program name to skip, and subspan(1) of an empty span
    // is undefined.
    const Command command = parse_command_line(words.empty() ? words : words.subspan(1));
    // For a run the streams are left alone, as each program starts its own console or window
    // afterwards.
    if (command.action != Command::Action::run) console::open_message_streams();
    switch (command.action) {
        case Command::Action::help:
            // No break is needed: print_and_end() does not return.
            print_and_end(help_text(program));
        case Command::Action::version:
            print_and_end(version_text(program));
        case Command::Action::usage_error:
            std::cerr << usage_error_text(program, command) << std::flush;
            std::exit(2);
        case Command::Action::run:
            break;
    }
    // The default name stands in only when no operand was given; an empty argument counts as given
    // and is returned as it is.
    return command.verse_file.value_or(verse_file_name);
}

}  // namespace program
