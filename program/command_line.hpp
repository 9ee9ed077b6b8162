// The command line every program reads before it touches the terminal or opens a window:
// --help (-h), --version, and an optional verse file in place of mirt.dta.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace program {

// What a program's --help says of it, apart from what all four share.
struct ProgramText {
    std::string_view name;           // the program's own name, used in every message
    std::string_view shows;          // what the program shows: one paragraph
    std::string_view character_set;  // the set its verse is stored in
    std::string_view keys;           // the keys and what they do: one paragraph
    std::string_view exit_status;    // the statuses beyond Escape's, the open's and usage's
};

struct Command {
    enum class Action { run, help, version, usage_error };
    Action action = Action::run;
    // The verse file operand, when one was given.
    std::optional<std::string> verse_file;
    // The option or operand a usage error is about.
    std::string culprit;
};

// Reads the arguments that follow the program's name, UTF-8 strings as a platform hands them
// over. Options may stand anywhere before "--", and the first one decides: --help (or -h),
// --version, or an unknown option, which is a usage error. Everything after "--" is an operand, so
// a file whose name starts with '-' can be named; a lone "-" is an operand too, the file of that
// name (the keyboard, not the verse, comes from standard input). More than one operand is a usage
// error.
Command parse_command_line(std::span<const char* const> arguments);

// The texts the options print: the usage; the version, copyright and licence; and the one line
// of a usage error.
std::string help_text(const ProgramText& program);
std::string version_text(const ProgramText& program);
std::string usage_error_text(const ProgramText& program, const Command& command);

// Reads the command line of this process: prints the help or the version on standard output
// and ends it with status 0 (1 when that output fails), or a usage error on standard error and
// ends it with status 2; otherwise returns the verse file to read (mirt.dta when no operand was
// given).
std::string read_command_line(const ProgramText& program, int argc, const char* const* argv);

}  // namespace program
