/*
 * Resets the shared store, fills it from the verse file and then seeds the generator, or ends the
 * process when the open fails.
 */
#include "program/prep.hpp"

#include <cstdlib>
#include <iostream>

#include "console/console.hpp"
#include "console/file_source.hpp"
#include "console/outside_text.hpp"
#include "core/draw.hpp"
#include "core/line_store.hpp"
#include "core/verse_reader.hpp"

namespace program {

using console::FileSource;
using console::open_for_reading;
using core::store;

void prep(const std::string& verse_file, core::CharacterCode code) {
    // Reset before load_lines gets the store, so a second call does not start from the first one's
    // count and width.
    store.lncntr = 1;
    store.howwide = 1;
    core::nomore = 0;
    const int fd = open_for_reading(verse_file.c_str());
    if (fd < 0) {
        // The name is outside input, shown in the characters the user wrote it in.
        std::cerr << "Could not open " << console::OutsideText{verse_file, code} << std::endl;
        console::getch();
        std::exit(1);
    }
    FileSource file(fd);
    core::load_lines(file, store, code);
    file.close();
    core::randomize();
}

}  // namespace program
