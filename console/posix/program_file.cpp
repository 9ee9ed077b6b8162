/*
 * Reads the running program's path from /proc and takes its name from the part after the last
 * slash.
 */
#include "console/posix/program_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <string_view>

#include "console/control_free.hpp"

namespace console::posix {

std::string program_file_path() {
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    path.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return path;
}

std::string program_name() {
    const std::string path = program_file_path();
    // The view points into path, so path has to stay alive until control_free has run.
    std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    if (name.empty()) name = program_invocation_short_name;
    return control_free(name);
}

}  // namespace console::posix
