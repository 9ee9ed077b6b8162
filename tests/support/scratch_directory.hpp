// A fresh directory for one test: the place a program runs, with its verse file and its output
// files. The directory and everything in it are removed when the object goes.
#pragma once

#include <string>
#include <string_view>

namespace testing_support {

class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }
    // Creates or replaces the file `name` with exactly these bytes; returns its full path.
    std::string write(std::string_view name, std::string_view bytes) const;
    // The bytes of the file `name`, for files a program wrote.
    std::string read(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace testing_support
