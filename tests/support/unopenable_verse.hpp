// The verse files a program cannot open, each made in a scratch folder: the one table every
// program's report of an open failure is checked against.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include "tests/support/scratch_directory.hpp"

namespace testing_support {

struct UnopenableVerse {
    const char* label;
    void (*make)(const ScratchDirectory& directory);
};

// Each fails to open for every user, root included.
inline constexpr std::array<UnopenableVerse, 3> unopenable_verse_files() {
    return {{
        {"missing", [](const ScratchDirectory&) {}},
        {"a directory named mirt.dta",
         [](const ScratchDirectory& d) { ::mkdir((d.path() + "/mirt.dta").c_str(), 0755); }},
        {"a symbolic link to itself",
         [](const ScratchDirectory& d) {
             ::symlink("mirt.dta", (d.path() + "/mirt.dta").c_str());
         }},
    }};
}

}  // namespace testing_support
