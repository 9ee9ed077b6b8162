// The verse loader of the three programs that share one store.
#pragma once

namespace program {

// The verse file, opened by its relative name in the current directory.
inline constexpr const char* verse_file_name = "mirt.dta";

// Loads the verse file into the process store and seeds the generator. When the file cannot
// be opened it reports so on the error stream, waits for one key and ends the process with
// status 1.
void prep();

}  // namespace program
