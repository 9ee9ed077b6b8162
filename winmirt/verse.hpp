// winmirt's own verse store, its generator and its loader.
#pragma once

#include "core/winmirt_generator.hpp"
#include "core/winmirt_store.hpp"

namespace winmirt {

// The store of this process: 100 slots of at most 80 characters, with lncntr and howwide.
extern core::EightyColumnStore lines;
extern core::EightyColumnGenerator generator;
// The stop flag of the page loop: loadverse clears it, a page that reads Escape sets it.
extern bool nomore;

// Loads the verse file into the store and seeds the generator from the time of day. When the
// file cannot be opened it says "File not found" in the text window and ends the program with
// status 1; an error of the operating system after the open ends it through the runtime error
// report.
void loadverse();

}  // namespace winmirt
