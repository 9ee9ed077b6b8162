/*
 * Takes the CMakeCache.txt that CMake writes on configuring as the sign of a build.
 */
#include "tests/support/windows_build.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace testing_support {

// GTEST_SKIP returns from this function only, so the caller's later statements still run.
void skip_without_windows_build(const std::string& folder) {
    if (folder.empty()) {
        GTEST_SKIP() << "this build names no Windows build (MIRT_WINDOWS_BUILD_DIR is empty)";
    }
    if (!std::filesystem::exists(std::filesystem::path(folder) / "CMakeCache.txt")) {
        GTEST_SKIP() << "no Windows build in " << folder
                     << ": configure and build the windows preset first (./test.sh does)";
    }
}

}  // namespace testing_support
