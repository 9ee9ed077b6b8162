/*
 * Makes a uniquely named directory under the system's temporary path, writes and reads whole files
 * there unchanged, and deletes the tree with the object.
 */
#include "tests/support/scratch_directory.hpp"

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace testing_support {

namespace {

std::string file_path(const std::string& directory, std::string_view name) {
    return directory + "/" + std::string(name);
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
    std::string name_template = std::filesystem::temp_directory_path() / "mirt-test-XXXXXX";
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real name
    // afterwards.
    if (mkdtemp(name_template.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + name_template);
    }
    path_ = name_template;
}

ScratchDirectory::~ScratchDirectory() {
    std::error_code ignored;
    // The overload with an error code does not throw on a failed removal; an exception leaving a
    // destructor would end the test program.
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDirectory::write(std::string_view name, std::string_view bytes) const {
    const std::string path = file_path(path_, name);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out errors the buffer would hide, and lets a program started next see
    // the bytes.
    if (!file.flush()) throw std::runtime_error("cannot write " + path);
    return path;
}

std::string ScratchDirectory::read(std::string_view name) const {
    const std::string path = file_path(path_, name);
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace testing_support
