// The runtime error report: the way winmirt ends when the operating system fails it after the
// verse file has been opened.
#pragma once

#include <cstdint>
#include <string>

namespace winmirt {

// The step of loading at which the error came; it is the first group of the reported location.
enum class LoadStep : std::uint16_t { reading = 1, closing = 2 };

// "Runtime error NNN at SSSS:OOOO.": the error number in three decimal digits, then the step
// and the position in the verse file (modulo 10000h) in upper-case hexadecimal.
std::string runtime_error_text(int error_number, LoadStep step, std::uint64_t position);

// Shows the report (a modal message box on a desktop, one line on the error output of the
// terminal otherwise) and ends the process with the error number as its status. No text window
// exists yet, so none is left behind.
[[noreturn]] void runtime_error(int error_number, LoadStep step, std::uint64_t position);

}  // namespace winmirt
