#include "console/posix/program_file.hpp"

#include <unistd.h>

#include <cstddef>

namespace console::posix {

std::string program_file_path() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}

}  // namespace console::posix
