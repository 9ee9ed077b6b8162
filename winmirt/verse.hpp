// winmirt's own verse store, its generator and its loader.
#pragma once

#include <string>

#include "core/eighty_column_generator.hpp"
#include "core/eighty_column_store.hpp"

namespace winmirt {

// The store of this process: 100 slots of at most 80 characters, with lncntr and howwide.
extern core::EightyColumnStore lines;
extern core::EightyColumnGenerator generator;
// The stop flag of the page loop: loadverse clears it, a page that reads Escape sets it.
extern bool nomore;

// Loads the verse file (mirt.dta, or the one the command line named) into the store, its UTF-8
// lines in Windows-1252, and seeds the generator from the time of day. When the file cannot be
// opened it says "File not found" in the text window and ends the program with status 1; an
// error of the operating system after the open ends it through the runtime error report.
void loadverse(const std::string& verse_file);

}  // namespace winmirt
