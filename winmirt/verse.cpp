/*
 * Owns the state that loading and paging share, and fills it in a fixed order: reset, open, read,
 * close, seed, with each failure ending the process before the next step.
 */
#include "winmirt/verse.hpp"

#include <cstdlib>
#include <iostream>

#include "console/charset/windows_1252.hpp"
#include "console/file_source.hpp"
#include "core/eighty_column_reader.hpp"
#include "winmirt/runtime_error.hpp"

namespace winmirt {

core::EightyColumnStore lines;
core::EightyColumnGenerator generator;
bool nomore = false;

void loadverse(const std::string& verse_file) {
    // Lines occupy slots 1 to lncntr - 1, the range showpage draws from, so 1 means an empty
    // store.
    lines.lncntr = 1;
    lines.howwide = 1;
    nomore = false;
    const int fd = console::open_for_reading(verse_file.c_str());
    if (fd < 0) {
        std::cout << "File not found\r\n" << std::flush;
        std::exit(1);
    }
    console::FileSource file(fd);
    if (const int error =
            core::load_eighty_column_lines(file, lines, console::charset::windows_1252_code);
        error != 0) {
        runtime_error(error, LoadStep::reading, file.position());
    }
    if (const int error = file.close(); error != 0) {
        runtime_error(error, LoadStep::closing, file.position());
    }
    core::seed_from_time_of_day(generator);
}

}  // namespace winmirt
