/*
 * Copies the argc strings, argv[0] included, into owned strings.
 */
#include "console/arguments.hpp"

namespace console {

std::vector<std::string> program_arguments(int argc, const char* const* argv) {
    return {argv, argv + argc};
}

}  // namespace console
