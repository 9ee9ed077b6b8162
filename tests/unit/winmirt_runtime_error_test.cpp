// The runtime error report's text: the error number in decimal, then where loading failed, the
// step and the position in the verse file, in upper-case hexadecimal.
#include <gtest/gtest.h>

#include <cstdint>

#include "winmirt/runtime_error.hpp"

namespace {

using winmirt::LoadStep;
using winmirt::runtime_error_text;

TEST(RuntimeErrorText, ShowsTheErrorNumberTheStepAndThePositionInHexadecimal) {
    const struct {
        const char* label;
        int error_number;
        LoadStep step;
        std::uint64_t position;
        const char* text;
    } cases[] = {
        {"a failed first read", 5, LoadStep::reading, 0, "Runtime error 005 at 0001:0000."},
        {"a position with a letter digit", 5, LoadStep::reading, 10,
         "Runtime error 005 at 0001:000A."},
        {"a position of three digits", 13, LoadStep::reading, 300,
         "Runtime error 013 at 0001:012C."},
        {"a failed close", 5, LoadStep::closing, 4096, "Runtime error 005 at 0002:1000."},
        {"a position of 64 KiB and more, modulo 10000h", 28, LoadStep::closing, 0x1ABCD,
         "Runtime error 028 at 0002:ABCD."},
        {"the last position below 10000h", 123, LoadStep::reading, 0xFFFF,
         "Runtime error 123 at 0001:FFFF."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runtime_error_text(c.error_number, c.step, c.position), c.text) << c.label;
    }
}

}  // namespace
