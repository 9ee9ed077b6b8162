#include "program/prep.hpp"

#include <cstdlib>
#include <iostream>

#include "console/conio.hpp"
#include "console/file_source.hpp"
#include "core/draw.hpp"
#include "core/line_store.hpp"
#include "core/verse_reader.hpp"

namespace program {

using console::FileSource;
using console::open_for_reading;
using core::store;

void prep() {
    store.lncntr = 1;
    store.howwide = 1;
    core::nomore = 0;
    const int fd = open_for_reading(verse_file_name);
    if (fd < 0) {
        std::cerr << "Could not open mirt.dta" << std::endl;
        console::getch();
        std::exit(1);
    }
    FileSource file(fd);
    core::load_lines(file, store);
    file.close();
    core::randomize();
}

}  // namespace program
