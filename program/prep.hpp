// The verse loader of the three programs that share one store.
#pragma once

#include <string>

#include "core/verse_encoding.hpp"

namespace program {

// The verse file, opened by its relative name in the current directory.
inline constexpr const char* verse_file_name = "mirt.dta";

// Loads the verse file (verse_file_name, or the one the command line named) into the process
// store, its UTF-8 lines in the program's character set, and seeds the generator. When the file
// cannot be opened it reports so on the error stream, naming it, waits for one key and ends the
// process with status 1.
void prep(const std::string& verse_file, core::CharacterCode code);

}  // namespace program
