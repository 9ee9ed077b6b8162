// A broken invariant ends the fuzz run with the input that broke it, as a crash does.
#pragma once

#include <cstdio>
#include <cstdlib>

namespace fuzzing {

[[noreturn]] inline void invariant_broken(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: invariant broken: %s\n", file, line, condition);
    std::abort();
}

}  // namespace fuzzing

#define FUZZ_CHECK(condition) \
    ((condition) ? static_cast<void>(0) : fuzzing::invariant_broken(#condition, __FILE__, __LINE__))
