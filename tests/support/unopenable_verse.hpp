// The verse files a program cannot open, each made in a scratch folder: the one table every
// program's report of an open failure is checked against.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "tests/support/scratch_directory.hpp"

namespace testing_support {

struct UnopenableVerse {
    const char* label;
    void (*make)(const ScratchDirectory& directory);
};

// No mirt.dta, a folder of that name, and a file without read permission. Root reads every
// file, so the last case tells nothing when run as root and is left out then.
inline std::vector<UnopenableVerse> unopenable_verse_files() {
    std::vector<UnopenableVerse> cases = {
        {"missing", [](const ScratchDirectory&) {}},
        {"a directory named mirt.dta",
         [](const ScratchDirectory& d) { ::mkdir((d.path() + "/mirt.dta").c_str(), 0755); }},
    };
    if (::geteuid() != 0) {
        cases.push_back({"unreadable", [](const ScratchDirectory& d) {
                             ::chmod(d.write("mirt.dta", "line\r\n").c_str(), 0);
                         }});
    }
    return cases;
}

}  // namespace testing_support
