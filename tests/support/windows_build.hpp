// The Windows build whose programs the Linux suite runs under Wine. The build names its folder
// when it is configured (MIRT_WINDOWS_BUILD_DIR), which may be empty or never built: the asan
// preset names build/windows, which a build by hand may not have made.
#pragma once

#include <string>

namespace testing_support {

// Skips the running test, saying why, unless `folder` holds a configured Windows build. Call it
// from a fixture's SetUp, so that the test's body does not run.
void skip_without_windows_build(const std::string& folder);

}  // namespace testing_support
