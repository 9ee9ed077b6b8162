// mirtc's standard output on a Windows handle: a pipe whose reader has gone is told apart from
// a write that failed, as the reports at the end of a run need.
#include <gtest/gtest.h>
#include <windows.h>

#include <cerrno>
#include <ostream>

#include "console/win32/handle_stream_buf.hpp"

namespace {

using console::win32::HandleStreamBuf;
using console::win32::write_error_number;

TEST(Win32HandleStream, EveryWayAPipeSaysItsReaderHasGoneIsABrokenPipe) {
    const struct {
        const char* label;
        DWORD error;
        int number;
    } cases[] = {
        {"the pipe is being closed (Windows)", ERROR_NO_DATA, EPIPE},
        {"the pipe has been ended", ERROR_BROKEN_PIPE, EPIPE},
        {"no process on the other end (a Unix pipe under Wine)", ERROR_PIPE_NOT_CONNECTED, EPIPE},
        {"a full disk", ERROR_DISK_FULL, ENOSPC},
        {"a device that fails", ERROR_GEN_FAILURE, EIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(write_error_number(c.error), c.number);
    }
}

TEST(Win32HandleStream, WritingToAPipeWhoseReaderHasGoneIsABrokenPipe) {
    HANDLE reader = nullptr;
    HANDLE writer = nullptr;
    ASSERT_TRUE(::CreatePipe(&reader, &writer, nullptr, 0));
    ::CloseHandle(reader);
    {
        HandleStreamBuf buffer(writer, 64);
        std::ostream out(&buffer);
        out << "a page nobody reads\n" << std::flush;
        EXPECT_EQ(buffer.first_error(), EPIPE);
    }
    ::CloseHandle(writer);
}

}  // namespace
